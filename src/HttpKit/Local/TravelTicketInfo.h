#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// One ticket line of a travel order. Filled by name from a reply dictionary; numbers arrive as text.
struct TravelTicketInfo {
    std::optional<std::string> adultTickets;
    std::optional<std::string> childTickets;
    std::optional<std::string> days;
    std::optional<std::string> ticketName;
    std::optional<std::string> coupon;
    std::optional<std::string> price;
    std::optional<std::string> tId;

    // Nothing when the dictionary is none or a field holds a kind it cannot take.
    static std::shared_ptr<TravelTicketInfo> fromDictionary(const fnd::Value& dict);
    // One record per element that reads, in order.
    static std::vector<std::shared_ptr<TravelTicketInfo>> listFrom(const fnd::Value* array);
};
