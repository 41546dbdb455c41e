#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Taxi/KXTaxiSuggestAddress.h"
#include "core/RWBaseRequest.h"

class KXTaxiSuggestAddressResponse : public RWBaseResponse {
public:
    FND_CREATE(KXTaxiSuggestAddressResponse)
    // Nothing when "data" is absent or empty.
    std::optional<std::vector<std::shared_ptr<KXTaxiSuggestAddress>>> suggAddressList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Places in a city that answer what the member typed.
class KXTaxiSuggestAddressRequest : public RWBaseRequest {
public:
    FND_CREATE(KXTaxiSuggestAddressRequest)
    KXTaxiSuggestAddressRequest();
    std::optional<std::string> cityName, address;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
