#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXMallCancelOrderReponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallCancelOrderReponse)
    // status: the top-level "status" (200 = cancelled), as the base reads it.
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Cancels an order that is still awaiting payment.
class KXMallCancelOrderRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallCancelOrderRequest)
    KXMallCancelOrderRequest();
    std::optional<std::string> order_code;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
