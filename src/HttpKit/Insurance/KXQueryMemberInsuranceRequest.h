#pragma once
#include <memory>

#include "core/KXPolicy.h"
#include "core/RWBaseRequest.h"

class KXQueryMemberInsuranceResponse : public RWBaseResponse {
public:
    FND_CREATE(KXQueryMemberInsuranceResponse)
    // The member's gift-insurance policy from "data", or nothing.
    std::shared_ptr<KXPolicy> insuranceResualt;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The member's gift insurance; the caller sets `userId`, sent beside the envelope's fields.
class KXQueryMemberInsuranceRequest : public RWBaseRequest {
public:
    FND_CREATE(KXQueryMemberInsuranceRequest)
    KXQueryMemberInsuranceRequest();
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
