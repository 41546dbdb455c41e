/*
 * Turns a city list reply into CitySelectInfo records, reading each entry's fields by key through
 * one FieldReader.
 */
#include "local/merchant/CitySelectInfo.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<CitySelectInfo> CitySelectInfo::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto r = std::make_shared<CitySelectInfo>();
    local::FieldReader in(dict);
    in.integer("OrzId", r->OrzId);
    in.integer("ParentId", r->ParentId);
    in.integer("Level", r->Level);
    in.integer("Sort", r->Sort);
    in.text("Name", r->Name);
    in.rawList("SubAdress", r->SubAdress);
    // The reader is asked once, after all six reads, so a record it rejects comes back null, never
    // half filled.
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<CitySelectInfo>> CitySelectInfo::listFrom(const fnd::Value* array) {
    return local::mapList<CitySelectInfo>(array);
}
