#pragma once
#include <cstdint>

#include "core/RWBaseRequest.h"

class KXGetCartGoodsAmountResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetCartGoodsAmountResponse)
    int64_t amount = 0;  // "data"."totalQuantity" when it is a text
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The number of products in the member's server-side cart.
class KXGetCartGoodsAmountRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetCartGoodsAmountRequest)
    KXGetCartGoodsAmountRequest();
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
