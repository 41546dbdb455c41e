/*
 * Looks up address suggestions for a city and a typed text. The response publishes its list only
 * after each element has been read, in reply order, so one unreadable element withholds them all.
 */
#include "HttpKit/Taxi/KXTaxiSuggestAddressRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXTaxiSuggestAddressResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = fnd::child(dict, "data");
    if (!data || !data->is_array() || data->empty()) return;
    // Gathered in a local first, so that returning halfway leaves suggAddressList as it was.
    std::vector<std::shared_ptr<KXTaxiSuggestAddress>> list;
    for (const auto& item : *data) {
        auto address = KXTaxiSuggestAddress::fromDictionary(item);
        if (!address) return;  // the mapper makes the list in one step, or none
        list.push_back(address);
    }
    suggAddressList = std::move(list);
}

KXTaxiSuggestAddressRequest::KXTaxiSuggestAddressRequest() {
    httpkit::postToGateway(*this, "traffic/didi/suggestAddress.action");
}

std::optional<fnd::Value> KXTaxiSuggestAddressRequest::getDataDictionary() {
    // Both texts are required, but an empty string counts as set and passes this test.
    if (!cityName || !address) return std::nullopt;
    fnd::Value d = fnd::Value::object();
    d["cityName"] = *cityName;
    d["address"] = *address;
    return d;
}

std::shared_ptr<RWBaseResponse> KXTaxiSuggestAddressRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXTaxiSuggestAddressResponse>(dict);
}
