#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXMallDelOrderResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallDelOrderResponse)
    bool succ = false;  // "data" is a dictionary whose "code" is the text 200
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Removes a finished or cancelled order from the member's lists.
class KXMallDelOrderRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallDelOrderRequest)
    KXMallDelOrderRequest();
    std::optional<std::string> order_code;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
