/*
 * Places the online card order and reads back the order to pay. The request posts the buyer and
 * policy fields to the gateway; the response takes ids, name and amount from "data", holding the
 * amount as text, double and Money.
 */
#include "HttpKit/Member/KXOnlineBuycardReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "platform/foundation/Text.h"

void KXOnlineBuyCardResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data) return;
    order_id = httpkit::textAt(*data, "orderId");
    order_no = httpkit::textAt(*data, "orderCode");
    order_name = httpkit::textAt(*data, "orderName");
    if (auto amount = httpkit::textAt(*data, "orderActualAmount")) {
        // The display text is derived from the double, not copied from the reply: "%f" gives six
        // decimals, so "100" becomes "100.000000".
        payTotalValue = httpkit::strictDecimal(*amount);
        if (payTotalValue) pay_total = fnd::format("%f", *payTotalValue);
        payTotalMoney = Money::parse(*amount);
        // The exact parse of the original text wins; the double is converted only when that parse
        // fails but the number was still readable.
        if (!payTotalMoney && payTotalValue) payTotalMoney = Money::fromYuan(*payTotalValue);
    }
}

KXOnlineBuycardReq::KXOnlineBuycardReq() { httpkit::postToGateway(*this, "order/buy_card_online.action"); }

// Goes through the shared sex code helper, so the stored text is the helper's result and not the
// digit passed in.
void KXOnlineBuycardReq::setSexValue(int value) { sex = httpkit::sexCode(value); }

fnd::Value* KXOnlineBuycardReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "cardPrice", cardPrice);
    putIfLength(*env, "productSkuCode", productSkuCode);
    putIfLength(*env, "birthday", birthday);
    putIfLength(*env, "hasPolicy", hasPolicy);
    putIfLength(*env, "idCardNum", idCardNum);
    putIfLength(*env, "idCardType", idCardType);
    putIfLength(*env, "invitationCode", invitationCode);
    putIfLength(*env, "name", name);
    putIfLength(*env, "phone", phone);
    putIfLength(*env, "policyType", policyType);
    putIfLength(*env, "sex", sex);
    return env;
}

std::shared_ptr<RWBaseResponse> KXOnlineBuycardReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXOnlineBuyCardResp>(dict);
}
