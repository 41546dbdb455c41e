/*
 * Requests one page of coupon movements, filtered by trade and account type, and parses the
 * reply's items into shared KXCoinAccount objects. The numeric settings on the request become text
 * codes in getDataDictionary.
 */
#include "HttpKit/User/KXCoinAccountRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/KXUserInfo.h"

void KXCoinAccountResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    const fnd::Value* items = data ? fnd::child(*data, "items") : nullptr;
    // Without an "items" array msgDataList is not touched, so it stays unset on a fresh response.
    if (!fnd::isArray(items)) return;
    std::vector<std::shared_ptr<KXCoinAccount>> list;
    for (const auto& e : *items)
        if (e.is_object()) list.push_back(KXCoinAccount::fromDictionary(e));
    if (!list.empty()) msgDataList = std::move(list);
}

KXCoinAccountRequest::KXCoinAccountRequest() {
    httpkit::postToGateway(*this, "user/queryUserVirtualAccountTradeStream.action");
}

std::optional<fnd::Value> KXCoinAccountRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    // Both paging values are sent even when left at their default of 0, so the caller should set
    // them first.
    d["pageNo"] = std::to_string(page);
    d["pageSize"] = std::to_string(num_per_page);
    // Zero leaves the key out, which means no filter. The "0" is a plain prefix, so 2 gives "02"
    // but 10 would give "010".
    if (tradeType != 0) d["tradeType"] = "0" + std::to_string(tradeType);
    // A value other than 0 or 1 sends no "accountType" at all.
    if (acountType == 0) d["accountType"] = "100";
    if (acountType == 1) d["accountType"] = "200";
    if (auto user = KXUserInfo::getUserInfo()) putIfLength(d, "userId", user->userId);
    return d;
}

std::shared_ptr<RWBaseResponse> KXCoinAccountRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCoinAccountResponse>(dict);
}
