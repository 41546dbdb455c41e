#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Date.h"

// Stay dates travel between the hotel screens as "yyyy-MM-dd" texts in the device's time zone.
namespace staydates {

// Whole days from one date to another (midnights in the device's time zone).
int64_t nightsBetween(fnd::Date from, fnd::Date to);
// "周一" ... for a date.
std::string weekName(fnd::Date date);
// "MM月dd日" of a "yyyy-MM-dd" text, as the search row shows it; other texts unchanged.
std::string getDateDisplay(const std::string& text);

}  // namespace staydates
