/*
 * Pairs a request carrying the fields of a new address with a response that exposes the stored one
 * as a KXAddressInfo.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/User/KXAddressInfo.h"
#include "core/RWBaseRequest.h"

// The address as the server stored it.
class KXAddAdressResponse : public RWBaseResponse {
public:
    FND_CREATE(KXAddAdressResponse)
    std::shared_ptr<KXAddressInfo> adressInfo;
    // Leaves adressInfo null when the reply has no data dictionary, so test it before use.
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Adds a delivery address.
class KXAddAdressRequest : public RWBaseRequest {
public:
    FND_CREATE(KXAddAdressRequest)
    KXAddAdressRequest();
    // The sent keys differ from these names: region_id goes as "regionId", phone_mob as
    // "phoneMobile".
    std::optional<std::string> user_id, consignee, region_id, region_name, address, zipcode, phone_mob, phone_tel;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
