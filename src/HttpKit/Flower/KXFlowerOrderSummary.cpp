/*
 * Turns one entry of the order list into an object with its lines and addresses, and works out
 * what the list row shows. Parsing starts in KXFlowerOrderSummary::initWithJson, which calls the
 * item and address parsers for each dictionary in the two arrays. Amounts, status and order type
 * stay as text and are converted when asked for. The row heights are measured from the parsed
 * remark and address and then kept, so they belong after parsing.
 */
#include "HttpKit/Flower/KXFlowerOrderSummary.h"

#include <algorithm>

#include "HttpKit/HttpKitSupport.h"
#include "platform/gfx/TextLayout.h"

namespace {

// The height of the lines of text that 100 points hold (a longer text ends in "…" there).
double measuredHeight(const std::string& text) {
    gfx::TextLayout layout(text, gfx::Font::system(12));
    layout.setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    layout.setMaxWidth(300);
    layout.setMaxHeight(100);
    // The text height is capped at 100, then 6 is added, and the result is at least 20: 10 gives
    // 20, 30 gives 36 and 150 gives 106. The result is therefore above zero, which the height
    // getters rely on to tell a measured value from an unmeasured one.
    return std::max(20.0, std::min(100.0, layout.size().height) + 6);
}

bool walletFlag(const std::optional<std::string>& text) {
    if (!text || text->empty()) return false;
    char c = (*text)[0];
    // Only the first character decides: "1", "10", "Y" and "true" give true, while "0", "01", "no"
    // and a text with a leading blank give false.
    return (c >= '1' && c <= '9') || c == 'Y' || c == 'y' || c == 'T' || c == 't';
}

}  // namespace

std::shared_ptr<KXFlowerOrderItem> KXFlowerOrderItem::initWithJson(const fnd::Value& dict) {
    auto item = create();
    // Input that is no dictionary gives an item with no field set, not a null pointer.
    if (!dict.is_object()) return item;
    auto t = [&](const char* key) { return httpkit::textAt(dict, key); };
    item->productId = t("productId");
    item->quantity = t("quantity");
    item->pictureSmallUrl = t("pictureSmallUrl");
    item->orderItemId = t("orderItemId");
    item->productDesc = t("productDesc");
    item->packingDesc = t("packingDesc");
    item->pictureMiddleUrl = t("pictureMiddleUrl");
    item->productName = t("productName");
    item->bless = t("bless");
    item->productCode = t("productCode");
    item->price = t("price");
    item->points = t("points");
    item->pictureBigUrl = t("pictureBigUrl");
    return item;
}

std::shared_ptr<KXOrderAddress> KXOrderAddress::initWithJson(const fnd::Value& dict) {
    auto a = create();
    if (!dict.is_object()) return a;
    auto t = [&](const char* key) { return httpkit::textAt(dict, key); };
    a->realName = t("realName");
    a->mobile = t("mobile");
    a->cityName = t("cityName");
    a->province = t("province");
    a->type = t("type");
    a->address = t("address");
    a->city = t("city");
    a->provinceName = t("provinceName");
    a->region = t("region");
    a->regionName = t("regionName");
    return a;
}

std::string KXOrderAddress::addressDesc() const {
    std::string out = provinceName.value_or("");
    // A city named like its province is left out: province 北京市, city 北京市 and district 朝阳区 give
    // 北京市朝阳区, with the city once. An unset province compares as an empty text, so a named city is
    // still added.
    if (cityName && *cityName != provinceName.value_or("")) out += *cityName;
    out += regionName.value_or("");
    out += address.value_or("");
    if (realName) out += " " + *realName;
    if (mobile) out += " " + *mobile;
    return out;
}

std::string flowerorder::statusLine(int64_t status) {
    switch (status) {
        case kNotPaid:
            return "订单状态: 未支付";
        case kPaid:
            return "订单状态: 已支付";
        case kDelivering:
            return "订单状态: 配送中";
        case kSigned:
            return "订单状态: 已签收";
        case kCompleted:
            return "订单状态: 订单完成";
        case kCancelled:
            return "订单状态: 订单取消";
        case kReturned:
            return "订单状态: 已退货";
        case kDeleted:
            return "订单状态: 已删除";
        default:
            return "";
    }
}

