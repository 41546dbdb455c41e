#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Cart/KXProductSpareAmount.h"
#include "core/RWBaseRequest.h"

class KXPromoteSellingResponse : public RWBaseResponse {
public:
    FND_CREATE(KXPromoteSellingResponse)
    std::shared_ptr<KXProductSpareAmount> spareAmount;  // from "data" when it is a dictionary
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Prices SKUs and quantities with the promotions. Stands in until the cart lands: what the
// product detail sends and reads.
class KXPromoteSellingRequest : public RWBaseRequest {
public:
    FND_CREATE(KXPromoteSellingRequest)
    KXPromoteSellingRequest();
    struct SKUInfo {
        std::string productSKUId;
        uint64_t quantity = 1;
    };
    std::vector<SKUInfo> productSKUInfos;  // sent as "productSKUArray"
    int64_t settleType = 0;                // 1 the product detail, 2 the cart
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
