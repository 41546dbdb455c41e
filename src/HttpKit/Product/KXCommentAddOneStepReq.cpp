/*
 * Requests a page of one order's products that wait for a comment, and turns the reply's items
 * into models. The page number and size are texts set by the caller, with no defaults here.
 */
#include "HttpKit/Product/KXCommentAddOneStepReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"
#include "core/Constants.h"

void KXCommentAddOneStepResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // Leaves the list and the count as they were, which is empty and 0 on a fresh response.
    if (!data || !data->is_object()) return;
    dataList = httpkit::recordsOf(fnd::child(*data, "items"), &KXCommentAddOneStepModel::fromDictionary);
    // Read on its own from the reply, so it need not equal the size of dataList.
    if (auto total = httpkit::textAt(*data, "totalCount")) totalCount = fnd::longLongValue(*total);
}

KXCommentAddOneStepReq::KXCommentAddOneStepReq() {
    httpkit::postToGateway(*this, "comment/getReviewProductList.action");
    businessType = kBusinessTypeMall;
}

fnd::Value* KXCommentAddOneStepReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "orderCode", orderCode);
    putIfLength(*env, "pageNo", pageNo);
    putIfLength(*env, "pageSize", pageSize);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCommentAddOneStepReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCommentAddOneStepResponse>(dict);
}
