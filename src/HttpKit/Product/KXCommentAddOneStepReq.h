#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXCommentAddOneStepModel.h"
#include "core/RWBaseRequest.h"

class KXCommentAddOneStepResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCommentAddOneStepResponse)
    std::vector<std::shared_ptr<KXCommentAddOneStepModel>> dataList;  // "data"."items"
    int64_t totalCount = 0;                                           // "data"."totalCount" when text
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The products of one order that wait for a comment or a follow-up.
class KXCommentAddOneStepReq : public RWBaseRequest {
public:
    FND_CREATE(KXCommentAddOneStepReq)
    KXCommentAddOneStepReq();
    std::optional<std::string> orderCode, pageNo, pageSize;  // "userId" is the envelope's own
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
