#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXMallApplaudResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallApplaudResponse)
    // "data"."result" when "data" is a dictionary and "result" a JSON boolean.
    bool result = false;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Praises a product for the signed-in member.
class KXMallApplaudRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallApplaudRequest)
    KXMallApplaudRequest();
    std::optional<std::string> goodsId, userid, productName;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
