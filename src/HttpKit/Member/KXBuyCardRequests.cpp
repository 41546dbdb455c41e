/*
 * Covers buying a membership card online with three gateway calls: one sends an SMS code, one
 * checks it along with the invitation code, and one places the order. Each request writes its
 * fields into the envelope obtained from the base class and wraps the reply in its own response
 * type. The order reply is the only one unpacked further here, into the order's id, number, name
 * and amount.
 */
#include "HttpKit/Member/KXBuyCardRequests.h"

#include "HttpKit/HttpKitSupport.h"
#include "platform/foundation/Text.h"

KXSendCheckRequest::KXSendCheckRequest() {
    interfaceURL = httpkit::gatewayURL("order/buy_card_online_send_sms.action");
    httpMethod = "POST";
}

fnd::Value* KXSendCheckRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    httpkit::putOrErase(*env, "phoneMob", phone_mob);
    return env;
}

std::shared_ptr<RWBaseResponse> KXSendCheckRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXSendCheckResponse>(dict);
}

KXBuyCardFirstRequest::KXBuyCardFirstRequest() {
    interfaceURL = httpkit::gatewayURL("order/buy_card_online_check_sms_code.action");
    httpMethod = "POST";
}

// The phone is sent as "phoneMob" here, while the order request below sends its own under "phone";
// the two keys are not interchangeable.
fnd::Value* KXBuyCardFirstRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    httpkit::putOrErase(*env, "phoneMob", phone);
    httpkit::putOrErase(*env, "checkCode", phone_code);
    httpkit::putOrErase(*env, "invitationCode", invitationCode);
    return env;
}

std::shared_ptr<RWBaseResponse> KXBuyCardFirstRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXBuyCardFirstStepResponse>(dict);
}

void KXOnlineBuyCardResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // A reply without data keeps what the base class read and leaves the order fields untouched.
    if (!data) return;
    order_id = httpkit::textAt(*data, "orderId");
    order_no = httpkit::textAt(*data, "orderCode");
    order_name = httpkit::textAt(*data, "orderName");
    // The amount is kept as a number and as a text. One parsed as 99.5 gives the text "99.500000",
    // because %f prints six decimals. When strictDecimal gives no number, pay_total is not set
    // either.
    if (auto amount = httpkit::textAt(*data, "orderActualAmount")) {
        payTotalValue = httpkit::strictDecimal(*amount);
        if (payTotalValue) pay_total = fnd::format("%f", *payTotalValue);
    }
}

KXOnlineBuycardReq::KXOnlineBuycardReq() {
    interfaceURL = httpkit::gatewayURL("order/buy_card_online.action");
    httpMethod = "POST";
}

// Converts on setting, so sex already holds the code that getJsonDictionary sends.
void KXOnlineBuycardReq::setSexValue(int value) { sex = httpkit::sexCode(value); }

fnd::Value* KXOnlineBuycardReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    httpkit::putOrErase(*env, "cardPrice", cardPrice);
    httpkit::putOrErase(*env, "productSkuCode", productSkuCode);
    httpkit::putOrErase(*env, "birthday", birthday);
    httpkit::putOrErase(*env, "hasPolicy", hasPolicy);
    httpkit::putOrErase(*env, "idCardNum", idCardNum);
    httpkit::putOrErase(*env, "idCardType", idCardType);
    httpkit::putOrErase(*env, "invitationCode", invitationCode);
    httpkit::putOrErase(*env, "name", name);
    httpkit::putOrErase(*env, "phone", phone);
    httpkit::putOrErase(*env, "policyType", policyType);
    httpkit::putOrErase(*env, "sex", sex);
    return env;
}

std::shared_ptr<RWBaseResponse> KXOnlineBuycardReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXOnlineBuyCardResp>(dict);
}
