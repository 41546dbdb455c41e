#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Nothing beyond status and message.
class KXDelAddressResponse : public RWBaseResponse {
public:
    FND_CREATE(KXDelAddressResponse)
};

// Deletes a delivery address (its id goes as "addressId", not the update's "addrId").
class KXDelAddressRequest : public RWBaseRequest {
public:
    FND_CREATE(KXDelAddressRequest)
    KXDelAddressRequest();
    std::optional<std::string> addr_id, user_id;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
