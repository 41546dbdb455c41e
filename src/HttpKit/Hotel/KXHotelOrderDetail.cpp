/*
 * Maps a full hotel order: the head through the base class, then the stay, contact and payment
 * texts, and the lists of guests, rooms and deliveries. The questions asked of the finished order,
 * such as hotel name, guest name or prepayment, are answered from the first entry of the matching
 * list.
 */
#include "HttpKit/Hotel/KXHotelOrderDetail.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"
#include "platform/foundation/Value.h"

namespace {

// Works for any record type with a static fromDictionary that recordsOf accepts; the three list
// types of an order share it.
template <class Record>
std::vector<Record> hotelOrderListAt(const fnd::Value& dict, const char* key) {
    return httpkit::recordsOf(fnd::child(dict, key), &Record::fromDictionary);
}

}  // namespace

// Nothing for a non-dictionary, unlike an empty dictionary, which gives a room with all fields
// unset.
std::optional<KXHotelOrderItemPO> KXHotelOrderItemPO::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return std::nullopt;
    auto text = [&](const char* key) { return httpkit::textAt(dict, key); };
    KXHotelOrderItemPO i;
    i.cityId = text("cityId");
    i.cityName = text("cityName");
    i.roomName = text("roomName");
    i.telephone = text("telephone");
    i.address = text("address");
    i.lon = text("lon");
    i.lat = text("lat");
    i.gLon = text("gLon");
    i.gLat = text("gLat");
    i.gdLon = text("gdLon");
    i.gdLat = text("gdLat");
    i.ratePlanCategory = text("ratePlanCategory");
    i.guaranteeType = text("guaranteeType");
    i.businessType = text("businessType");
    i.productId = text("productId");
    i.productCode = text("productCode");
    i.productName = text("productName");
    i.productSKUId = text("productSKUId");
    i.points = text("points");
    i.quantity = text("quantity");
    i.pictureSmallUrl = text("pictureSmallUrl");
    i.hotelLogo = text("hotelLogo");
    return i;
}

std::optional<KXHotelGuestPO> KXHotelGuestPO::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return std::nullopt;
    // Filled by position, so the order must match the declaration: name, certificateCode, gender.
    // All are optional texts, and a swap would still compile.
    return KXHotelGuestPO{httpkit::textAt(dict, "name"), httpkit::textAt(dict, "certificateCode"),
                          httpkit::textAt(dict, "gender")};
}

std::optional<KXDeliveryAddressPO> KXDeliveryAddressPO::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return std::nullopt;
    auto text = [&](const char* key) { return httpkit::textAt(dict, key); };
    // Positional as well: type, realName, mobile, postCode, address, remark.
    return KXDeliveryAddressPO{text("type"),     text("realName"), text("mobile"),
                               text("postCode"), text("address"),  text("remark")};
}

// Never returns null; callers that must tell a missing order from an empty one have to check the
// dictionary beforehand. Numbers such as amounts stay texts, as they do in the head.
std::shared_ptr<KXHotelOrderDetail> KXHotelOrderDetail::initWithDictionary(const fnd::Value& dict) {
    auto order = create();
    if (!dict.is_object()) return order;
    order->readHead(dict);
    auto text = [&](const char* key) { return httpkit::textAt(dict, key); };
    order->startTimeSpan = text("startTimeSpan");
    order->endTimeSpan = text("endTimeSpan");
    order->latestArrivalTime = text("latestArrivalTime");
    order->contactName = text("contactName");
    order->contactMobile = text("contactMobile");
    order->guestPOList = hotelOrderListAt<KXHotelGuestPO>(dict, "guestPOList");
    order->orderItemPOList = hotelOrderListAt<KXHotelOrderItemPO>(dict, "orderItemPOList");
    order->deliveryAddressPOList = hotelOrderListAt<KXDeliveryAddressPO>(dict, "deliveryAddressPOList");
    order->orderPayAmount = text("orderPayAmount");
    order->orderTbAmount = text("orderTbAmount");
    order->invoiceTitle = text("invoiceTitle");
    order->creationTime = text("creationTime");
    order->remark = text("remark");
    order->payType = text("payType");
    order->deliveryFee = text("deliveryFee");
    order->checkInTimeDesc = text("checkInTimeDesc");
    order->checkInDay = text("checkInDay");
    return order;
}

// Only the first room is looked at. Category 501 or 502 settles the matter; any other value, or
// none, does not mean "not prepaid" but hands the decision to the head, where product type code 3
// still makes the order prepaid.
bool KXHotelOrderDetail::isPrePay() const {
    if (!orderItemPOList.empty() && orderItemPOList.front().ratePlanCategory) {
        int64_t category = fnd::intValue(*orderItemPOList.front().ratePlanCategory);
        if (category == 501 || category == 502) return true;
    }
    return KXHotelOrderBase::isPrePay();
}

// An order without a pay type gives an empty text. The codes are matched exactly, so a lower-case
// "c" comes back as it is.
std::string KXHotelOrderDetail::payTypeDesc() const {
    std::string code = payType.value_or("");
    if (code == "C") return "到店付款";
    if (code == "P") return "预付款";
    return code;
}

// Nothing both when the order has no room and when its first room has no product name.
std::optional<std::string> KXHotelOrderDetail::hotelName() const {
    if (orderItemPOList.empty()) return std::nullopt;
    return orderItemPOList.front().productName;
}

std::optional<std::string> KXHotelOrderDetail::personName() const {
    if (guestPOList.empty()) return std::nullopt;
    return guestPOList.front().name;
}

// For "2024-05-01 14:00:00" the blank is at index 10, so the first 10 characters are returned. A
// text that begins with a blank gives an empty one.
std::string hotelSpanDatePart(const std::string& span) {
    auto blank = span.find(' ');
    return blank == std::string::npos ? span : span.substr(0, blank);
}

// A missing span becomes an empty text, so callers need no check for an unset value.
std::string KXHotelOrderDetail::startTimeSpanDate() const { return hotelSpanDatePart(startTimeSpan.value_or("")); }
std::string KXHotelOrderDetail::endTimeSpanDate() const { return hotelSpanDatePart(endTimeSpan.value_or("")); }
