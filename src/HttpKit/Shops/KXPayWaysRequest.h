#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Shops/KXPayWays.h"
#include "core/RWBaseRequest.h"

class KXPayWaysResponse : public RWBaseResponse {
public:
    FND_CREATE(KXPayWaysResponse)
    std::shared_ptr<KXPayWays> payWays;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Redeems a merchant voucher code for a buyer, through the gateway's proxy to the portal.
class KXPayWaysRequest : public RWBaseRequest {
public:
    FND_CREATE(KXPayWaysRequest)
    KXPayWaysRequest();
    std::optional<std::string> buyer_id, voucher_code;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
