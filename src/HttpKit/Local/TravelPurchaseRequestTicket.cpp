/*
 * Prices one line of a ticket purchase and writes it as JSON. lineFor copies the kind's texts and
 * works out three subtotals; dictionary then emits the fields that hold a value.
 */
#include "HttpKit/Local/TravelPurchaseRequestTicket.h"

#include "core/Money.h"

std::shared_ptr<TravelPurchaseRequestTicket> TravelPurchaseRequestTicket::lineFor(const TravelSightInfo& ticket,
                                                                                  int64_t adults, int64_t children) {
    auto line = std::make_shared<TravelPurchaseRequestTicket>();
    // Shared by the three subtotals, which differ only in the unit prices passed in: 2 adults at
    // "12.5" and 1 child at "6" give 25 + 6, written "31".
    auto subtotal = [&](const std::optional<std::string>& adult, const std::optional<std::string>& child) {
        return (Money::leading(adult) * adults + Money::leading(child) * children).plainText();
    };
    line->ticketName = ticket.ticketName;
    line->days = ticket.days;
    // A count of 0 is written as "0", so its key still appears in the JSON.
    line->adultTickets = std::to_string(adults);
    line->childTickets = std::to_string(children);
    line->price = subtotal(ticket.adultPrice, ticket.childPrice);
    line->vtrPrice = subtotal(ticket.vtrAdultPrice, ticket.vtrChildPrice);
    line->coupon = subtotal(ticket.vtrAdultCoupon, ticket.vtrChildCoupon);
    line->tId = ticket.tId;
    return line;
}

fnd::Value TravelPurchaseRequestTicket::dictionary() const {
    fnd::Value d = fnd::Value::object();
    auto put = [&d](const char* key, const std::optional<std::string>& v) {
        // An empty text counts as a value and is sent.
        if (v) d[key] = *v;
    };
    put("ticketName", ticketName);
    put("days", days);
    put("adultTickets", adultTickets);
    put("childTickets", childTickets);
    put("price", price);
    put("vtrPrice", vtrPrice);
    put("coupon", coupon);
    put("tId", tId);
    return d;
}
