#pragma once
#include <memory>

#include "HttpKit/Flower/KXFlowerDetailInfo.h"
#include "HttpKit/Product/KXMallGoodDetailRequest.h"

// The detail of one flower: built from "data" when that is a dictionary.
class KXFlowerDetailResponse : public RWBaseResponse {
public:
    FND_CREATE(KXFlowerDetailResponse)
    std::shared_ptr<KXFlowerDetailInfo> flowerDetailInfo;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The product detail request under the flower shop's business type.
class KXFlowerDetailRequest : public KXMallGoodDetailRequest {
public:
    FND_CREATE(KXFlowerDetailRequest)
    KXFlowerDetailRequest();
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
