#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "kit/PlaceholderScreen.h"

// The local pay result; stands in until the local orders land.
class PaySuccessViewController : public PlaceholderScreen {
    FND_CREATE(PaySuccessViewController)
public:
    PaySuccessViewController() : PlaceholderScreen("支付成功") {}
    std::optional<std::string> merId, storeName, money, coupon, O2O_OrderNo, orderType;
    bool memberPay = false;
    int64_t payType = 0;

protected:
    std::string openedWith() const override {
        auto v = [](const std::optional<std::string>& t) { return t ? *t : std::string("-"); };
        return "storeName=" + v(storeName) + "\nmoney=" + v(money) + " coupon=" + v(coupon) +
               "\nO2O_OrderNo=" + v(O2O_OrderNo) + "\nmemberPay=" + (memberPay ? "YES" : "NO") +
               " payType=" + std::to_string(payType);
    }
};
