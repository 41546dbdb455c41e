/*
 * Requests the SMS code for a card purchase. The body adds the phone number to the base envelope,
 * and the reply carries nothing beyond the base fields.
 */
#include "HttpKit/Member/KXSendCheckRequest.h"

#include "HttpKit/HttpKitSupport.h"

KXSendCheckRequest::KXSendCheckRequest() { httpkit::postToGateway(*this, "order/buy_card_online_send_sms.action"); }

fnd::Value* KXSendCheckRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // The member is phone_mob, but the key on the wire is "phoneMob".
    putIfLength(*env, "phoneMob", phone_mob);
    return env;
}

std::shared_ptr<RWBaseResponse> KXSendCheckRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXSendCheckResponse>(dict);
}
