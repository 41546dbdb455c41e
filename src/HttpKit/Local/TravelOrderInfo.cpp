/*
 * Maps the rows of a member's travel order list to records. One reader takes the fields by name,
 * and its verdict after the last read decides whether the record is kept.
 */
#include "HttpKit/Local/TravelOrderInfo.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<TravelOrderInfo> TravelOrderInfo::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<TravelOrderInfo>();
    local::FieldReader in(dict);
    in.text("useDate", r->useDate);
    in.text("merchantLogo", r->merchantLogo);
    in.text("tId", r->tId);
    in.text("touristName", r->touristName);
    in.text("merId", r->merId);
    in.text("ticketName", r->ticketName);
    in.text("saveMoney", r->saveMoney);
    in.text("price", r->price);
    in.text("coupon", r->coupon);
    in.text("isComment", r->isComment);
    in.text("orderDate", r->orderDate);
    in.text("payWay", r->payWay);
    // A failed read gives up the whole record, so callers must test the pointer before use.
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<TravelOrderInfo>> TravelOrderInfo::listFrom(const fnd::Value* array) {
    return local::mapList<TravelOrderInfo>(array);
}
