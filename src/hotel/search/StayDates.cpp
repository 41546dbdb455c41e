/*
 * Counts nights between dates and turns dates into the texts shown on hotel screens.
 */
#include "hotel/search/StayDates.h"

#include <cmath>
#include <vector>

#include "core/DVDateFormatrer.h"
#include "platform/foundation/Calendar.h"

namespace staydates {

int64_t nightsBetween(fnd::Date from, fnd::Date to) {
    auto cal = fnd::Calendar::current();
    double seconds = cal.startOfDay(to).timeIntervalSince(cal.startOfDay(from));
    // Rounding absorbs clock changes: a 23-hour day is 82800 / 86400 = 0.958, which becomes 1 and
    // not 0. The result is negative when the second date is earlier.
    return static_cast<int64_t>(std::llround(seconds / 86400.0));
}

std::string weekName(fnd::Date date) { return DVDateFormatrer::weekChinese(getWeekday(date)); }

std::string getDateDisplay(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t dash = text.find('-', start);
        parts.push_back(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    // "2024-05-01" splits into three parts and gives "05月01日"; "2024-05" has two and is returned
    // unchanged.
    if (parts.size() != 3) return text;
    return parts[1] + "月" + parts[2] + "日";
}

}  // namespace staydates
