/*
 * Reads the flower service's delivery areas and joins a receiver's address into one text. One
 * request asks for the provinces and the other for the areas under ParentID; both responses hand
 * the whole reply to flowerAreasOf, so their lists are parsed by the same rules.
 */
#include "HttpKit/Flower/KXFlowerCityInfo.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXFlowerCityInfo::initWithDataInfo(const fnd::Value& info) {
    if (!info.is_object()) return;
    adressid = httpkit::textAt(info, "id");
    name = httpkit::textAt(info, "name");
    parent_id = httpkit::textAt(info, "parent_id");
    updated = httpkit::textAt(info, "updated");
}

const std::string& KXFlowerAddressInfo::fullAddress() {
    // Empty means not worked out yet. Once filled, the text ignores later changes to the areas or
    // the street until setFullAddress is given an empty text or a new one.
    if (fullAddress_.empty()) {
        std::string text;
        // Parts are joined from largest to smallest without a separator, skipping a missing area
        // or name: "A", no city, "C" and the street "D1" give "ACD1".
        for (const auto& part : {province, city, area})
            if (part && part->name) text += *part->name;
        text += detaillInfo.value_or("");
        fullAddress_ = text;
    }
    return fullAddress_;
}

std::vector<std::shared_ptr<KXFlowerCityInfo>> flowerAreasOf(const fnd::Value& reply) {
    std::vector<std::shared_ptr<KXFlowerCityInfo>> list;
    const fnd::Value* data = httpkit::dataArray(reply);
    if (!data || !data->is_array()) return list;
    for (const auto& e : *data) {
        // Entries that aren't objects are dropped, so the list can be shorter than "data" and its
        // indexes can differ.
        if (!e.is_object()) continue;
        auto area = KXFlowerCityInfo::create();
        area->initWithDataInfo(e);
        list.push_back(area);
    }
    return list;
}

void KXFlowerGetProAdressResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    ProList = flowerAreasOf(dict);
}

KXFlowerGetProAdressResquest::KXFlowerGetProAdressResquest() {
    interfaceURL = gatewayProxyURL(kFlowerPortalBase(), "api/products/AreaCagegory");
    httpMethod = "POST";
}

std::shared_ptr<RWBaseResponse> KXFlowerGetProAdressResquest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlowerGetProAdressResponse>(dict);
}

void KXFlowerGetAreaResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    AreaList = flowerAreasOf(dict);
}

KXFlowerGetAreaResquest::KXFlowerGetAreaResquest() {
    interfaceURL = gatewayProxyURL(kFlowerPortalBase(), "api/products/AreaSubCategory");
    httpMethod = "POST";
}

fnd::Value* KXFlowerGetAreaResquest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "ParentID", ParentID);
    return env;
}

std::shared_ptr<RWBaseResponse> KXFlowerGetAreaResquest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlowerGetAreaResponse>(dict);
}
