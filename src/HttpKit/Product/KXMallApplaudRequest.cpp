/*
 * Posts praise for a product and reads the outcome as one flag. The request fills the base
 * envelope; the response passes the whole reply to applaudResult().
 */
#include "HttpKit/Product/KXMallApplaudRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

namespace {
// A JSON boolean only: a text "true" is not a result.
bool applaudResult(const fnd::Value& reply) {
    // A missing "data" or "result" ends in false rather than an error, so the flag does not say
    // why the praise failed.
    const fnd::Value* data = httpkit::dataDictionary(reply);
    const fnd::Value* result = data ? fnd::child(*data, "result") : nullptr;
    return result && result->is_boolean() && result->get<bool>();
}
}  // namespace

void KXMallApplaudResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    result = applaudResult(dict);
}

KXMallApplaudRequest::KXMallApplaudRequest() {
    interfaceURL = httpkit::gatewayURL("praise/addPraise.action");
    httpMethod = "POST";
    businessType = kBusinessTypeMall;
}

fnd::Value* KXMallApplaudRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // With no goodsId the key is removed, so a "productId" already in the envelope is not sent. An
    // empty goodsId counts as set and goes out as "".
    if (goodsId)
        (*env)["productId"] = *goodsId;
    else
        env->erase("productId");
    putIfLength(*env, "userId", userid);
    putIfLength(*env, "productName", productName);
    (*env)["businessType"] = kBusinessTypeMall;
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallApplaudRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallApplaudResponse>(dict);
}
