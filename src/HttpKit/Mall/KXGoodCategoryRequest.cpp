/*
 * Fetches a category and its children by GET, with the fields placed at the top of the envelope,
 * not inside "data". The level is always sent, 0 included, so the caller sets it to match the
 * query.
 */
#include "HttpKit/Mall/KXGoodCategoryRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXGoodCategoryResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // The category pointer stays null when "data" is no dictionary.
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) category = KXMallCategoryInfo::fromDictionary(*data);
}

KXGoodCategoryRequest::KXGoodCategoryRequest() {
    interfaceURL = httpkit::gatewayURL("category/queryCategory.action");
    httpMethod = "GET";
    businessType = kBusinessTypeMall;
}

fnd::Value* KXGoodCategoryRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env) return env;
    if (!businessType.empty()) (*env)["businessType"] = businessType;
    putIfLength(*env, "categoryId", category_id);
    (*env)["level"] = level;
    return env;
}

std::shared_ptr<RWBaseResponse> KXGoodCategoryRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGoodCategoryResponse>(dict);
}
