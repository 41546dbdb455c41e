#pragma once
#include <optional>
#include <string>

#include <memory>
#include <vector>

#include "HttpKit/Local/GNBilliardsOrderInfo.h"
#include "core/KXUserInfo.h"
#include "core/Money.h"
#include "platform/gfx/Color.h"

// What the billiards screens share: the member's fields the calls carry, and the rate texts.
namespace billiards {

inline std::string memberField(std::optional<std::string> KXUserInfo::*field) {
    auto user = KXUserInfo::getUserInfo();
    return user && (*user.*field) ? *(*user.*field) : std::string();
}
inline std::string memberId() { return memberField(&KXUserInfo::userId); }

inline std::string textOr(const std::optional<std::string>& t, const std::string& fallback = {}) {
    return t ? *t : fallback;
}
inline bool hasText(const std::optional<std::string>& t) { return t && !t->empty(); }

// Money and coupons an hour (or of a rent), the texts inserted as they came: "￥20/小时",
// "15现金券/小时", "￥20 + 15现金券/小时"; empty when both are 0.
inline std::string moneyAndCoupons(const std::optional<std::string>& money, const std::optional<std::string>& coupons,
                                   const std::string& unit) {
    const bool m = !Money::leading(money).isZero(), c = !Money::leading(coupons).isZero();
    if (m && !c) return "￥" + *money + unit;
    if (!m && c) return *coupons + "现金券" + unit;
    if (m && c) return "￥" + *money + " + " + *coupons + "现金券" + unit;
    return {};
}
inline std::string rateText(const std::optional<std::string>& rateByHour,
                            const std::optional<std::string>& rateCoupon) {
    return moneyAndCoupons(rateByHour, rateCoupon, "/小时");
}

// The red of totals and of the table rent.
inline gfx::Color totalRed() { return gfx::Color::rgb255(219, 31, 25); }

// The drinks lines of an order and, when there is one, the total line "酒水费用：" after them.
std::vector<std::shared_ptr<GNBuyModelListInfo>> drinksWithTotal(const GNBilliardsOrderInfo& order);
// A line's price: "￥12.00", or "￥12.00+3现金券" when it carries coupons.
std::string drinkPrice(const GNBuyModelListInfo& line);
// "name×quantity".
std::string drinkTitle(const GNBuyModelListInfo& line);

}  // namespace billiards
