#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXMallAddOrdersResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallAddOrdersResponse)
    std::optional<std::string> msg;  // the reply's own "msg" (beside "status") when it is a text
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Puts a quantity of one SKU into the member's cart.
class KXMallAddShoppingCarReq : public RWBaseRequest {
public:
    FND_CREATE(KXMallAddShoppingCarReq)
    KXMallAddShoppingCarReq();
    std::optional<std::string> productSKUId;
    int64_t quantity = 0;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
