/*
 * Fetches a hotel's pictures by hotel id and turns each dictionary in the reply's "data" array
 * into a picture record held by value.
 */
#include "HttpKit/Hotel/KXHotelImageRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

KXHotelPictureInfo KXHotelPictureInfo::initWithDataInfo(const fnd::Value& dict) {
    KXHotelPictureInfo p;
    // A field the dictionary lacks becomes an empty text, so these members need no check for being
    // set.
    auto text = [&](const char* key) { return httpkit::textAt(dict, key).value_or(""); };
    p.hotelImageId = text("hotelImageId");
    p.imageType = text("imageType");
    p.desc = text("description");
    p.bigUrl = text("bigUrl");
    p.midUrl = text("midUrl");
    p.extenedInfo = text("extenedInfo");
    p.address = text("address");
    return p;
}

void KXHotelImageResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    imageList.reset();
    auto data = dict.find("data");
    // A missing, non-array or empty "data" leaves imageList unset.
    if (data == dict.end() || !data->is_array() || data->empty()) return;
    std::vector<KXHotelPictureInfo> list;
    // Elements that are no dictionary carry no picture.
    for (const auto& e : *data)
        if (e.is_object()) list.push_back(KXHotelPictureInfo::initWithDataInfo(e));
    // Set even when every element was skipped: a "data" array holding just one string gives a list
    // that is set but empty, so callers have to check for both cases.
    imageList = std::move(list);
}

KXHotelImageRequest::KXHotelImageRequest() {
    interfaceURL = gatewayProxyURL(kHotelPortalBase(), "api/hotels/hotel_image_list");
    httpMethod = "POST";
}

fnd::Value* KXHotelImageRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (env->is_object()) putIfLength(*env, "hotelId", hotelId);
    return env;
}

std::shared_ptr<RWBaseResponse> KXHotelImageRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXHotelImageResponse>(dict);
}
