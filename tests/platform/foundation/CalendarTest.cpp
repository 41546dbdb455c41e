#include <gtest/gtest.h>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TimeZone.h"

using namespace fnd;

namespace calendartest {
// 2016-05-10 14:20:05 in Shanghai (a Tuesday).
constexpr double kTuesdayAfternoon = 1462861205.0;
}  // namespace calendartest

TEST(TimeZoneNames, KnownNamesAndOffsets) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"UTC", 0},
        {"GMT", 0},
        {"Asia/Shanghai", 28800},
        {"Asia/Hong_Kong", 28800},
        {"GMT+8", 28800},
        {"GMT+08:00", 28800},
        {"UTC+0800", 28800},
        {"GMT-05:30", -19800},
        {"Mars/Base", std::nullopt},
        {"GMT+", std::nullopt},
        {"GMT+19", std::nullopt},
        {"GMT+8:5", std::nullopt},
        {"UTC+080", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, offset] : cases) {
        auto zone = TimeZone::named(name);
        ASSERT_EQ(zone.has_value(), offset.has_value()) << name;
        if (zone) {
            EXPECT_EQ(zone->secondsFromGMT(), *offset) << name;
        }
    }
    EXPECT_EQ(TimeZone().name(), "UTC");
}

TEST(TimeZoneNames, DefaultIsShanghaiAndSettable) {
    EXPECT_EQ(TimeZone::defaultZone(), TimeZone::shanghai());
    TimeZone::setDefaultZone(TimeZone::utc());
    EXPECT_EQ(Calendar().timeZone, TimeZone::utc());
    TimeZone::resetDefaultZone();
    EXPECT_EQ(Calendar::current().timeZone.secondsFromGMT(), 8 * 3600);
}

TEST(DateMoments, NowFollowsTheLoopClockAndMillisecondsTruncate) {
    RunLoop::resetMain();
    auto clock = std::make_shared<ManualClock>(1000.25);
    RunLoop::main().setClock(clock);
    EXPECT_EQ(Date::now(), Date(1000.25));
    RunLoop::main().advance(60);
    EXPECT_EQ(Date::now().timeIntervalSince1970(), 1060.25);
    RunLoop::resetMain();

    const std::pair<double, int64_t> cases[] = {{0.123, 123},   {1.2345, 1234}, {1462861205.123, 1462861205123},
                                                {1.9999, 1999}, {-1.5, -1500},  {0, 0}};
    for (const auto& [t, ms] : cases) EXPECT_EQ(Date(t).milliseconds(), ms) << t;
    EXPECT_EQ(Date::fromMilliseconds(1462861205123).milliseconds(), 1462861205123);
    EXPECT_LT(Date(1), Date(2));
    EXPECT_EQ(Date(5).addingTimeInterval(-2).timeIntervalSince(Date(1)), 2);
}

