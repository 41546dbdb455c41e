/*
 * Turns parsed values into trees of categories and places. Both fromDictionary methods read their
 * fields through a FieldReader and ask once at the end whether the reading went well, while
 * records() fills the child lists.
 */
#include "local/merchant/MerchantFilterInfo.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<categoryInfo> categoryInfo::fromDictionary(const fnd::Value& dict) {
    // A value that is not an object yields null before a reader is made.
    if (!dict.is_object()) return nullptr;
    auto r = std::make_shared<categoryInfo>();
    local::FieldReader in(dict);
    in.integer("CaId", r->CaId);
    in.integer("ParentId", r->ParentId);
    in.text("Name", r->Name);
    in.integer("MerchantCount", r->MerchantCount);
    in.integer("Sort", r->Sort);
    in.integer("Level", r->Level);
    in.text("CreatedOn", r->CreatedOn);
    in.records("SubCategorys", r->SubCategorys);
    // A record is returned whole or not at all: if the reader reports a failure, the fields
    // already filled are dropped with it.
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<categoryInfo>> categoryInfo::listFrom(const fnd::Value* array) {
    return local::mapList<categoryInfo>(array);
}

std::shared_ptr<cityInfo> cityInfo::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto r = std::make_shared<cityInfo>();
    local::FieldReader in(dict);
    in.integer("OrzId", r->OrzId);
    in.integer("ParentId", r->ParentId);
    in.text("Name", r->Name);
    in.integer("Sort", r->Sort);
    in.integer("Level", r->Level);
    in.records("SubAdress", r->SubAdress);
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<cityInfo>> cityInfo::listFrom(const fnd::Value* array) {
    return local::mapList<cityInfo>(array);
}
