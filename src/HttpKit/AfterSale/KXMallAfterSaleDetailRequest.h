/*
 * Pairs the request for one after-sale case with the reply that carries it: flowCode selects the
 * case, and getResponseWithInfo turns the reply into an object holding the mapped model.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/AfterSale/KXMallAfterSaleInfo.h"
#include "core/RWBaseRequest.h"

class KXMallAfterSaleDetailResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallAfterSaleDetailResponse)
    std::shared_ptr<KXMallAfterSaleInfo> afterSaleInfo;  // "data" as one case, when it is a dictionary
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// One after-sale case in full.
class KXMallAfterSaleDetailRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallAfterSaleDetailRequest)
    KXMallAfterSaleDetailRequest();
    // Travels under the key "returnFlowCode", the name the case model uses for its own code.
    std::optional<std::string> flowCode;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
