/*
 * Reads a discount's fields as optional text without converting the amounts, so a caller that
 * wants to calculate must parse them first.
 */
#include "HttpKit/Local/DiscountInfo.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<DiscountInfo> DiscountInfo::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<DiscountInfo>();
    local::FieldReader in(dict);
    in.text("GoodsName", r->GoodsName);
    in.text("Num", r->Num);
    in.text("PayAmount", r->PayAmount);
    in.text("Coupon", r->Coupon);
    in.text("DrinkAmount", r->DrinkAmount);
    in.text("DrinkCoupon", r->DrinkCoupon);
    // A single refused field discards the record, so callers never get a half-read one.
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<DiscountInfo>> DiscountInfo::listFrom(const fnd::Value* array) {
    return local::mapList<DiscountInfo>(array);
}
