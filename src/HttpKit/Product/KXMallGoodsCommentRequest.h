#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RWBaseRequest.h"
#include "platform/gfx/Image.h"

class KXCommentModel;

// Reply of the add-comment request; callers read the status.
class KXCommentAddSecondStepResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCommentAddSecondStepResponse)
};

// A first comment or a follow-up on one bought order line, with its pictures as file parts.
class KXMallGoodsCommentRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallGoodsCommentRequest)
    KXMallGoodsCommentRequest();
    std::optional<std::string> orderCode, productCode, productSkuCode;
    std::optional<std::string> isReplyComment;  // "1" follow-up, "0" first comment
    std::optional<std::string> productScore, serviceScore, deliveryScore;
    std::optional<std::string> comment;
    std::optional<std::string> isAnonymous;  // "1" or "0"
    std::optional<std::string> rltId;        // the earlier comment of a follow-up
    std::vector<gfx::Image> uploadfile;

    // A request for the model's line: product and SKU codes, the three levels and the text; a
    // first comment's pictures, a follow-up's reply flag. The order's code is the caller's.
    static std::shared_ptr<KXMallGoodsCommentRequest> requestWithCommentModel(const KXCommentModel& model);

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
