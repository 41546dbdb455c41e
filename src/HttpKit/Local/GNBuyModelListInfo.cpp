/*
 * Reads one drinks line, with the quantity as a number and the two prices as optional text.
 */
#include "HttpKit/Local/GNBuyModelListInfo.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<GNBuyModelListInfo> GNBuyModelListInfo::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<GNBuyModelListInfo>();
    local::FieldReader in(dict);
    in.text("GoodsName", r->GoodsName);
    // A missing or null key leaves 0, so an absent quantity looks the same as a zero one.
    in.integer("Num", r->Num);
    in.text("PayAmount", r->PayAmount);
    in.text("Coupon", r->Coupon);
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<GNBuyModelListInfo>> GNBuyModelListInfo::listFrom(const fnd::Value* array) {
    return local::mapList<GNBuyModelListInfo>(array);
}
