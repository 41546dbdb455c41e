/*
 * Sends a product comment, either a first one with scores and pictures or a follow-up tied to an
 * earlier comment. requestWithCommentModel picks the kind and fills the fields, and
 * getJsonDictionary later writes them into the base envelope with the user name and pictures. The
 * model does not supply orderCode, so it has to be set between those two steps.
 */
#include "HttpKit/Product/KXMallGoodsCommentRequest.h"

#include <any>

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/Product/KXCommentModel.h"
#include "HttpKit/UploadParts.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"

KXMallGoodsCommentRequest::KXMallGoodsCommentRequest() {
    httpkit::postToGateway(*this, "comment/addProductComment.action");
    businessType = kBusinessTypeMall;
}

std::shared_ptr<KXMallGoodsCommentRequest> KXMallGoodsCommentRequest::requestWithCommentModel(
    const KXCommentModel& model) {
    auto req = create();
    if (model.goods) {
        req->productCode = model.goods->productCode;
        req->productSkuCode = model.goods->productSKUCode;
    }
    req->comment = model.comment;
    // The value 2 selects a follow-up, which returns early: the scores, the anonymity flag and the
    // pictures stay unset even if the model holds some.
    if (model.evaluable == 2) {
        req->isReplyComment = "1";
        // Without an earlier comment in the model, rltId stays unset.
        if (model.goods && model.goods->commentInfo) req->rltId = model.goods->commentInfo->m_id;
        return req;
    }
    req->isReplyComment = "0";
    req->productScore = std::to_string(model.desctiptionLevel);
    req->serviceScore = std::to_string(model.serviceLevel);
    req->deliveryScore = std::to_string(model.deliverLevel);
    req->isAnonymous = "0";
    // The photos are held as std::any; the pointer form of any_cast gives null for another type
    // instead of throwing, so entries that are not images are skipped.
    for (const auto& photo : model.photos)
        if (const auto* image = std::any_cast<gfx::Image>(&photo)) req->uploadfile.push_back(*image);
    return req;
}

fnd::Value* KXMallGoodsCommentRequest::getJsonDictionary() {
    // The fields are added through the pointer the base returns, so that same envelope is what the
    // caller gets back.
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "orderCode", orderCode);
    putIfLength(*env, "productCode", productCode);
    putIfLength(*env, "productSkuCode", productSkuCode);
    putIfLength(*env, "isReplyComment", isReplyComment);
    putIfLength(*env, "productScore", productScore);
    putIfLength(*env, "serviceScore", serviceScore);
    putIfLength(*env, "deliveryScore", deliveryScore);
    putIfSet(*env, "comment", comment);  // an empty text is still a comment
    putIfLength(*env, "isAnonymous", isAnonymous);
    putIfLength(*env, "rltId", rltId);
    // The member's real name (an empty one as it is), the phone number only when there is none.
    if (auto user = KXUserInfo::getUserInfo())
        putIfSet(*env, "userName", user->realName ? user->realName : user->mobilePhone);
    httpkit::putJpegParts(*env, "uploadfile", uploadfile);
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallGoodsCommentRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCommentAddSecondStepResponse>(dict);
}
