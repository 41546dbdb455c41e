/*
 * The receipt confirmation request and its reply, which relies on the base fields for the outcome.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXConfirmResponse : public RWBaseResponse {
public:
    FND_CREATE(KXConfirmResponse)
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Confirms that the goods of an order arrived.
class KXConfirmRequest : public RWBaseRequest {
public:
    FND_CREATE(KXConfirmRequest)
    KXConfirmRequest();
    // Sent as "orderId"; independent of order_code, so either can be supplied without the other.
    std::optional<std::string> order_id;
    // Sent as "orderCode".
    std::optional<std::string> order_code;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
