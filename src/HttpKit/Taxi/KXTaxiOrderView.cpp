/*
 * Builds the ride view from a reply dictionary in two passes. The first fills the flat text
 * members through a key table; the second reads the nested orderFee array, making a KXTaxiOrderFee
 * of each item through a table of its own. If either pass fails the result is null, so a caller
 * never gets a half-read view.
 */
#include "HttpKit/Taxi/KXTaxiOrderView.h"

#include "HttpKit/Taxi/TaxiRecordFields.h"

namespace {
using V = KXTaxiOrderView;
using F = KXTaxiOrderFee;
// Status, amounts, distance and coordinates stay text, and nothing here checks that they are
// numbers. A new text member is read only once it has a row in this table.
const taxirecord::TextFields<V>& orderViewFields() {
    static const taxirecord::TextFields<V> fields = {
        {"didiOrderStatus", &V::didiOrderStatus},
        {"driverCount", &V::driverCount},
        {"driverName", &V::driverName},
        {"driverPhone", &V::driverPhone},
        {"driverHeadPicUrl", &V::driverHeadPicUrl},
        {"driverLicence", &V::driverLicence},
        {"driverCarType", &V::driverCarType},
        {"driverLevel", &V::driverLevel},
        {"driverOrderCount", &V::driverOrderCount},
        {"didiOrderTotalAmount", &V::didiOrderTotalAmount},
        {"didiOrderId", &V::didiOrderId},
        {"didiOrderType", &V::didiOrderType},
        {"didiOrderExtraInfo", &V::didiOrderExtraInfo},
        {"cityCode", &V::cityCode},
        {"carTypeCode", &V::carTypeCode},
        {"passengerPhone", &V::passengerPhone},
        {"startAddressName", &V::startAddressName},
        {"startAddressDetail", &V::startAddressDetail},
        {"endAddressName", &V::endAddressName},
        {"endAddressDetail", &V::endAddressDetail},
        {"startLatitude", &V::startLatitude},
        {"startLongitude", &V::startLongitude},
        {"endLatitude", &V::endLatitude},
        {"endLongitude", &V::endLongitude},
        {"currentLatitude", &V::currentLatitude},
        {"currentLongitude", &V::currentLongitude},
        {"startTime", &V::startTime},
        {"startChargeTime", &V::startChargeTime},
        {"endChargeTime", &V::endChargeTime},
        {"normalDistance", &V::normalDistance},
    };
    return fields;
}
const taxirecord::TextFields<F>& orderFeeFields() {
    static const taxirecord::TextFields<F> fields = {
        {"feeName", &F::feeName}, {"feeType", &F::feeType}, {"fee", &F::fee}};
    return fields;
}
}  // namespace

std::shared_ptr<KXTaxiOrderFee> KXTaxiOrderFee::fromDictionary(const fnd::Value& dict) {
    auto fee = KXTaxiOrderFee::create();
    // Absent keys are no failure, so a non-null fee may still lack its name or amount.
    if (!taxirecord::readTexts(dict, *fee, orderFeeFields())) return nullptr;
    return fee;
}

std::shared_ptr<KXTaxiOrderView> KXTaxiOrderView::fromDictionary(const fnd::Value& dict) {
    auto view = KXTaxiOrderView::create();
    if (!taxirecord::readTexts(dict, *view, orderViewFields())) return nullptr;
    httpkit::ModelReader reader(dict);
    // A list cannot go in the text table. The callback returns false for an unreadable item to
    // report it to the reader, whose ok() then decides on the whole view.
    reader.list("orderFee", [&view](const fnd::Value& item) {
        auto fee = KXTaxiOrderFee::fromDictionary(item);
        if (fee) view->orderFee.push_back(fee);
        return fee != nullptr;
    });
    if (!reader.ok()) return nullptr;
    return view;
}
