/*
 * Requests the comments on an order line and parses "data"."items" into KXGetCommentModel records,
 * using the base envelope for the body.
 */
#include "HttpKit/Product/KXGetGoodsCommentReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"
#include "core/Constants.h"

void KXGetCommentResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // Without a dictionary "data" the list stays empty, so dataList alone does not tell such a
    // reply from one with no comments.
    if (!data || !data->is_object()) return;
    dataList = httpkit::recordsOf(fnd::child(*data, "items"), &KXGetCommentModel::fromDictionary);
}

KXGetGoodsCommentReq::KXGetGoodsCommentReq() {
    httpkit::postToGateway(*this, "comment/getProductCommentList.action");
    businessType = kBusinessTypeMall;
}

fnd::Value* KXGetGoodsCommentReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfSet(*env, "orderCode", orderCode);
    putIfSet(*env, "productSkuCode", productSkuCode);
    // Paging is sent as the caller's own text; this class fills in no default page or size.
    putIfLength(*env, "pageNo", pageNo);
    putIfLength(*env, "pageSize", pageSize);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetGoodsCommentReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetCommentResponse>(dict);
}
