#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Taxi/KXTaxiOrder.h"
#include "core/RWBaseRequest.h"

class KXTaxiGetOrderInfoResponse : public RWBaseResponse {
public:
    FND_CREATE(KXTaxiGetOrderInfoResponse)
    std::shared_ptr<KXTaxiOrder> orderInfo;  // from "data" when it is a dictionary
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The club's taxi order as the server holds it now (read again before payment).
class KXTaxiGetOrderInfoRequest : public RWBaseRequest {
public:
    FND_CREATE(KXTaxiGetOrderInfoRequest)
    KXTaxiGetOrderInfoRequest();
    std::optional<std::string> orderId, orderCode, userUserId;
    bool isEnterprise = false;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
