/*
 * Maps the ticket lines of a travel order to records, which TravelOrderDetailInfo collects from
 * its "tickets".
 */
#include "HttpKit/Local/TravelTicketInfo.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<TravelTicketInfo> TravelTicketInfo::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<TravelTicketInfo>();
    local::FieldReader in(dict);
    in.text("adultTickets", r->adultTickets);
    in.text("childTickets", r->childTickets);
    in.text("days", r->days);
    in.text("ticketName", r->ticketName);
    in.text("coupon", r->coupon);
    in.text("price", r->price);
    in.text("tId", r->tId);
    // The verdict covers only the reads made before it, so a new field belongs above this line.
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<TravelTicketInfo>> TravelTicketInfo::listFrom(const fnd::Value* array) {
    return local::mapList<TravelTicketInfo>(array);
}
