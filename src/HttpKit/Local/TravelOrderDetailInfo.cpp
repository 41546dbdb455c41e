/*
 * Maps a travel order's detail, together with its ticket lines, from a reply dictionary to a
 * record.
 */
#include "HttpKit/Local/TravelOrderDetailInfo.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<TravelOrderDetailInfo> TravelOrderDetailInfo::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<TravelOrderDetailInfo>();
    local::FieldReader in(dict);
    in.text("useDate", r->useDate);
    in.text("touristName", r->touristName);
    in.text("tId", r->tId);
    in.text("merId", r->merId);
    in.text("saveMoney", r->saveMoney);
    in.text("price", r->price);
    in.text("coupon", r->coupon);
    in.text("orderDate", r->orderDate);
    // The nested lines become TravelTicketInfo records through the same reader, so this read has
    // to come before ok() is asked for the result.
    in.records<TravelTicketInfo>("tickets", r->tickets);
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<TravelOrderDetailInfo>> TravelOrderDetailInfo::listFrom(const fnd::Value* array) {
    return local::mapList<TravelOrderDetailInfo>(array);
}
