#include "HttpKit/Product/KXMallGoodDetailRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallGoodDetailResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    goodDetailInfo =
        data && data->is_object() && !data->empty() ? KXMallGoodsDetail::initWithDictionary(*data) : nullptr;
}

KXMallGoodDetailRequest::KXMallGoodDetailRequest() {
    interfaceURL = httpkit::gatewayURL("product/getProductInfo.action");
    httpMethod = "POST";
    businessType = "01";
}

fnd::Value* KXMallGoodDetailRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    httpkit::putOrErase(*env, "productId", productId);
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallGoodDetailRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallGoodDetailResponse>(dict);
}
