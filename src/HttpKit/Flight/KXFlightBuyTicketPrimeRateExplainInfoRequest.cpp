/*
 * Fetches a piece of copy from the mall portal by key and keeps its "air_tips" text.
 */
#include "HttpKit/Flight/KXFlightBuyTicketPrimeRateExplainInfoRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXFlightBuyTicketPrimeRateExplainInfoResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // Only "air_tips" is read, whatever copywriting_key was asked for. An object without that text
    // sets air_tips to nothing, while a reply without a "data" object leaves the member as it was.
    if (data && data->is_object()) air_tips = httpkit::textAt(*data, "air_tips");
}

KXFlightBuyTicketPrimeRateExplainInfoRequest::KXFlightBuyTicketPrimeRateExplainInfoRequest() {
    interfaceURL = kMallPortalBase() + "/api/default/get_copywriting";
    httpMethod = "POST";
}

fnd::Value* KXFlightBuyTicketPrimeRateExplainInfoRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfSet(*env, "copywriting_key", copywriting_key);
    return env;
}

std::shared_ptr<RWBaseResponse> KXFlightBuyTicketPrimeRateExplainInfoRequest::getResponseWithInfo(
    const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlightBuyTicketPrimeRateExplainInfoResponse>(dict);
}
