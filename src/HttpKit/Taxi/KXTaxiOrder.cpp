/*
 * Maps a reply dictionary onto a KXTaxiOrder. A ModelReader takes the three integers, and
 * taxirecord::readTexts takes the text members through a table of keys. Unless both passes succeed
 * the caller gets null, so a half-read order never leaves fromDictionary.
 */
#include "HttpKit/Taxi/KXTaxiOrder.h"

#include "HttpKit/Taxi/TaxiRecordFields.h"

namespace {
using O = KXTaxiOrder;
// didiOrderStatus is kept as text, so it must be converted before it is compared with the integer
// taxistatus constants.
const taxirecord::TextFields<O>& taxiOrderTextFields() {
    static const taxirecord::TextFields<O> fields = {
        {"orderShowStatus", &O::orderShowStatus},
        {"didiOrderTotalAmount", &O::didiOrderTotalAmount},
        {"orderTotalAmount", &O::orderTotalAmount},
        {"orderPayAmount", &O::orderPayAmount},
        {"orderCode", &O::orderCode},
        {"startAddressName", &O::startAddressName},
        {"didiOrderId", &O::didiOrderId},
        {"didiOrderStatus", &O::didiOrderStatus},
        {"endAddressName", &O::endAddressName},
        {"startLongitude", &O::startLongitude},
        {"startLatitude", &O::startLatitude},
        {"endLongitude", &O::endLongitude},
        {"endLatitude", &O::endLatitude},
        {"ruleCode", &O::ruleCode},
        {"carTypeCode", &O::carTypeCode},
        {"passengerPhone", &O::passengerPhone},
        {"orderId", &O::orderId},
        {"createdTime", &O::createdTime},
        {"ruleName", &O::ruleName},
    };
    return fields;
}
}  // namespace

std::shared_ptr<KXTaxiOrder> KXTaxiOrder::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto order = KXTaxiOrder::create();
    httpkit::ModelReader reader(dict);
    // A missing key leaves the default 0, which is none of the taxiorder states 10, 20, 30 and 40.
    reader.integer("status", order->status);
    reader.integer("buyerId", order->buyerId);
    reader.integer("orderStatus", order->orderStatus);
    if (!reader.ok() || !taxirecord::readTexts(dict, *order, taxiOrderTextFields())) return nullptr;
    return order;
}
