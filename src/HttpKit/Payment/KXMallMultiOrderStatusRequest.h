#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Whether a mall order is still valid after its payment; the server's message when not.
class KXMallMultiOrderStatusResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallMultiOrderStatusResponse)
    bool isValid = true;
    std::optional<std::string> msg;
    // Whether the reply says how the order stands at all: status 200 with a text "data" (empty for
    // a paid order). Anything else is no word on the payment.
    bool answered = false;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The mall portal's order check the cashier sends after a mall payment.
class KXMallMultiOrderStatusRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallMultiOrderStatusRequest)
    KXMallMultiOrderStatusRequest();
    std::optional<std::string> order_id;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
