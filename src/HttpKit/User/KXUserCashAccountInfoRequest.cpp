/*
 * Queries the cash account and keeps the first entry of the reply's balance list. firstBalance()
 * does the lookup, for the virtual-account response as well, and the request's own fields go out
 * through getDataDictionary().
 */
#include "HttpKit/User/KXUserCashAccountInfoRequest.h"

#include "HttpKit/HttpKitSupport.h"

const fnd::Value* KXUserCashAccountInfoRequest::firstBalance(const fnd::Value& reply) {
    const fnd::Value* data = httpkit::dataDictionary(reply);
    if (!data) return nullptr;
    const fnd::Value* list = fnd::child(*data, "balanceList");
    // The empty test has to come before front(), which needs at least one element.
    if (!fnd::isArray(list) || list->empty()) return nullptr;
    // This points into the list and is not a copy, so it must not be used after the list is gone.
    return &list->front();
}

void KXUserCashAccountInfoResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Cleared first, so a reply with an empty list leaves null.
    cashAccountInfo.reset();
    if (const fnd::Value* first = KXUserCashAccountInfoRequest::firstBalance(dict))
        cashAccountInfo = KXUserCashAccountInfo::initWithDictionary(*first);
}

KXUserCashAccountInfoRequest::KXUserCashAccountInfoRequest() {
    interfaceURL = httpkit::gatewayURL("user/queryUserCashAccountInfo.action");
    httpMethod = "POST";
}

std::optional<fnd::Value> KXUserCashAccountInfoRequest::getDataDictionary() {
    // Starts as an object, so a currencyType of 5 with no user id gives an empty dictionary and
    // not nullopt.
    fnd::Value data = fnd::Value::object();
    if (currencyType == 0) data["currencyTypeCode"] = "01";
    if (!userId.empty()) data["userId"] = userId;
    return data;
}

std::shared_ptr<RWBaseResponse> KXUserCashAccountInfoRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXUserCashAccountInfoResponse>(dict);
}
