#pragma once
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Insurance/KXPolicyType.h"
#include "core/RWBaseRequest.h"

// The gift-insurance types, in the order of the reply; empty unless "data" is an array.
class KXGetPolicyListResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetPolicyListResponse)
    std::vector<KXPolicyType> dataList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The gift-insurance type list for one application ("2" upgrade, "3" online
// card purchase, "4" renewal).
class KXGetPolicyListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetPolicyListRequest)
    KXGetPolicyListRequest();
    std::string type;
    void setType(std::string t) { type = std::move(t); }
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
