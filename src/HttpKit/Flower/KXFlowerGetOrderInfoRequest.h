#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Flower/KXFlowerOrderInfo.h"
#include "core/RWBaseRequest.h"

// One flower order: the last dictionary of the reply's "data" list.
class KXFlowerGetOrderInfoResponse : public RWBaseResponse {
public:
    FND_CREATE(KXFlowerGetOrderInfoResponse)
    std::shared_ptr<KXFlowerOrderInfo> flowerOrder;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Reads one order of the flower service through the gateway proxy.
class KXFlowerGetOrderInfoRequest : public RWBaseRequest {
public:
    FND_CREATE(KXFlowerGetOrderInfoRequest)
    KXFlowerGetOrderInfoRequest();
    std::optional<std::string> OrderNo;
    bool IsEnterprise = false;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
