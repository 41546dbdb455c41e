/*
 * Pairs a comment query with its reply type: getResponseWithInfo() parses the reply dictionary
 * into a KXGetCommentResponse, whose dataList holds the records.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXGetCommentModel.h"
#include "core/RWBaseRequest.h"

class KXGetCommentResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetCommentResponse)
    std::vector<std::shared_ptr<KXGetCommentModel>> dataList;  // "data"."items"
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The member's comments on one order, filtered by SKU.
class KXGetGoodsCommentReq : public RWBaseRequest {
public:
    FND_CREATE(KXGetGoodsCommentReq)
    KXGetGoodsCommentReq();
    // All four start unset, and the paging values are text, so a caller holding numbers converts
    // them first.
    std::optional<std::string> orderCode, productSkuCode, pageNo, pageSize;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
