#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/User/KXAddressInfo.h"
#include "core/RWBaseRequest.h"

// The address as the server stored it.
class KXUpdateAdressResponse : public RWBaseResponse {
public:
    FND_CREATE(KXUpdateAdressResponse)
    std::shared_ptr<KXAddressInfo> adressInfo;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Changes a delivery address (and whether it is the default).
class KXUpdateAddressRequest : public RWBaseRequest {
public:
    FND_CREATE(KXUpdateAddressRequest)
    KXUpdateAddressRequest();
    std::optional<std::string> addr_id, user_id, consignee, region_id, region_name, address, zipcode, phone_mob,
        phone_tel;
    bool isDefault = false;
    std::shared_ptr<KXAddressInfo> addressInfo;

    // Copies the record's id, receiver, area (as the region), street, phone and default flag.
    void setAddressInfo(std::shared_ptr<KXAddressInfo> info);
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
