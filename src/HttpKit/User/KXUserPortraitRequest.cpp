/*
 * Uploads a picture with the member id and reads the stored picture's address from the first
 * element of the reply's data array.
 */
#include "HttpKit/User/KXUserPortraitRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXUserPortraitResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    auto it = dict.find("data");
    // The tests run from left to right, so the first element is looked at only once the array is
    // known to hold one.
    if (it == dict.end() || !it->is_array() || it->empty() || !(*it)[0].is_object()) return;
    const fnd::Value& first = (*it)[0];
    std::string joined =
        httpkit::textAt(first, "imageUrl").value_or("") + httpkit::textAt(first, "imageFileType").value_or("");
    // Either part may be missing: "a/b" and ".jpg" give "a/b.jpg", and "a/b" alone stays "a/b".
    // When both are empty, imgURL is left as it was.
    if (!joined.empty()) imgURL = joined;
}

KXUserPortraitRequest::KXUserPortraitRequest() {
    httpkit::postToGateway(*this, "file/userImageUpload.action");
    postType = 1;
}

fnd::Value* KXUserPortraitRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    (*env)["userId"] = user_id.value_or("");
    // With no picture, or when encoding gives nothing, userHead is not written and the rest of the
    // envelope is still returned.
    if (portrait) {
        // The picture goes at the size the picker cropped it to, as JPEG at quality 0.6.
        if (auto jpeg = portrait->encodeJPEG(0.6))
            (*env)["userHead"] = fnd::Value::binary(std::vector<std::uint8_t>(jpeg->begin(), jpeg->end()));
    }
    return env;
}

std::shared_ptr<RWBaseResponse> KXUserPortraitRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXUserPortraitResponse>(dict);
}
