/*
 * Sends the phone, SMS code and invitation code of the first card-purchase step to the gateway.
 */
#include "HttpKit/Member/KXBuyCardFirstRequest.h"

#include "HttpKit/HttpKitSupport.h"

KXBuyCardFirstRequest::KXBuyCardFirstRequest() {
    httpkit::postToGateway(*this, "order/buy_card_online_check_sms_code.action");
}

// Adds to the envelope the base class returns and hands back the same pointer, so the fields sit
// at its top level.
fnd::Value* KXBuyCardFirstRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "phoneMob", phone);
    putIfLength(*env, "checkCode", phone_code);
    putIfLength(*env, "invitationCode", invitationCode);
    return env;
}

std::shared_ptr<RWBaseResponse> KXBuyCardFirstRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXBuyCardFirstStepResponse>(dict);
}
