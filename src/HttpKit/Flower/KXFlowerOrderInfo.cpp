/*
 * Turns one flower order's JSON into typed fields and settles the amount the cashier asks for.
 * initWithDataInfo copies the texts and converts the total, the status and the type; amountDue
 * then weighs the cash text against the total kept there.
 */
#include "HttpKit/Flower/KXFlowerOrderInfo.h"

#include <cstdlib>

#include "HttpKit/HttpKitSupport.h"
#include "platform/foundation/Text.h"

namespace {
// The whole text as an integer ("2", " -99 "); nothing for "", "paid" or "2x".
std::optional<int64_t> wholeNumber(const std::string& text) {
    std::string t = fnd::trim(text);
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    // strtoll leaves end on the first character it did not read, so anything but the terminator
    // there means the text is more than a number.
    if (!end || *end) return std::nullopt;
    return v;
}
}  // namespace

void KXFlowerOrderInfo::initWithDataInfo(const fnd::Value& info) {
    if (!info.is_object()) return;
    auto t = [&](const char* key) { return httpkit::textAt(info, key); };
    orderID = t("orderId");
    order_id = orderID;
    order_no = t("orderCode");
    created = t("created");
    receiver_name = t("receiver_name");
    receiver_phone = t("receiver_phone");
    province = t("province");
    city = t("city");
    district = t("district");
    receiver_address = t("receiver_address");
    if (auto amount = t("orderTotalAmount")) {
        pay_total = Money::leading(*amount);
        total_amount = pay_total;
    }
    // Reset before reading, so an order without a whole-number status cannot keep the one of an
    // earlier fill.
    hasStatus = false;
    order_status = 0;
    if (auto status = t("status"))
        if (auto v = wholeNumber(*status)) {
            order_status = *v;
            hasStatus = true;
        }
    user_name = t("user_name");
    orderCash = t("orderCash");
    if (auto kind = t("order_type")) order_type = fnd::longLongValue(*kind);
}

// An orderCash of 0 with a total of 88 asks for 88.
Money KXFlowerOrderInfo::amountDue() const {
    Money cash = Money::leading(orderCash);
    return cash.isPositive() ? cash : pay_total;
}
