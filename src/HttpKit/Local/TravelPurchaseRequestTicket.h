#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Local/TravelSightInfo.h"
#include "platform/foundation/Value.h"

// One line of a ticket purchase; every field is sent as text under its own name.
struct TravelPurchaseRequestTicket {
    std::optional<std::string> ticketName;
    std::optional<std::string> days;
    std::optional<std::string> adultTickets;
    std::optional<std::string> childTickets;
    std::optional<std::string> price;     // regular-price subtotal, yuan
    std::optional<std::string> vtrPrice;  // member money subtotal, yuan
    std::optional<std::string> coupon;    // member cash-coupon subtotal
    std::optional<std::string> tId;

    // The line of `adults` and `children` tickets of a kind; the subtotals are summed exactly
    // and written without trailing zeros ("2", "37.5", "123456.78").
    static std::shared_ptr<TravelPurchaseRequestTicket> lineFor(const TravelSightInfo& ticket, int64_t adults,
                                                                int64_t children);
    // The line as one JSON object; a field without a value is left out.
    fnd::Value dictionary() const;
};
