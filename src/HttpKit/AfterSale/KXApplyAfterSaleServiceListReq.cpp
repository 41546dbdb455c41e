/*
 * Asks the gateway for a page of orders that can be returned and turns the reply's items into
 * child orders. The request adds paging and order code to the base envelope.
 */
#include "HttpKit/AfterSale/KXApplyAfterSaleServiceListReq.h"

#include "HttpKit/HttpKitSupport.h"

void KXApplyAfterSaleServiceListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    const fnd::Value* items = data ? fnd::child(*data, "items") : nullptr;
    // A reply without an items array leaves dataList as it was.
    if (!fnd::isArray(items)) return;
    // Entries that are not objects are skipped, so dataList can be shorter than items.
    for (const auto& e : *items)
        if (e.is_object()) dataList.push_back(KXMallChildOrder::initWithDictionary(e));
}

KXApplyAfterSaleServiceListReq::KXApplyAfterSaleServiceListReq() {
    httpkit::postToGateway(*this, "afterSeller/getOrderList2Return.action");
    businessType = "01";
}

fnd::Value* KXApplyAfterSaleServiceListReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    putIfLength(*env, "pageNo", pageNo);
    putIfLength(*env, "pageSize", pageSize);
    putIfLength(*env, "orderCode", orderCode);
    return env;
}

std::shared_ptr<RWBaseResponse> KXApplyAfterSaleServiceListReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXApplyAfterSaleServiceListResponse>(dict);
}
