#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Local/TravelSightInfo.h"
#include "platform/foundation/Value.h"

// A sight's ticket list (the ticket list's "data"). Filled by name from a reply dictionary; numbers arrive as text.
struct TravelTicketsListModel {
    std::optional<std::string> merId;
    std::optional<std::string> merchantLogo;
    std::optional<std::string> serverDate;  // the first day a ticket can be used, yyyy-MM-dd
    std::optional<std::string> touristName;
    std::vector<std::shared_ptr<TravelSightInfo>> tickets;

    // Nothing when the dictionary is none or a field holds a kind it cannot take.
    static std::shared_ptr<TravelTicketsListModel> fromDictionary(const fnd::Value& dict);
    // One record per element that reads, in order.
    static std::vector<std::shared_ptr<TravelTicketsListModel>> listFrom(const fnd::Value* array);
};
