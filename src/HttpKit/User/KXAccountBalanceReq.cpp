/*
 * Asks the gateway for one page of wallet movements and turns the reply's items into
 * KXAccountBalance values. The constructor sets the endpoint, getDataDictionary supplies the
 * parameters, and getResponseWithInfo builds the typed response, which parses itself in
 * initWithJsonDictionary.
 */
#include "HttpKit/User/KXAccountBalanceReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/KXUserInfo.h"

void KXAccountBalanceResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    const fnd::Value* items = data ? fnd::child(*data, "items") : nullptr;
    // Without an "items" array the list keeps its earlier state, which is unset on a fresh
    // response.
    if (!fnd::isArray(items)) return;
    std::vector<KXAccountBalance> list;
    for (const auto& e : *items)
        if (e.is_object()) list.push_back(KXAccountBalance::fromDictionary(e));
    if (!list.empty()) accountBalanceInfos = std::move(list);
}

KXAccountBalanceReq::KXAccountBalanceReq() {
    httpkit::postToGateway(*this, "user/queryUserCashAccountTradeStream.action");
}

std::optional<fnd::Value> KXAccountBalanceReq::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    // With no current user the parameters go out without a "userId".
    if (auto user = KXUserInfo::getUserInfo()) putIfLength(d, "userId", user->userId);
    putIfLength(d, "pageNo", pageNo);
    putIfLength(d, "pageSize", pageSize);
    return d;
}

std::shared_ptr<RWBaseResponse> KXAccountBalanceReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXAccountBalanceResponse>(dict);
}
