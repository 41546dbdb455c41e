#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Product/KXMallGoodsDetail.h"
#include "core/RWBaseRequest.h"

class KXMallGoodDetailResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallGoodDetailResponse)
    std::shared_ptr<KXMallGoodsDetail> goodDetailInfo;  // "data" when it is a non-empty object
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The product detail request. Stands in until the product detail lands and replaces it.
class KXMallGoodDetailRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallGoodDetailRequest)
    KXMallGoodDetailRequest();
    std::optional<std::string> productId;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
