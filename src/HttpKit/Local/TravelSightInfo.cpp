/*
 * Maps the ticket kinds of a sight from a reply to records. Prices and coupons stay text here;
 * TravelPurchaseRequestTicket::lineFor turns them into Money when it prices a line.
 */
#include "HttpKit/Local/TravelSightInfo.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<TravelSightInfo> TravelSightInfo::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<TravelSightInfo>();
    local::FieldReader in(dict);
    in.text("sId", r->sId);
    in.text("tId", r->tId);
    in.text("ticketName", r->ticketName);
    in.text("days", r->days);
    in.text("adultPrice", r->adultPrice);
    in.text("childPrice", r->childPrice);
    in.text("vtrAdultPrice", r->vtrAdultPrice);
    in.text("vtrAdultCoupon", r->vtrAdultCoupon);
    in.text("vtrChildPrice", r->vtrChildPrice);
    in.text("vtrChildCoupon", r->vtrChildCoupon);
    // Asked after the last read, so one unusable field drops the whole kind.
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<TravelSightInfo>> TravelSightInfo::listFrom(const fnd::Value* array) {
    return local::mapList<TravelSightInfo>(array);
}
