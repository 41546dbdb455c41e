/*
 * Sends a return or exchange application as one form and reads back a yes-or-no result. The
 * constructor fixes the address and method; getJsonDictionary then takes the base class's
 * dictionary, clears the indexed fields left in it and writes the current ones, so the members
 * must be set before it runs.
 */
#include "HttpKit/Returns/KXMallOrderReturnRequest.h"

#include "core/Constants.h"

void KXMallOrderReturnResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* r = fnd::child(dict, "result");
    result = r && r->is_boolean() && r->get<bool>();
}

KXMallOrderReturnRequest::KXMallOrderReturnRequest() {
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/order/return_request");
    httpMethod = "POST";
}

fnd::Value* KXMallOrderReturnRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    fnd::Value& e = *env;
    putIfLength(e, "order_id", order_id);
    e["refund_type"] = std::to_string(refund_type);
    // Fields of an earlier send of this object that no longer apply go.
    for (auto it = e.begin(); it != e.end();) {
        const std::string& key = it.key();
        if (key.rfind("goods[", 0) == 0 || key.rfind("attachments[", 0) == 0)
            it = e.erase(it);
        else
            ++it;
    }
    // The line id is part of the key and the count is the value: goods_id "88" with return_number
    // 2 gives goods[88] = "2".
    if (fnd::hasLength(goods_id)) e["goods[" + *goods_id + "]"] = std::to_string(return_number);
    putIfLength(e, "refund_desc", refund_desc);
    for (size_t i = 0; i < attachments.size(); ++i) {
        // A picture that fails to encode is skipped but keeps its index, so a failure of the
        // second of three leaves attachments[0] and attachments[2].
        auto jpeg = attachments[i].encodeJPEG(0.5);
        if (!jpeg) continue;
        e["attachments[" + std::to_string(i) + "]"] =
            fnd::Value::binary(std::vector<std::uint8_t>(jpeg->begin(), jpeg->end()));
    }
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallOrderReturnRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallOrderReturnResponse>(dict);
}
