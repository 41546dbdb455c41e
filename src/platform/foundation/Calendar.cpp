#include "platform/foundation/Calendar.h"

#include <cmath>

namespace fnd {

namespace {

int64_t calendarFloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

bool Calendar::isLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int Calendar::daysInMonth(int64_t year, int month) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// Howard Hinnant's days-from-civil, valid for the whole proleptic calendar.
int64_t Calendar::daysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = calendarFloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void Calendar::civilFromDays(int64_t z, int64_t& year, int& month, int& day) {
    z += 719468;
    const int64_t era = calendarFloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2);
}

DateComponents Calendar::components(Date d) const {
    DateComponents c;
    double t = d.timeIntervalSince1970() + timeZone.secondsFromGMT();
    // Beyond a few million years the fields would not fit; such dates never occur.
    if (!std::isfinite(t) || std::fabs(t) > 1e14) return c;
    double whole = std::floor(t);
    c.fraction = t - whole;
    // A fraction that rounds up to a full second belongs to the next second.
    if (c.fraction >= 1.0) {
        whole += 1;
        c.fraction = 0;
    }
    auto secs = static_cast<int64_t>(whole);
    int64_t days = calendarFloorDiv(secs, 86400);
    int64_t rem = secs - days * 86400;
    int64_t year = 1970;
    civilFromDays(days, year, c.month, c.day);
    c.year = static_cast<int>(year);
    c.hour = static_cast<int>(rem / 3600);
    c.minute = static_cast<int>(rem / 60 % 60);
    c.second = static_cast<int>(rem % 60);
    // 1970-01-01 was a Thursday (5).
    c.weekday = static_cast<int>(((days % 7) + 7 + 4) % 7) + 1;
    c.weekdayOrdinal = (c.day - 1) / 7 + 1;
    c.dayOfYear = static_cast<int>(days - daysFromCivil(year, 1, 1)) + 1;
    return c;
}

Date Calendar::date(const DateComponents& c) const {
    // Fold the month into the year first, then let days carry the rest.
    int64_t month0 = static_cast<int64_t>(c.month) - 1;
    int64_t year = c.year + calendarFloorDiv(month0, 12);
    int month = static_cast<int>(month0 - calendarFloorDiv(month0, 12) * 12) + 1;
    int64_t days = daysFromCivil(year, month, 1) + (static_cast<int64_t>(c.day) - 1);
    int64_t secs = days * 86400 + static_cast<int64_t>(c.hour) * 3600 + static_cast<int64_t>(c.minute) * 60 + c.second;
    return Date(static_cast<double>(secs - timeZone.secondsFromGMT()) + c.fraction);
}

Date Calendar::date(int year, int month, int day, int hour, int minute, int second) const {
    DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    c.hour = hour;
    c.minute = minute;
    c.second = second;
    return date(c);
}

bool Calendar::isValid(const DateComponents& c) {
    return c.month >= 1 && c.month <= 12 && c.day >= 1 && c.day <= daysInMonth(c.year, c.month) && c.hour >= 0 &&
           c.hour <= 23 && c.minute >= 0 && c.minute <= 59 && c.second >= 0 && c.second <= 59 && c.fraction >= 0 &&
           c.fraction < 1;
}

Date Calendar::startOfDay(Date d) const {
    DateComponents c = components(d);
    return date(c.year, c.month, c.day);
}

Date Calendar::addingDays(Date d, int64_t days) const {
    // Fixed offset: a day is always 86400 s.
    return d.addingTimeInterval(static_cast<double>(days) * 86400.0);
}

Date Calendar::addingMonths(Date d, int64_t months) const {
    DateComponents c = components(d);
    int64_t month0 = static_cast<int64_t>(c.month) - 1 + months;
    int64_t year = c.year + calendarFloorDiv(month0, 12);
    int month = static_cast<int>(month0 - calendarFloorDiv(month0, 12) * 12) + 1;
    c.year = static_cast<int>(year);
    c.month = month;
    int last = daysInMonth(year, month);
    if (c.day > last) c.day = last;
    return date(c);
}

bool Calendar::isSameDay(Date a, Date b) const {
    DateComponents x = components(a), y = components(b);
    return x.year == y.year && x.month == y.month && x.day == y.day;
}

int64_t Calendar::daysFromTo(Date a, Date b) const {
    double diff = b.timeIntervalSince1970() - a.timeIntervalSince1970();
    if (!std::isfinite(diff)) return 0;
    return static_cast<int64_t>(std::trunc(diff / 86400.0));
}

int64_t Calendar::calendarDaysFromTo(Date a, Date b) const {
    DateComponents x = components(a), y = components(b);
    return daysFromCivil(y.year, y.month, y.day) - daysFromCivil(x.year, x.month, x.day);
}

int Calendar::weeksInMonth(int year, int month) const {
    int first = components(date(year, month, 1)).weekday;
    int lead = ((first - firstWeekday) % 7 + 7) % 7;
    int cells = lead + daysInMonth(year, month);
    return (cells + 6) / 7;
}

}  // namespace fnd
