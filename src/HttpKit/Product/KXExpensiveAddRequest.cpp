/*
 * Builds the gateway POST that files a claim on one order line and turns the reply into a
 * KXExpensiveAddResponse. The base request's envelope comes first, and the claim's fields and
 * pictures are then written into that same object.
 */
#include "HttpKit/Product/KXExpensiveAddRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/UploadParts.h"
#include "core/Constants.h"

KXExpensiveAddRequest::KXExpensiveAddRequest() {
    httpkit::postToGateway(*this, "guijiupei/applyGuijiupei.action");
    businessType = kBusinessTypeMall;
}

fnd::Value* KXExpensiveAddRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // "userId" is written only when a member id is available; otherwise the key stays as the base
    // envelope left it.
    if (auto member = httpkit::signedInMemberId()) (*env)["userId"] = *member;
    putIfSet(*env, "orderCode", orderCode);
    putIfSet(*env, "productSkuCode", productSkuCode);
    putIfSet(*env, "productCode", productCode);
    putIfSet(*env, "description", desc);
    putIfSet(*env, "compareUrl", compare_url);
    httpkit::putJpegParts(*env, "uploadfile", imgs);
    return env;
}

std::shared_ptr<RWBaseResponse> KXExpensiveAddRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXExpensiveAddResponse>(dict);
}
