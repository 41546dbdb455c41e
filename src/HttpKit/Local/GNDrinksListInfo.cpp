/*
 * Reads one drink of a hall, turning its prices into Money so that they can be calculated with
 * exactly.
 */
#include "HttpKit/Local/GNDrinksListInfo.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<GNDrinksListInfo> GNDrinksListInfo::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<GNDrinksListInfo>();
    local::FieldReader in(dict);
    in.integer("MerId", r->MerId);
    in.text("Name", r->Name);
    // The three prices are optional: a missing one stays empty and is not a price of zero.
    in.money("SalePrice", r->SalePrice);
    in.money("Rmb", r->Rmb);
    in.money("TeBi", r->TeBi);
    in.text("Gid", r->Gid);
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<GNDrinksListInfo>> GNDrinksListInfo::listFrom(const fnd::Value* array) {
    return local::mapList<GNDrinksListInfo>(array);
}
