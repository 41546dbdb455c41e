/*
 * Declares the request that repeats a driver call and the reply type it produces.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Adds no fields: the outcome is read from what the base response holds. The separate type lets
// getResponseWithInfo build it like the other replies.
class KXTaxiCallCarAgainResp : public RWBaseResponse {
public:
    FND_CREATE(KXTaxiCallCarAgainResp)
};

// Calls the partner's drivers again for a ride nobody answered.
class KXTaxiCallCarAgainReq : public RWBaseRequest {
public:
    FND_CREATE(KXTaxiCallCarAgainReq)
    KXTaxiCallCarAgainReq();
    std::optional<std::string> didiOrderId, carTypeCode;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
