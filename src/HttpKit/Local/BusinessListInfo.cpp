/*
 * Turns reply dictionaries into merchant list entries, each kept only if the reader accepts all
 * its fields.
 */
#include "HttpKit/Local/BusinessListInfo.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<BusinessListInfo> BusinessListInfo::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<BusinessListInfo>();
    local::FieldReader in(dict);
    in.text("Address", r->Address);
    in.text("Category", r->Category);
    in.text("Logo", r->Logo);
    in.text("MerchantsName", r->MerchantsName);
    in.text("MerId", r->MerId);
    in.text("Strategy", r->Strategy);
    // Distance and the coordinates are plain doubles that start at 0, so they cannot mark a value
    // as absent the way the optional texts do.
    in.decimal("Distance", r->Distance);
    in.text("AddressDetail", r->AddressDetail);
    in.decimal("Latitude", r->Latitude);
    in.decimal("Longitude", r->Longitude);
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<BusinessListInfo>> BusinessListInfo::listFrom(const fnd::Value* array) {
    return local::mapList<BusinessListInfo>(array);
}
