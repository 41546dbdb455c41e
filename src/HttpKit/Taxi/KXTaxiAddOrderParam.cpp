/*
 * Turns the order parameters into the dictionary that the add-order request sends as its data. One
 * table pairs each JSON key with a member pointer, and a shared helper walks it, so the conversion
 * needs no code per field.
 */
#include "HttpKit/Taxi/KXTaxiAddOrderParam.h"

#include "HttpKit/Taxi/TaxiRecordFields.h"

namespace {
using P = KXTaxiAddOrderParam;
// The table is built on the first call and then shared by all records, since member pointers
// belong to no single object. A field added to the class also needs a row here, or it will not be
// sent.
const taxirecord::TextFields<P>& addOrderParamFields() {
    static const taxirecord::TextFields<P> fields = {
        {"orderTotalAmount", &P::orderTotalAmount},
        {"userId", &P::userId},
        {"cityCode", &P::cityCode},
        {"cityName", &P::cityName},
        {"ruleCode", &P::ruleCode},
        {"ruleName", &P::ruleName},
        {"carTypeCode", &P::carTypeCode},
        {"comboId", &P::comboId},
        {"callCarType", &P::callCarType},
        {"startTime", &P::startTime},
        {"passengerPhone", &P::passengerPhone},
        {"startLatitude", &P::startLatitude},
        {"startLongitude", &P::startLongitude},
        {"startAddressName", &P::startAddressName},
        {"startAddressDetail", &P::startAddressDetail},
        {"endLatitude", &P::endLatitude},
        {"endLongitude", &P::endLongitude},
        {"endAddressName", &P::endAddressName},
        {"endAddressDetail", &P::endAddressDetail},
        {"currentLatitude", &P::currentLatitude},
        {"currentLongitude", &P::currentLongitude},
        {"mapType", &P::mapType},
        {"smsPolicy", &P::smsPolicy},
    };
    return fields;
}
}  // namespace

fnd::Value KXTaxiAddOrderParam::dictionary() const { return taxirecord::dictionaryOf(*this, addOrderParamFields()); }
