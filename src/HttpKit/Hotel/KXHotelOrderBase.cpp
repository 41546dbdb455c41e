/*
 * Maps the head fields that hotel orders share and turns status codes into the text to show.
 * readHead does the reading for a plain head here and for derived orders that call it on their own
 * dictionary.
 */
#include "HttpKit/Hotel/KXHotelOrderBase.h"

#include "HttpKit/HttpKitSupport.h"
#include "platform/foundation/Value.h"

// Codes are compared as whole numbers and not as bit flags, so 12 is not read as 4 and 8 together
// but gives nothing.
std::optional<std::string> hotelOrderStatusText(int32_t status) {
    switch (status) {
        case -99:
            return "已删除";
        case -1:
            return "下单失败";
        case 0:
        case 1:
            return "待处理";
        case 2:
            return "确认中";
        case 4:
            return "已确认";
        case 8:
            return "已取消";
        case 16:
            return "已成功";
        case 32:
            return "待付款";
        case 64:
            return "已付款";
        default:
            return std::nullopt;
    }
}

// A listed code overrides the text from the reply or the setter; an unlisted one falls back to
// that text, or to an empty one. The returned reference is to a member that the next call
// rewrites.
const std::string& KXHotelOrderBase::orderStatusDesc() {
    if (auto listed = hotelOrderStatusText(status)) orderStatusDesc_ = listed;
    statusText_ = orderStatusDesc_.value_or("");
    return statusText_;
}

bool KXHotelOrderBase::isPrePay() const { return productTypeCode && fnd::intValue(*productTypeCode) == 3; }

void KXHotelOrderBase::readHead(const fnd::Value& dict) {
    auto text = [&](const char* key) { return httpkit::textAt(dict, key); };
    updated = text("updated");
    created = text("created");
    // Without this key status stays 0, which would read as "待处理"; hasStatus tells the two cases
    // apart.
    if (auto s = text("status")) {
        status = static_cast<int32_t>(fnd::intValue(*s));
        hasStatus = true;
    }
    orderShowStatus = text("orderShowStatus");
    if (auto c = text("contract")) contract = static_cast<int32_t>(fnd::intValue(*c));
    orderStatusDesc_ = text("orderStatusDesc");
    if (auto t = text("orderType")) orderType = fnd::longLongValue(*t);
    orderCode = text("orderCode");
    orderId = text("orderId");
    orderTotalAmount = text("orderTotalAmount");
    productTypeCode = text("productTypeCode");
    orderCash = text("orderCash");
    walletAmount = text("walletAmount");
    walletStatus = text("walletStatus");
    buyerNick = text("buyerNick");
    buyerId = text("buyerId");
}

std::shared_ptr<KXHotelOrderBase> KXHotelOrderBase::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto order = create();
    order->readHead(dict);
    return order;
}
