#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Taxi/KXTaxiOrderView.h"
#include "core/RWBaseRequest.h"

class KXTaxiGetDidiOrderInfoResp : public RWBaseResponse {
public:
    FND_CREATE(KXTaxiGetDidiOrderInfoResp)
    std::shared_ptr<KXTaxiOrderView> orderView;  // from "data" when it is a dictionary
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The partner's live view of a ride.
class KXTaxiGetDidiOrderInfoReq : public RWBaseRequest {
public:
    FND_CREATE(KXTaxiGetDidiOrderInfoReq)
    KXTaxiGetDidiOrderInfoReq();
    std::optional<std::string> didiOrderId;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
