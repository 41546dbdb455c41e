#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXMallCartShopDropResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallCartShopDropResponse)
    bool isDrop = false;  // "data" read as a boolean when it is a text
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Removes one line from the cart.
class KXMallCartShopDropRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallCartShopDropRequest)
    KXMallCartShopDropRequest();
    std::optional<std::string> productSKUId;  // sent as the JSON text of a list holding it
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
