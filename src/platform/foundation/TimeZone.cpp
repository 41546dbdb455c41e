/*
 * Turns zone names into fixed offsets in seconds and holds a process-wide default zone. A name is
 * compared with the known lists first and only then read as GMT or UTC with a signed offset. The
 * result keeps the caller's spelling, so "GMT+8" and "GMT+08:00" share an offset yet compare
 * unequal. The default is handed out by reference to one unlocked slot, so setting or resetting it
 * shows through references taken earlier.
 */
#include "platform/foundation/TimeZone.h"

#include <cctype>

namespace fnd {

TimeZone TimeZone::utc() { return TimeZone("UTC", 0); }

TimeZone TimeZone::shanghai() { return TimeZone("Asia/Shanghai", 8 * 3600); }

namespace {

// Built on first use, so it does not depend on the order in which static objects start.
TimeZone& timeZoneDefaultSlot() {
    static TimeZone zone = TimeZone::shanghai();
    return zone;
}

// "+8", "-05:30", "+0800"; nothing when malformed or beyond 18 hours.
std::optional<int> timeZoneParseOffset(std::string_view s) {
    // The sign is required, so "GMT8" is no zone.
    if (s.empty() || (s[0] != '+' && s[0] != '-')) return std::nullopt;
    int sign = s[0] == '-' ? -1 : 1;
    s.remove_prefix(1);
    size_t colon = s.find(':');
    int hours = 0, minutes = 0;
    auto allDigits = [](std::string_view d) {
        if (d.empty()) return false;
        for (char c : d)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        return true;
    };
    if (colon != std::string_view::npos) {
        std::string_view h = s.substr(0, colon), m = s.substr(colon + 1);
        // With at most two checked digits in each part, stoi can neither throw nor overflow.
        if (!allDigits(h) || h.size() > 2 || !allDigits(m) || m.size() != 2) return std::nullopt;
        hours = std::stoi(std::string(h));
        minutes = std::stoi(std::string(m));
    } else {
        // One or two digits are hours and four are hours and minutes; three could be split either
        // way and are refused.
        if (!allDigits(s) || s.size() > 4 || s.size() == 3) return std::nullopt;
        if (s.size() == 4) {
            hours = std::stoi(std::string(s.substr(0, 2)));
            minutes = std::stoi(std::string(s.substr(2)));
        } else {
            hours = std::stoi(std::string(s));
        }
    }
    if (hours > 18 || minutes > 59) return std::nullopt;
    // The sign covers the minutes too: "-05:30" gives -(18000 + 1800) = -19800.
    return sign * (hours * 3600 + minutes * 60);
}

}  // namespace

std::optional<TimeZone> TimeZone::named(std::string_view name) {
    if (name == "UTC" || name == "GMT" || name == "Etc/UTC" || name == "Etc/GMT") return TimeZone(std::string(name), 0);
    static const char* const chinaZones[] = {"Asia/Shanghai",  "Asia/Chongqing", "Asia/Harbin", "Asia/Urumqi",
                                             "Asia/Hong_Kong", "Asia/Macau",     "Asia/Taipei", "PRC"};
    for (const char* z : chinaZones)
        if (name == z) return TimeZone(std::string(name), 8 * 3600);
    for (std::string_view prefix : {std::string_view("GMT"), std::string_view("UTC")}) {
        if (name.substr(0, 3) == prefix && name.size() > 3) {
            if (auto off = timeZoneParseOffset(name.substr(3))) return TimeZone(std::string(name), *off);
        }
    }
    return std::nullopt;
}

const TimeZone& TimeZone::defaultZone() { return timeZoneDefaultSlot(); }

void TimeZone::setDefaultZone(const TimeZone& zone) { timeZoneDefaultSlot() = zone; }

void TimeZone::resetDefaultZone() { timeZoneDefaultSlot() = shanghai(); }

}  // namespace fnd
