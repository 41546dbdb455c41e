/*
 * Asks the gateway for recommended products and turns the reply into product summaries. The
 * request adds its filters to the base envelope, and getResponseWithInfo passes the reply to the
 * response class, which reads the list.
 */
#include "HttpKit/Product/KXMallGuessFavoriteRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"

void KXMallGuessFavoriteResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    const fnd::Value* list = data && data->is_object() ? fnd::child(*data, "productList") : nullptr;
    // A missing, non-array or empty list leaves recommendGoods untouched; the base part of the
    // reply has been read by then.
    if (!fnd::isArray(list) || list->empty()) return;
    recommendGoods =
        httpkit::recordsOf(list, [](const fnd::Value& item) { return KXProductListSummary::initWithJsonData(item); });
}

KXMallGuessFavoriteRequest::KXMallGuessFavoriteRequest() {
    interfaceURL = httpkit::gatewayURL("recommend/queryRecommendProduct.action");
    httpMethod = "POST";
}

// maxRows is written on each call, even when it is 0, while the text filters go through
// putIfLength.
fnd::Value* KXMallGuessFavoriteRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "userId", userId);
    putIfLength(*env, "productCode", productCode);
    putIfLength(*env, "brandCode", brandCode);
    putIfLength(*env, "categoryCode", categoryCode);
    (*env)["maxRows"] = maxRows;
    putIfLength(*env, "recType", recType);
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallGuessFavoriteRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallGuessFavoriteResponse>(dict);
}
