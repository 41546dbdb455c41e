#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

namespace fnd {

// Formats and parses dates with the platform's pattern letters:
//   y yy yyyy  year          M MM  month number   MMM MMMM  month name (5月, 五月)
//   d dd  day    D  day of year   H HH  hour 0-23   h hh  hour 1-12   k  1-24   K  0-11
//   m mm  minute   s ss  second   S..  fraction of the second
//   E EE EEE  short weekday (周一)   EEEE  weekday (星期一)   EEEEE  narrow (一)
//   a  上午/下午   G  era   Z ZZZZZ z zzzz  zone offset
// Other ASCII letters are reserved; 'text' is literal ('' is a quote); any
// other character (年, -, :, blanks) stands for itself.
class DateFormatter {
public:
    DateFormatter() = default;
    explicit DateFormatter(std::string format, TimeZone zone = TimeZone::defaultZone())
        : dateFormat(std::move(format)), timeZone(std::move(zone)) {}

    std::string dateFormat;
    TimeZone timeZone = TimeZone::defaultZone();
    // "zh_CN" (the device's) or "en_US" / "en_US_POSIX" for English names.
    std::string locale = "zh_CN";

    std::string stringFromDate(Date d) const;
    // Nothing unless the whole text matches the pattern and names a real
    // moment (2015-02-30 and 25:00 give nothing). Missing fields take
    // 1970-01-01 00:00:00; a two-digit year falls in the century that starts
    // 80 years before now.
    std::optional<Date> dateFromString(std::string_view text) const;

    static std::string format(Date d, std::string_view pattern, const TimeZone& zone = TimeZone::defaultZone());
    static std::optional<Date> parse(std::string_view text, std::string_view pattern,
                                     const TimeZone& zone = TimeZone::defaultZone());

    // Names in the formatter's locale; weekdays start with Sunday.
    std::vector<std::string> weekdaySymbols() const;           // 星期日 ...
    std::vector<std::string> shortWeekdaySymbols() const;      // 周日 ...
    std::vector<std::string> veryShortWeekdaySymbols() const;  // 日 ...
    std::vector<std::string> monthSymbols() const;             // 一月 ...
    std::vector<std::string> shortMonthSymbols() const;        // 1月 ...
    std::string amSymbol() const;
    std::string pmSymbol() const;

private:
    bool english() const;
};

}  // namespace fnd
