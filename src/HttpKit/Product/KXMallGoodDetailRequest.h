#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXMallGoodsDetail.h"
#include "core/RWBaseRequest.h"

class KXMallGoodDetailResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallGoodDetailResponse)
    // From "data" when it is a dictionary with at least one entry.
    std::shared_ptr<KXMallGoodsDetail> goodDetailInfo;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Loads one mall product by id.
class KXMallGoodDetailRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallGoodDetailRequest)
    KXMallGoodDetailRequest();
    std::optional<std::string> productId;
    std::vector<std::string> dataType;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
