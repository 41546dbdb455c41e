#pragma once
#include <memory>

#include "HttpKit/Taxi/KXTaxiAddOrderParam.h"
#include "HttpKit/Taxi/KXTaxiOrder.h"
#include "core/RWBaseRequest.h"

class KXTaxiAddOrderResponse : public RWBaseResponse {
public:
    FND_CREATE(KXTaxiAddOrderResponse)
    std::shared_ptr<KXTaxiOrder> order;  // "data"."parentOrder", when both are dictionaries
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Places a taxi order: the club's order and the partner's call together.
class KXTaxiAddOrderRequest : public RWBaseRequest {
public:
    FND_CREATE(KXTaxiAddOrderRequest)
    KXTaxiAddOrderRequest();
    std::shared_ptr<KXTaxiAddOrderParam> param;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
