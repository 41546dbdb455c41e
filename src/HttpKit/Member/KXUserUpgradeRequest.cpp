/*
 * Places a membership upgrade or renewal order. The request always offers order type, user and
 * policy flag, and adds the insured person's details only when a policy is bought; the response
 * reads the order ids and keeps the amount as text, double and Money.
 */
#include "HttpKit/Member/KXUserUpgradeRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "platform/foundation/Text.h"

void KXUserUpgradeResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data) return;
    orderId = httpkit::textAt(*data, "orderId");
    orderNumber = httpkit::textAt(*data, "orderCode");
    if (auto amount = httpkit::textAt(*data, "orderActualAmount")) {
        orderAmountValue = httpkit::strictDecimal(*amount);
        // Formatted from the double with six decimals, so "198" is held as "198.000000".
        if (orderAmountValue) orderAmount = fnd::format("%f", *orderAmountValue);
        orderAmountMoney = Money::parse(*amount);
        // Falls back to the double only when the text itself cannot be parsed as Money, which
        // keeps the payable amount exact where possible.
        if (!orderAmountMoney && orderAmountValue) orderAmountMoney = Money::fromYuan(*orderAmountValue);
    }
}

KXUserUpgradeRequest::KXUserUpgradeRequest() {
    interfaceURL = kGatewayBase() + "/order/memberUpgrade.action";
    httpMethod = "POST";
    businessType = kBusinessTypeMall;
}

fnd::Value* KXUserUpgradeRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    auto& e = *env;
    // Writes the key only when the condition holds and the value is set; otherwise it erases the
    // key, so no earlier value in the envelope survives. A set but empty string is still written.
    auto putIf = [&e](const char* key, const std::optional<std::string>& v, bool when) {
        if (when && v)
            e[key] = *v;
        else
            e.erase(key);
    };
    // An unset flag counts as not insured. A flag that reads as false is itself still sent as
    // isBuyPolicy, while policy type, name, certificate, sex, birthday and phone are removed.
    bool insured = isBuypolicy && fnd::boolValue(*isBuypolicy);
    putIf("orderType", orderType, true);
    auto user = KXUserInfo::getUserInfo();
    // The signed-in user may be null, so both arguments test it first; without a user or with an
    // empty id the key is erased.
    putIf("userId", user ? user->userId : std::nullopt, user && fnd::hasLength(user->userId));
    putIf("isBuyPolicy", isBuypolicy, true);
    putIf("policyType", policyType, insured);
    putIf("realName", realName, insured);
    putIf("certificateCode", certificateCode, insured);
    putIf("certificateNumber", certificateNumber, insured);
    // The upgrade sends the sex as the number of the row: 1 男, 0 女.
    if (insured)
        e["sex"] = static_cast<int64_t>(sex);
    else
        e.erase("sex");
    putIf("birthday", birthday, insured);
    putIf("mobilephone", mobilephone, insured);
    return env;
}

std::shared_ptr<RWBaseResponse> KXUserUpgradeRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXUserUpgradeResponse>(dict);
}
