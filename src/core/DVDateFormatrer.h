#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"

// The one shared date formatter of the app and the Chinese weekday names.
// Main thread only. "Now" is the run loop's clock, the zone the device's.
class DVDateFormatrer {
public:
    // The shared formatter, its zone reset to the device's zone.
    static fnd::DateFormatter& dateformatter();
    static std::string stringFromDateFormat(fnd::Date date, std::string_view format);
    // Nothing for a missing text or one that does not match the pattern.
    static std::optional<fnd::Date> dateFromStringFormat(const std::optional<std::string>& text,
                                                         std::string_view format);
    // "今天", "昨天" by calendar day; "M.dd" within a year; "M.dd/yyyy" before.
    static std::optional<std::string> treatDateStringFromDateFormat(const std::optional<std::string>& text,
                                                                    std::string_view format);
    // "周日" for 1 .. "周六" for 7, "未知" otherwise.
    static std::string weekChinese(int weekday);
    static std::string timeMsStringSince1970();
    static uint64_t timeMsSince1970();
};

// Date texts of lists, forms and server replies.
std::optional<fnd::Date> dateFromString(const std::optional<std::string>& text);  // "yyyy-MM-dd"
std::optional<fnd::Date> dateFromStringWithFormate(const std::optional<std::string>& text, std::string_view format);
std::string nowDataToString();  // "yyyy-MM-dd HH:mm:ss"
// A server date-time "yyyy-MM-dd HH:mm[:ss]"; nothing without a time part.
std::optional<fnd::Date> formateDateWithString(std::string_view text);

std::string timeDescription(fnd::Date date);      // "yyyy-MM-dd"
std::string localDescription(fnd::Date date);     // "MM月dd日"
std::string hoursDescription(fnd::Date date);     // "MM-dd HH:mm:ss"
std::string timeDescriptionFull(fnd::Date date);  // "yyyy-MM-dd HH:mm:ss"
std::string formatDateToAvatar(fnd::Date date);   // "MM-dd HH:mm"
std::string toStringWithFormat(fnd::Date date, std::string_view format);
// Year, month, day, hour, minute and second as six texts.
std::optional<std::vector<std::string>> timeFullSection(fnd::Date date);
// "刚刚", "N分钟前", "今天 HH:mm", "昨天 HH:mm", "MM-dd HH:mm" or "yy-MM-dd".
std::string formatDateToViewShow(fnd::Date date);
int getWeekday(fnd::Date date);  // 1 Sunday .. 7 Saturday
int getYears(fnd::Date date);
int getMonth(fnd::Date date);
int getDay(fnd::Date date);
// Whole days from date to other (positive when other is later).
int64_t getIntervalOtherDate(fnd::Date date, fnd::Date other);
bool isSameDay(fnd::Date date, fnd::Date other);
bool isThisYear(fnd::Date date);
bool isThisMonth(fnd::Date date);
