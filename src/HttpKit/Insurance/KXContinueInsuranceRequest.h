#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXContinueInsuranceResponse : public RWBaseResponse {
public:
    FND_CREATE(KXContinueInsuranceResponse)
    std::optional<std::string> order_id, order_no, order_name, pay_total;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// A renewal order with its gift insurance, as top-level envelope fields. No screen sends it (the
// renewal page orders through the member upgrade); the server prices the renewal itself, whatever
// "price" says.
class KXContinueInsuranceRequest : public RWBaseRequest {
public:
    FND_CREATE(KXContinueInsuranceRequest)
    KXContinueInsuranceRequest();
    std::string user_id, userName, price, productSkuCode, orderType, policyType, hasPolicy;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
