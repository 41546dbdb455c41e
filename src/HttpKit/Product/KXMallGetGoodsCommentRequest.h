#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXMallGoodCommentInfo.h"
#include "core/RWBaseRequest.h"

class KXMallGetGoodsCommentResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallGetGoodsCommentResponse)
    std::vector<std::shared_ptr<KXMallGoodCommentInfo>> commentArray;  // "data"."items"
    int64_t commentTotal = 0;                                          // "data"."totalCount" when text
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// One page of a product's comments; the fields go beside the envelope's own, no "data".
class KXMallGetGoodsCommentRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallGetGoodsCommentRequest)
    KXMallGetGoodsCommentRequest();
    std::optional<std::string> goods_id;
    int64_t page = 0;
    int64_t num_per_page = 0;
    std::optional<std::string> userid;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
