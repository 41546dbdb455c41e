#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXMallRemindDeliverResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallRemindDeliverResponse)
    bool result = false;  // "data" when it is a JSON boolean
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Reminds the store to ship an order.
class KXMallRemindDeliverRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallRemindDeliverRequest)
    KXMallRemindDeliverRequest();
    std::optional<std::string> order_id;
    std::optional<std::string> order_code;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
