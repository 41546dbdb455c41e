#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Nothing beyond status and message.
class KXGetExpressPriceResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetExpressPriceResponse)
};

// The portal's freight of one delivery option for an address and a product.
class KXGetExpressPriceRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetExpressPriceRequest)
    KXGetExpressPriceRequest();
    std::optional<std::string> address_id, store_id, shipping_id, goods_id;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
