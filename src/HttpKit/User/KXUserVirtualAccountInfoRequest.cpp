/*
 * Queries a virtual account by type and keeps the first entry of the balance list, found with the
 * same firstBalance() as the cash account.
 */
#include "HttpKit/User/KXUserVirtualAccountInfoRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/User/KXUserCashAccountInfoRequest.h"

void KXUserVirtualAccountResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Cleared before the lookup, so a reply without a first entry leaves null.
    accountInfo.reset();
    if (const fnd::Value* first = KXUserCashAccountInfoRequest::firstBalance(dict))
        accountInfo = KXUserVirutalAccountInfo::initWithDictionary(*first);
}

KXUserVirtualAccountInfoRequest::KXUserVirtualAccountInfoRequest() {
    interfaceURL = httpkit::gatewayURL("user/queryUserVirtualAccountInfo.action");
    httpMethod = "POST";
}

std::optional<fnd::Value> KXUserVirtualAccountInfoRequest::getDataDictionary() {
    fnd::Value data = fnd::Value::object();
    // Type 0 sends "100" and type 1 sends "200"; another value, such as 2, adds no accountType, so
    // the dictionary then holds the user id at most.
    if (accountType == 0) data["accountType"] = "100";
    if (accountType == 1) data["accountType"] = "200";
    if (!userId.empty()) data["userId"] = userId;
    return data;
}

std::shared_ptr<RWBaseResponse> KXUserVirtualAccountInfoRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXUserVirtualAccountResponse>(dict);
}
