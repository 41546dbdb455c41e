#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "HttpKit/Cart/KXProductSpareAmount.h"
#include "core/RWBaseRequest.h"

class KXPromoteSellingResponse : public RWBaseResponse {
public:
    FND_CREATE(KXPromoteSellingResponse)
    std::shared_ptr<KXProductSpareAmount> spareAmount;  // from the "data" object; none otherwise
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Prices SKUs and quantities with the running promotion. Its fields travel inside "data".
class KXPromoteSellingRequest : public RWBaseRequest {
public:
    FND_CREATE(KXPromoteSellingRequest)
    KXPromoteSellingRequest();
    // Objects {"productSKUId", "quantity"}, sent as "productSKUArray".
    std::optional<fnd::Value> productSKUInfos;
    int64_t settleType = 0;  // 2 the cart, 1 the product detail; sent only above 0
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
