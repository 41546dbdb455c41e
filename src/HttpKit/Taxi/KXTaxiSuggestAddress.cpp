/*
 * Converts a suggested address from a dictionary and back. Both directions share one table of
 * keys, so fromDictionary can read what dictionary() writes, and a row added there serves both.
 */
#include "HttpKit/Taxi/KXTaxiSuggestAddress.h"

#include "HttpKit/Taxi/TaxiRecordFields.h"

namespace {
using S = KXTaxiSuggestAddress;
const taxirecord::TextFields<S>& suggestAddressFields() {
    static const taxirecord::TextFields<S> fields = {
        {"addressInput", &S::addressInput}, {"address", &S::address},     {"addressDetail", &S::addressDetail},
        {"latitude", &S::latitude},         {"longitude", &S::longitude}, {"cityCode", &S::cityCode},
        {"cityName", &S::cityName},
    };
    return fields;
}
}  // namespace

std::shared_ptr<KXTaxiSuggestAddress> KXTaxiSuggestAddress::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto address = KXTaxiSuggestAddress::create();
    // An empty dictionary passes and gives a record with every field unset, not null.
    if (!taxirecord::readTexts(dict, *address, suggestAddressFields())) return nullptr;
    return address;
}

fnd::Value KXTaxiSuggestAddress::dictionary() const { return taxirecord::dictionaryOf(*this, suggestAddressFields()); }