TEST(CalendarDays, LeapYearsAndMonthLengths) {
    const std::pair<int, bool> leap[] = {{1900, false}, {2000, true},  {2012, true}, {2015, false},
                                         {2016, true},  {2100, false}, {2400, true}, {-4, true}};
    for (const auto& [year, isLeap] : leap) EXPECT_EQ(Calendar::isLeapYear(year), isLeap) << year;

    const int lengths2015[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(Calendar::daysInMonth(2015, m), lengths2015[m - 1]) << m;
    EXPECT_EQ(Calendar::daysInMonth(2016, 2), 29);
    EXPECT_EQ(Calendar::daysInMonth(1900, 2), 28);
    EXPECT_EQ(Calendar::daysInMonth(2000, 2), 29);
    EXPECT_EQ(Calendar::daysInMonth(2016, 13), 0);
}

TEST(CalendarDays, ComponentsOfMoments) {
    struct Case {
        double t;
        TimeZone zone;
        int year, month, day, hour, minute, second, weekday, weekdayOrdinal, dayOfYear;
    };
    const Case cases[] = {
        {0, TimeZone::utc(), 1970, 1, 1, 0, 0, 0, 5, 1, 1},
        {-1, TimeZone::utc(), 1969, 12, 31, 23, 59, 59, 4, 5, 365},
        {calendartest::kTuesdayAfternoon, TimeZone::shanghai(), 2016, 5, 10, 14, 20, 5, 3, 2, 131},
        {calendartest::kTuesdayAfternoon, TimeZone::utc(), 2016, 5, 10, 6, 20, 5, 3, 2, 131},
        {951825600, TimeZone::utc(), 2000, 2, 29, 12, 0, 0, 3, 5, 60},
        {-62135596800.0, TimeZone::utc(), 1, 1, 1, 0, 0, 0, 2, 1, 1},
        {253402300799.0, TimeZone::utc(), 9999, 12, 31, 23, 59, 59, 6, 5, 365},
        {1483199999, TimeZone::utc(), 2016, 12, 31, 15, 59, 59, 7, 5, 366},
    };
    for (const Case& c : cases) {
        DateComponents got = Calendar(c.zone).components(Date(c.t));
        SCOPED_TRACE(c.t);
        EXPECT_EQ(got.year, c.year);
        EXPECT_EQ(got.month, c.month);
        EXPECT_EQ(got.day, c.day);
        EXPECT_EQ(got.hour, c.hour);
        EXPECT_EQ(got.minute, c.minute);
        EXPECT_EQ(got.second, c.second);
        EXPECT_EQ(got.weekday, c.weekday);
        EXPECT_EQ(got.weekdayOrdinal, c.weekdayOrdinal);
        EXPECT_EQ(got.dayOfYear, c.dayOfYear);
        EXPECT_EQ(Calendar(c.zone).date(got), Date(c.t));
    }
    EXPECT_DOUBLE_EQ(Calendar(TimeZone::utc()).components(Date(10.75)).fraction, 0.75);
}

TEST(CalendarDays, EveryDayOfFourHundredYearsRoundTrips) {
    Calendar cal(TimeZone::shanghai());
    int64_t expectedDays = Calendar::daysFromCivil(1900, 1, 1);
    int weekday = 2;  // 1900-01-01 was a Monday
    for (int year = 1900; year < 2300; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= Calendar::daysInMonth(year, month); ++day) {
                Date d = cal.date(year, month, day, 23, 59, 59);
                DateComponents c = cal.components(d);
                ASSERT_TRUE(c.year == year && c.month == month && c.day == day && c.hour == 23 && c.weekday == weekday)
                    << year << "-" << month << "-" << day;
                ASSERT_EQ(Calendar::daysFromCivil(year, month, day), expectedDays);
                ++expectedDays;
                weekday = weekday % 7 + 1;
            }
        }
    }
}

TEST(CalendarDays, OutOfRangeFieldsRollOver) {
    Calendar cal(TimeZone::utc());
    const std::tuple<int, int, int, const char*> cases[] = {
        {2016, 13, 1, "2017-1-1"}, {2016, 0, 1, "2015-12-1"},  {2016, 3, 0, "2016-2-29"}, {2015, 1, 32, "2015-2-1"},
        {2016, 25, 1, "2018-1-1"}, {2016, -11, 1, "2015-1-1"}, {2015, 2, 29, "2015-3-1"}, {2016, 1, 366, "2016-12-31"},
    };
    for (const auto& [y, m, d, want] : cases) {
        DateComponents c = cal.components(cal.date(y, m, d));
        EXPECT_EQ(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day), want)
            << y << "/" << m << "/" << d;
    }
    DateComponents feb30;
    feb30.year = 2015;
    feb30.month = 2;
    feb30.day = 30;
    EXPECT_FALSE(Calendar::isValid(feb30));
    feb30.day = 28;
    EXPECT_TRUE(Calendar::isValid(feb30));
}

