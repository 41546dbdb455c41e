#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Product/KXExpensiveInfo.h"
#include "core/RWBaseRequest.h"

class KXExpensiveExplainResponse : public RWBaseResponse {
public:
    FND_CREATE(KXExpensiveExplainResponse)
    // From "data" when it is a dictionary; a record with every field empty otherwise.
    std::shared_ptr<KXExpensiveInfo> expensiveInfo;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The explanation picture of a service promise, by key, from the mall portal through the gateway.
class KXExpensiveExplainRequest : public RWBaseRequest {
public:
    FND_CREATE(KXExpensiveExplainRequest)
    KXExpensiveExplainRequest();
    std::optional<std::string> img_key;  // "guarantee", "fake", "lightning", "guijiupei"
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
