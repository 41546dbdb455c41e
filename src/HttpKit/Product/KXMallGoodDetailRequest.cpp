/*
 * Loads a product by id and parses a non-empty "data" into a KXMallGoodsDetail.
 */
#include "HttpKit/Product/KXMallGoodDetailRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXMallGoodDetailResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // For a missing or empty "data" goodDetailInfo stays null, so callers check it before use.
    if (data && data->is_object() && !data->empty()) goodDetailInfo = KXMallGoodsDetail::initWithDictionary(*data);
}

KXMallGoodDetailRequest::KXMallGoodDetailRequest() {
    interfaceURL = httpkit::gatewayURL("product/getProductInfo.action");
    httpMethod = "POST";
    businessType = kBusinessTypeMall;
}

fnd::Value* KXMallGoodDetailRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "productId", productId);
    putIfLength(*env, "userId", userId);
    // The list travels as one string holding JSON, not as a nested array: the entries a and b
    // become the text ["a","b"]. An empty list removes the key.
    if (!dataType.empty())
        (*env)["dataType"] = fnd::json::write(fnd::Value(dataType));
    else
        env->erase("dataType");
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallGoodDetailRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallGoodDetailResponse>(dict);
}