TEST(CalendarDays, TheDayDependsOnTheZone) {
    // 16:30 UTC is already half past midnight of the next day in Shanghai.
    Date lateUtc(1462811400);  // 2016-05-09 16:30:00 UTC
    Calendar shanghai(TimeZone::shanghai()), utc(TimeZone::utc());
    EXPECT_EQ(utc.components(lateUtc).day, 9);
    EXPECT_EQ(shanghai.components(lateUtc).day, 10);
    EXPECT_EQ(shanghai.components(lateUtc).hour, 0);
    EXPECT_EQ(shanghai.startOfDay(lateUtc), Date(1462809600));  // 2016-05-10 00:00 +08
    EXPECT_EQ(utc.startOfDay(lateUtc), Date(1462752000));       // 2016-05-09 00:00 UTC
    Date earlierSameUtcDay(1462752000 + 3600);
    EXPECT_TRUE(utc.isSameDay(lateUtc, earlierSameUtcDay));
    EXPECT_FALSE(shanghai.isSameDay(lateUtc, earlierSameUtcDay));
    EXPECT_EQ(shanghai.calendarDaysFromTo(earlierSameUtcDay, lateUtc), 1);
    EXPECT_EQ(shanghai.daysFromTo(earlierSameUtcDay, lateUtc), 0);
}

TEST(CalendarDays, AddingDaysAndMonthsAcrossMonthEnds) {
    Calendar cal(TimeZone::shanghai());
    auto text = [&](Date d) {
        DateComponents c = cal.components(d);
        return std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) + " " +
               std::to_string(c.hour) + ":" + std::to_string(c.minute);
    };
    EXPECT_EQ(text(cal.addingDays(cal.date(2015, 12, 31, 9, 30), 1)), "2016-1-1 9:30");
    EXPECT_EQ(text(cal.addingDays(cal.date(2016, 2, 28, 9, 30), 1)), "2016-2-29 9:30");
    EXPECT_EQ(text(cal.addingDays(cal.date(2015, 2, 28, 9, 30), 1)), "2015-3-1 9:30");
    EXPECT_EQ(text(cal.addingDays(cal.date(2016, 3, 1), -1)), "2016-2-29 0:0");

    const std::tuple<int, int, int, int, const char*> months[] = {
        {2016, 1, 31, 1, "2016-2-29 8:15"},    {2015, 1, 31, 1, "2015-2-28 8:15"},  {2016, 3, 31, -1, "2016-2-29 8:15"},
        {2016, 12, 15, 1, "2017-1-15 8:15"},   {2016, 2, 29, 12, "2017-2-28 8:15"}, {2016, 5, 31, 4, "2016-9-30 8:15"},
        {2016, 1, 10, -13, "2014-12-10 8:15"},
    };
    for (const auto& [y, m, d, add, want] : months)
        EXPECT_EQ(text(cal.addingMonths(cal.date(y, m, d, 8, 15), add)), want)
            << y << "-" << m << "-" << d << "+" << add;
}

TEST(CalendarDays, ElapsedDaysAndMonthGrids) {
    Calendar cal(TimeZone::shanghai());
    Date a = cal.date(2016, 5, 10, 12, 0);
    EXPECT_EQ(cal.daysFromTo(a, a.addingTimeInterval(1.5 * 86400)), 1);
    EXPECT_EQ(cal.daysFromTo(a, a.addingTimeInterval(-1.5 * 86400)), -1);
    EXPECT_EQ(cal.daysFromTo(a, a.addingTimeInterval(86399)), 0);
    EXPECT_EQ(cal.calendarDaysFromTo(cal.date(2016, 5, 10, 23, 0), cal.date(2016, 5, 11, 1, 0)), 1);
    EXPECT_EQ(cal.calendarDaysFromTo(cal.date(2016, 12, 31), cal.date(2016, 1, 1)), -365);

    EXPECT_EQ(cal.weeksInMonth(2015, 2), 4);   // starts on a Sunday, 28 days
    EXPECT_EQ(cal.weeksInMonth(2016, 5), 5);   // starts on a Sunday, 31 days
    EXPECT_EQ(cal.weeksInMonth(2016, 10), 6);  // starts on a Saturday, 31 days
    Calendar mondayFirst(TimeZone::shanghai());
    mondayFirst.firstWeekday = 2;
    EXPECT_EQ(mondayFirst.weeksInMonth(2015, 2), 5);
}
