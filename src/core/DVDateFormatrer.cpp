/*
 * Turns dates into texts and back, and answers calendar questions such as the weekday or whether
 * two dates share a day. stringFromDateFormat and dateFromStringFormat set the pattern before each
 * use, because the one shared formatter keeps whatever the last caller left in it. The text
 * functions with a fixed pattern go through these two, while formateDateWithString uses a
 * formatter of its own and the calendar functions ask the current calendar.
 */
#include "core/DVDateFormatrer.h"

#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Text.h"

fnd::DateFormatter& DVDateFormatrer::dateformatter() {
    static fnd::DateFormatter formatter;
    // Set on every call, since the static formatter outlives a change of the device's zone.
    formatter.timeZone = fnd::TimeZone::defaultZone();
    return formatter;
}

std::string DVDateFormatrer::stringFromDateFormat(fnd::Date date, std::string_view format) {
    fnd::DateFormatter& f = dateformatter();
    f.dateFormat = std::string(format);
    return f.stringFromDate(date);
}

std::optional<fnd::Date> DVDateFormatrer::dateFromStringFormat(const std::optional<std::string>& text,
                                                               std::string_view format) {
    if (!text) return std::nullopt;
    fnd::DateFormatter& f = dateformatter();
    f.dateFormat = std::string(format);
    return f.dateFromString(*text);
}

std::optional<std::string> DVDateFormatrer::treatDateStringFromDateFormat(const std::optional<std::string>& text,
                                                                          std::string_view format) {
    auto date = dateFromStringFormat(text, format);
    if (!date) return std::nullopt;
    fnd::Date now = fnd::Date::now();
    // By calendar day, so a date of late yesterday is never "today".
    int64_t days = fnd::Calendar::current().calendarDaysFromTo(*date, now);
    // A date on a later day gives a negative count and reads as today as well.
    if (days <= 0) return std::string("今天");
    if (days == 1) return std::string("昨天");
    // This limit is elapsed time, 365 × 86400 = 31536000 seconds, not a calendar year, so a date
    // of last December can still be shown without its year.
    if (now.timeIntervalSince(*date) <= 365.0 * 86400.0) return stringFromDateFormat(*date, "M.dd");
    return stringFromDateFormat(*date, "M.dd/yyyy");
}

