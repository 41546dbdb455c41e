/*
 * Fetches one page of after-sale cases of a single kind and keeps the records that map. Unlike the
 * detail reply, the cases sit one level deeper, under "items" inside "data".
 */
#include "HttpKit/AfterSale/KXMallOrderReturnListRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"

void KXMallOrderReturnListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    const fnd::Value* items = data ? fnd::child(*data, "items") : nullptr;
    if (!fnd::isArray(items)) return;
    auto list = httpkit::recordsOf(items, &KXMallAfterSaleInfo::fromJson);
    // An empty result leaves returnList unset, so a page past the end looks the same as a reply
    // without "items".
    if (!list.empty()) returnList = std::move(list);
}

KXMallOrderReturnListRequest::KXMallOrderReturnListRequest() {
    httpkit::postToGateway(*this, "afterSeller/getReturnFlowList.action");
    businessType = "01";
    version = "1.0.1";
}

// The paging values go as text and the kind as a number: page 2 is sent as "2", refund_type 3 as
// 3.
fnd::Value* KXMallOrderReturnListRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    (*env)["pageNo"] = std::to_string(page);
    (*env)["pageSize"] = std::to_string(num_per_page);
    (*env)["operationType"] = refund_type;
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallOrderReturnListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallOrderReturnListResponse>(dict);
}
