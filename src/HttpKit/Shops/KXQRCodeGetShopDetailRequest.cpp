/*
 * Asks the mall portal for one shop's description by GET, without the gateway proxy. The base
 * class builds the envelope first; if that carries a token, the member's fields are removed and
 * the signature is replaced before the shop id is added.
 */
#include "HttpKit/Shops/KXQRCodeGetShopDetailRequest.h"

#include <algorithm>
#include <vector>

#include "core/Constants.h"
#include "core/StringAddition.h"

KXQRCodeGetShopDetailRequest::KXQRCodeGetShopDetailRequest() {
    httpMethod = "GET";
    interfaceURL = kMallPortalBase() + "/api/merchant/get_merchant_info";
    repIsJsonData = false;
}

fnd::Value* KXQRCodeGetShopDetailRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    fnd::Value& e = *env;
    if (e.contains("token")) {
        // Signed again as a signed-out envelope is: version, client type and the time stamp.
        e.erase("token");
        e.erase("userId");
        std::vector<std::string> signedValues{version, clientType};
        // The order is that of text, not of numbers: "10" sorts before "9", so those two values
        // join as "109".
        std::sort(signedValues.begin(), signedValues.end());
        std::string joined;
        for (auto& v : signedValues) joined += v;
        // Uses the time stamp already in the envelope, so the digest matches the one sent.
        e["signature"] = MD5EncodedString(kEnvelopeSigningKey() + joined + e.value("timestamp", std::string()));
    }
    e["merchant_id"] = merchant_id;
    return env;
}

std::shared_ptr<RWBaseResponse> KXQRCodeGetShopDetailRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXQRCodeGetShopDetailResponse>(dict);
}
