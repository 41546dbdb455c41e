#pragma once
#include <cstdint>

#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

namespace fnd {

// The fields of a moment read in one zone of the Gregorian calendar.
struct DateComponents {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    double fraction = 0;     // of the second, [0, 1)
    int weekday = 5;         // 1 Sunday .. 7 Saturday (ignored when making a date)
    int weekdayOrdinal = 1;  // which such weekday of the month: (day - 1) / 7 + 1
    int dayOfYear = 1;       // ordinal day, 1..366
};

// The proleptic Gregorian calendar in a fixed-offset zone.
class Calendar {
public:
    explicit Calendar(TimeZone zone = TimeZone::defaultZone()) : timeZone(std::move(zone)) {}
    // The device's calendar: Gregorian in the default zone.
    static Calendar current() { return Calendar(); }

    TimeZone timeZone;
    int firstWeekday = 1;  // Sunday, as the month grids show it

    DateComponents components(Date d) const;
    // Out-of-range fields roll over as the platform's calendar does
    // (month 13 is January of the next year, day 0 the last of the month before).
    Date date(const DateComponents& c) const;
    Date date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const;
    // True when every field is in range and the day exists (no 30 February).
    static bool isValid(const DateComponents& c);

    Date startOfDay(Date d) const;
    Date addingDays(Date d, int64_t days) const;
    // Same day of month in the target month, clamped to its last day (31 Jan + 1 month = end of Feb).
    Date addingMonths(Date d, int64_t months) const;
    bool isSameDay(Date a, Date b) const;
    // Whole elapsed days from a to b (negative when b is earlier), truncated toward zero.
    int64_t daysFromTo(Date a, Date b) const;
    // Calendar days between the two local days (midnight to midnight), ignoring the time.
    int64_t calendarDaysFromTo(Date a, Date b) const;
    int weekday(Date d) const { return components(d).weekday; }
    // Week rows a month grid needs with firstWeekday as its first column.
    int weeksInMonth(int year, int month) const;

    static bool isLeapYear(int64_t year);
    static int daysInMonth(int64_t year, int month);
    // Days since 1970-01-01 of a (normalised) civil date, and back.
    static int64_t daysFromCivil(int64_t year, int month, int day);
    static void civilFromDays(int64_t days, int64_t& year, int& month, int& day);
};

}  // namespace fnd
