/*
 * Sends the product detail request under the flower business type and maps the reply's "data" to a
 * flower; flowerDetailInfo stays null when "data" is no object or doesn't map.
 */
#include "HttpKit/Flower/KXFlowerDetailRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXFlowerDetailResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    flowerDetailInfo.reset();
    if (auto d = dict.find("data"); d != dict.end() && d->is_object())
        flowerDetailInfo = KXFlowerDetailInfo::initWithDictionary(*d);
}

KXFlowerDetailRequest::KXFlowerDetailRequest() { businessType = kBusinessTypeFlower; }

std::shared_ptr<RWBaseResponse> KXFlowerDetailRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlowerDetailResponse>(dict);
}
