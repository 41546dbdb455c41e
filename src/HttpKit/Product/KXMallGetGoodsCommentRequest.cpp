/*
 * Loads one page of a product's comments together with the total count. The request adds its
 * fields to the base envelope, and the response maps "items" to KXMallGoodCommentInfo records.
 */
#include "HttpKit/Product/KXMallGetGoodsCommentRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"
#include "core/Constants.h"

void KXMallGetGoodsCommentResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data || !data->is_object()) return;
    commentArray = httpkit::recordsOf(fnd::child(*data, "items"), &KXMallGoodCommentInfo::initWithDictionary);
    // The count arrives as text, so "37" becomes 37; when no text is found commentTotal keeps its
    // 0.
    if (auto total = httpkit::textAt(*data, "totalCount")) commentTotal = fnd::longLongValue(*total);
}

KXMallGetGoodsCommentRequest::KXMallGetGoodsCommentRequest() {
    httpkit::postToGateway(*this, "comment/queryProductComment.action");
    businessType = kBusinessTypeMall;
}

// Page and size go out as numbers, not text, and both default to 0, so the caller sets them before
// sending.
fnd::Value* KXMallGetGoodsCommentRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "productId", goods_id);
    (*env)["pageNo"] = page;
    (*env)["pageSize"] = num_per_page;
    // An unset or empty userid leaves the envelope's own "userId" untouched.
    if (userid && !userid->empty()) (*env)["userId"] = *userid;
    (*env)["businessType"] = businessType;
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallGetGoodsCommentRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallGetGoodsCommentResponse>(dict);
}