std::shared_ptr<KXFlowerOrderSummary> KXFlowerOrderSummary::initWithJson(const fnd::Value& dict) {
    auto o = create();
    if (!dict.is_object()) {
        // Set on this early return too, so the parser never hands out an order with an empty
        // remark.
        o->remark = "无";
        return o;
    }
    auto t = [&](const char* key) { return httpkit::textAt(dict, key); };
    o->presentName = t("presentName");
    o->presentPhone = t("presentPhone");
    o->buyerNick = t("buyerNick");
    o->invoiceType = t("invoiceType");
    o->status = t("status");
    o->updatedTime = t("updatedTime");
    o->buyerMobile = t("buyerMobile");
    o->orderTotalAmount = t("orderTotalAmount");
    o->creationTime = t("creationTime");
    o->orderTbAmount = t("orderTbAmount");
    o->orderShowStatus = t("orderShowStatus");
    o->orderCode = t("orderCode");
    o->orderPayAmount = t("orderPayAmount");
    o->orderCash = t("orderCash");
    o->walletAmount = t("walletAmount");
    o->walletStatus = walletFlag(t("walletStatus"));
    o->buyerId = t("buyerId");
    o->invoiceTitle = t("invoiceTitle");
    o->invoiceCompany = t("invoiceCompany");
    o->remark = t("remark").value_or("");
    if (o->remark.empty()) o->remark = "无";
    o->isEnterprise = t("isEnterprise");
    o->orderId = t("orderId");
    o->shippingTime = t("shippingTime");
    // The delivery day in seconds since 1970, as the employee order view shows it.
    o->deliveryTime = t("deliveryTime");
    o->orderType = t("orderType");
    if (auto it = dict.find("orderItemPOList"); it != dict.end() && it->is_array())
        for (const auto& e : *it) {
            // Only dictionaries are lines; anything else in the list is skipped.
            if (!e.is_object()) continue;
            auto item = KXFlowerOrderItem::initWithJson(e);
            // Replaces the points read from the line's own dictionary with the order's
            // orderTbAmount, which is why that field has to be read before this loop. When the
            // order names none, the line's points end up unset.
            item->points = o->orderTbAmount;
            o->orderItemPOList.push_back(item);
        }
    if (auto it = dict.find("deliveryAddressPOList"); it != dict.end() && it->is_array())
        for (const auto& e : *it) {
            if (!e.is_object()) continue;
            auto a = KXOrderAddress::initWithJson(e);
            // Type 1 is the receiver's address; one with another type or none is taken as the
            // invoice's. When several share a kind, the last one wins here, while addressList
            // keeps them all in order.
            if (fnd::longLongValue(a->type.value_or("")) == 1)
                o->address = a;
            else
                o->invoiceAddress = a;
            o->addressList.push_back(a);
        }
    return o;
}

// A cash amount of zero counts as not given: orderCash 0 with orderPayAmount 88 asks for 88, and
// orderCash 30 with the same amount asks for 30.
Money KXFlowerOrderSummary::amountToPay() const {
    Money cash = Money::leading(orderCash);
    return cash.isPositive() ? cash : payAmount();
}

// Zero marks a height not measured yet. A remark changed after the first call does not alter the
// height already kept.
double KXFlowerOrderSummary::userMessageHeight() {
    // Measured as the list shows it, after its caption.
    if (userMessageHeight_ <= 0) userMessageHeight_ = measuredHeight("祝福语: " + remark);
    return userMessageHeight_;
}

// Without a receiver's address the caption alone is measured, so the row part still has a height.
// As with the remark, a later change of address is not measured again.
double KXFlowerOrderSummary::addressHeight() {
    // Measured on the line as the list shows it (with the area, the person and the number), so a
    // long address gets its second line instead of being cut.
    if (addressHeight_ <= 0)
        addressHeight_ = measuredHeight("收货地址: " + (address ? address->addressDesc() : std::string()));
    return addressHeight_;
}

double KXFlowerOrderSummary::contentHeight() {
    // The two measured parts plus a fixed 220: with both at their least height of 20 the row is
    // 260, and with both at 106 it is 432. The getters called here keep their own values as well.
    if (contentHeight_ <= 0) contentHeight_ = userMessageHeight() + 100 + addressHeight() + 120;
    return contentHeight_;
}
