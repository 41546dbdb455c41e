#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// The answer of a cancel: "1" cancelled; otherwise the fee cancelling costs, explained.
class KXTaxiCancelResult : public fnd::Object {
public:
    FND_CREATE(KXTaxiCancelResult)
    std::optional<std::string> cancelResult, cancelFee, cancelFeeDescription;
    static std::shared_ptr<KXTaxiCancelResult> fromDictionary(const fnd::Value& dict);
};

class KXTaxiCancelOrderResp : public RWBaseResponse {
public:
    FND_CREATE(KXTaxiCancelOrderResp)
    std::shared_ptr<KXTaxiCancelResult> cancelResult;  // from "data" when it is a dictionary
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Cancels a taxi order by its club code; forced, it accepts the partner's cancel fee.
class KXTaxiCancelOrderReq : public RWBaseRequest {
public:
    FND_CREATE(KXTaxiCancelOrderReq)
    KXTaxiCancelOrderReq();
    std::optional<std::string> orderCode;
    bool isForceCancel = false;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