std::string DVDateFormatrer::weekChinese(int weekday) {
    static const char* const names[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    // Guards the table: 1 reads index 0 and 7 reads index 6; any other number would read outside
    // it.
    if (weekday < 1 || weekday > 7) return "未知";
    return names[weekday - 1];
}

std::string DVDateFormatrer::timeMsStringSince1970() { return std::to_string(timeMsSince1970()); }

uint64_t DVDateFormatrer::timeMsSince1970() {
    int64_t ms = fnd::Date::now().milliseconds();
    // A clock before 1970 gives 0, since a negative count would wrap to a huge unsigned number.
    return ms < 0 ? 0 : static_cast<uint64_t>(ms);
}

std::optional<fnd::Date> dateFromString(const std::optional<std::string>& text) {
    return DVDateFormatrer::dateFromStringFormat(text, "yyyy-MM-dd");
}

std::optional<fnd::Date> dateFromStringWithFormate(const std::optional<std::string>& text, std::string_view format) {
    return DVDateFormatrer::dateFromStringFormat(text, format);
}

std::string nowDataToString() { return DVDateFormatrer::stringFromDateFormat(fnd::Date::now(), "yyyy-MM-dd HH:mm:ss"); }

std::optional<fnd::Date> formateDateWithString(std::string_view text) {
    size_t space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    std::string_view time = text.substr(space + 1);
    size_t colons = 0;
    // Only the part after the first space is counted: "09:30:15" has two colons and gets the
    // pattern with seconds, "09:30" has one and gets the shorter pattern.
    for (char c : time) colons += c == ':';
    fnd::DateFormatter f(colons == 2 ? "yyyy-MM-dd HH:mm:ss" : "yyyy-MM-dd HH:mm");
    return f.dateFromString(text);
}

std::string timeDescription(fnd::Date date) { return DVDateFormatrer::stringFromDateFormat(date, "yyyy-MM-dd"); }
std::string localDescription(fnd::Date date) { return DVDateFormatrer::stringFromDateFormat(date, "MM月dd日"); }
std::string hoursDescription(fnd::Date date) { return DVDateFormatrer::stringFromDateFormat(date, "MM-dd HH:mm:ss"); }
std::string timeDescriptionFull(fnd::Date date) {
    return DVDateFormatrer::stringFromDateFormat(date, "yyyy-MM-dd HH:mm:ss");
}
std::string formatDateToAvatar(fnd::Date date) { return DVDateFormatrer::stringFromDateFormat(date, "MM-dd HH:mm"); }
std::string toStringWithFormat(fnd::Date date, std::string_view format) {
    return DVDateFormatrer::stringFromDateFormat(date, format);
}

std::optional<std::vector<std::string>> timeFullSection(fnd::Date date) {
    std::string text = DVDateFormatrer::stringFromDateFormat(date, "yyyy:MM:dd:HH:mm:ss");
    if (text.empty()) return std::nullopt;
    std::vector<std::string> parts;
    size_t start = 0;
    // Running one step past the last character adds the final part, which no colon follows;
    // "2024:05:01:09:30:00" gives six parts with their leading zeros.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ':') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

std::string formatDateToViewShow(fnd::Date date) {
    const fnd::Calendar cal = fnd::Calendar::current();
    // One reading of the clock serves all the tests below, so they agree even if midnight passes
    // meanwhile.
    const fnd::Date now = fnd::Date::now();
    const fnd::DateComponents n = cal.components(now);
    const fnd::DateComponents d = cal.components(date);
    // Tested first, so on 1 January a date of 31 December gets the short year form rather than the
    // yesterday text.
    if (d.year < n.year) return DVDateFormatrer::stringFromDateFormat(date, "yy-MM-dd");
    // Calendar days, so yesterday reads right across a month's end too.
    const int64_t days = cal.calendarDaysFromTo(date, now);
    if (days == 1) return "昨天 " + DVDateFormatrer::stringFromDateFormat(date, "HH:mm");
    // Days further back in this year, and any later day, show month, day and time.
    if (days != 0) return DVDateFormatrer::stringFromDateFormat(date, "MM-dd HH:mm");
    const std::string today = "今天 " + DVDateFormatrer::stringFromDateFormat(date, "HH:mm");
    if (n.hour > d.hour) return today;  // an earlier hour, however few minutes ago
    // The same hour, or a later one (a date ahead of the clock), by the minutes; a date ahead of
    // the clock is never "minutes ago".
    long minutes = static_cast<long>(n.minute) - static_cast<long>(d.minute);
    if (minutes <= 4) return "刚刚";
    // At 10:20 a date of 10:17 is 3 minutes old and has already returned as just now, while 10:15
    // gives "5分钟前"; at 10:40 a date of 10:05 is 35 minutes old and gets the clock time.
    if (minutes <= 30 && n.hour == d.hour) return fnd::format("%ld分钟前", minutes);
    return today;
}

int getWeekday(fnd::Date date) { return fnd::Calendar::current().components(date).weekday; }
int getYears(fnd::Date date) { return fnd::Calendar::current().components(date).year; }
int getMonth(fnd::Date date) { return fnd::Calendar::current().components(date).month; }
int getDay(fnd::Date date) { return fnd::Calendar::current().components(date).day; }

int64_t getIntervalOtherDate(fnd::Date date, fnd::Date other) {
    return fnd::Calendar::current().daysFromTo(date, other);
}

bool isSameDay(fnd::Date date, fnd::Date other) { return fnd::Calendar::current().isSameDay(date, other); }

bool isThisYear(fnd::Date date) { return getYears(date) == getYears(fnd::Date::now()); }

bool isThisMonth(fnd::Date date) {
    auto cal = fnd::Calendar::current();
    auto a = cal.components(date);
    auto b = cal.components(fnd::Date::now());
    // The year has to match too, or the same month of another year would pass.
    return a.year == b.year && a.month == b.month;
}
