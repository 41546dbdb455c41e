/*
 * Requests one hotel for a given stay and turns the reply's "data" into a hotel detail object.
 */
#include "HttpKit/Hotel/KXHotelDetailReuqest.h"

#include "HttpKit/HttpKitSupport.h"

void KXHotelDetailResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Cleared first, so a reply without a dictionary in "data" does not leave the previous hotel
    // in place.
    hotelDetail.reset();
    if (auto d = dict.find("data"); d != dict.end() && d->is_object())
        hotelDetail = KXHotelInfoDetail::initWithDataInfo(*d);
}

KXHotelDetailReuqest::KXHotelDetailReuqest() {
    interfaceURL = httpkit::gatewayURL("product/getProductInfo.action");
    httpMethod = "POST";
    businessType = "03";
}

fnd::Value* KXHotelDetailReuqest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env->is_object()) return env;
    putIfLength(*env, "productId", productId);
    // The stay gets an object of its own because it is written out as text below. Both dates are
    // put in even when empty, unlike productId, which goes through putIfLength.
    fnd::Value stay = fnd::Value::object();
    stay["startDate"] = startDate;
    stay["endDate"] = endDate;
    (*env)["expandedRequest"] = fnd::json::write(stay);
    return env;
}

std::shared_ptr<RWBaseResponse> KXHotelDetailReuqest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXHotelDetailResponse>(dict);
}
