/*
 * Posts the card number to the logout action, adding it to the base envelope's top level, and
 * reads the reply's "data" as a yes or no.
 */
#include "HttpKit/Login/KXSignoutRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXSignoutResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Replies read with every number as text: only a real boolean or number counts.
    const fnd::Value* d = fnd::child(dict, "data");
    // A text such as "1" matches neither branch and leaves the flag false. Among numbers, 2 gives
    // true and 0 gives false.
    if (d && d->is_boolean())
        data = d->get<bool>();
    else if (d && d->is_number())
        data = d->get<double>() != 0;
}

KXSignoutRequest::KXSignoutRequest() { httpkit::postToGateway(*this, "user/userLogout.action"); }

fnd::Value* KXSignoutRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "cardNumber", cardNumber);
    return env;
}

std::shared_ptr<RWBaseResponse> KXSignoutRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXSignoutResponse>(dict);
}
