/*
 * Checks DateFormatter in both directions, date to text and text to date, largely through tables
 * of pattern, text and expected result that a loop runs through. Expected instants come from a
 * helper that builds them from wall-clock fields in a fixed zone, while calls without a zone
 * argument go by the process-wide default zone. That zone and the main run loop's clock are shared
 * state, so the tests that change the zone or parse with the static call run under a fixture that
 * resets both before and after. The last test joins the two directions and needs no expected text.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/RunLoop.h"

using namespace fnd;

namespace dateformattertest {
// 2016-05-10 14:20:05.123 in Shanghai, a Tuesday.
const Date kMoment(1462861205.123);

// Builds an instant from Shanghai wall-clock fields, so a wanted value does not shift with the
// default zone. Omitted time fields mean midnight: shanghai(2016, 5, 10) is 2016-05-09 16:00 UTC.
Date shanghai(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return Calendar(TimeZone::shanghai()).date(y, mo, d, h, mi, s);
}
}  // namespace dateformattertest

// Two-digit years are read relative to now, so the clock is pinned.
struct DateFormatterClock : ::testing::Test {
    // The clock goes in after the reset so that it sits on the main loop the test goes on to use.
    // With now at 2026-01-01, the parsing cases expect 45 to mean 2045 and 46 to mean 1946; a
    // running clock would move that border as the years pass.
    void SetUp() override {
        RunLoop::resetMain();
        RunLoop::main().setClock(std::make_shared<ManualClock>());  // 2026-01-01
        TimeZone::resetDefaultZone();
    }
    // Undone here as well, so that neither the pinned clock nor a zone set by a test reaches tests
    // that run without this fixture.
    void TearDown() override {
        RunLoop::resetMain();
        TimeZone::resetDefaultZone();
    }
};

// An afternoon moment separates the hour letters: 14:20 is 2 for h and K but 14 for H and k. The
// letter count picks the form, as M gives 5, MM 05, MMM 5月 and MMMM 五月. D gives 131 because 2016
// is a leap year: 121 days up to the end of April, plus 10. The double nearest to the moment lies
// slightly below .123, so merely cutting off its milliseconds would print 122.
TEST(DateFormatterFormat, PatternsTheScreensUse) {
    const std::pair<const char*, const char*> cases[] = {
        {"yyyy-MM-dd", "2016-05-10"},
        {"yyyy-MM-dd HH:mm:ss", "2016-05-10 14:20:05"},
        {"yyyy-MM-dd HH:mm", "2016-05-10 14:20"},
        {"yyyy:MM:dd:HH:mm:ss", "2016:05:10:14:20:05"},
        {"yyyyMMddHHmmss", "20160510142005"},
        {"yy-MM-dd", "16-05-10"},
        {"MM/yy", "05/16"},
        {"MM-dd HH:mm", "05-10 14:20"},
        {"dd-MM-yyyy", "10-05-2016"},
        {"M.dd", "5.10"},
        {"M.dd/yyyy", "5.10/2016"},
        {"M yyyy", "5 2016"},
        {"y", "2016"},
        {"MM月dd日", "05月10日"},
        {"yyyy年M月d日", "2016年5月10日"},
        {"MM月dd号 HH:mm开抢", "05月10号 14:20开抢"},
        {"HH:mm:ss.SSS", "14:20:05.123"},
        {"s.S", "5.1"},
        {"h:mm a", "2:20 下午"},
        {"ahh:mm", "下午02:20"},
        {"K k", "2 14"},
        {"EEEE", "星期二"},
        {"EEE", "周二"},
        {"E", "周二"},
        {"EEEEE", "二"},
        {"MMMM yyyy", "五月 2016"},
        {"MMM", "5月"},
        {"D", "131"},
        {"'at' HH 'o''clock'", "at 14 o'clock"},
        {"yyyy-MM-dd'T'HH:mm:ssZ", "2016-05-10T14:20:05+0800"},
        {"ZZZZZ", "+08:00"},
        {"z", "GMT+8"},
        {"'unterminated", "unterminated"},
        {"", ""},
    };
    for (const auto& [pattern, want] : cases)
        EXPECT_EQ(DateFormatter::format(dateformattertest::kMoment, pattern, TimeZone::shanghai()), want) << pattern;
}

// At 00:05 hh gives 12, HH gives 00 and k gives 24, while at noon all three give 12. In the
// twelve-hour form the 上午 or 下午 marker is what tells the two apart.
TEST(DateFormatterFormat, HoursAroundMidnightAndNoon) {
    using dateformattertest::shanghai;
    const std::tuple<Date, const char*> cases[] = {
        {shanghai(2016, 5, 10, 0, 5), "12:05 上午 00 24"},
        {shanghai(2016, 5, 10, 9, 5), "09:05 上午 09 9"},
        {shanghai(2016, 5, 10, 12, 0), "12:00 下午 12 12"},
        {shanghai(2016, 5, 10, 23, 59), "11:59 下午 23 23"},
    };
    for (const auto& [d, want] : cases) EXPECT_EQ(DateFormatter::format(d, "hh:mm a HH k", TimeZone::shanghai()), want);
}

TEST(DateFormatterFormat, ANearMidnightUtcTimeIsTheNextDayInShanghai) {
    // The fraction is close to the next second, so rounding to whole seconds would print 00:30:01
    // in Shanghai instead of 00:30:00.999.
    Date d(1462811400 + 0.999);  // 2016-05-09 16:30:00.999 UTC
    EXPECT_EQ(DateFormatter::format(d, "yyyy-MM-dd HH:mm:ss.SSS EEE", TimeZone::utc()), "2016-05-09 16:30:00.999 周一");
    EXPECT_EQ(DateFormatter::format(d, "yyyy-MM-dd HH:mm:ss.SSS EEE", TimeZone::shanghai()),
              "2016-05-10 00:30:00.999 周二");
    // These two calls pass no zone, so 23:59:59 depends on Shanghai being the default. One second
    // more carries through every field up to the year.
    Date lastSecond(1483199999);  // 2016-12-31 15:59:59 UTC
    EXPECT_EQ(DateFormatter::format(lastSecond, "yyyy-MM-dd HH:mm:ss"), "2016-12-31 23:59:59");
    EXPECT_EQ(DateFormatter::format(lastSecond.addingTimeInterval(1), "yyyy-MM-dd HH:mm:ss"), "2017-01-01 00:00:00");
    // Half a second before the epoch must round down to second -1 plus .500. Rounding towards zero
    // would land on 1970-01-01 with a negative fraction.
    Date beforeEpoch(-0.5);
    EXPECT_EQ(DateFormatter::format(beforeEpoch, "yyyy-MM-dd HH:mm:ss.SSS", TimeZone::utc()),
              "1969-12-31 23:59:59.500");
}

TEST(DateFormatterFormat, NamesFollowTheLocale) {
    // The symbol lists count from zero with Sunday and January first, so index 1 is Monday and
    // index 9 is October. No locale is set here, and the Chinese names are what a formatter starts
    // with.
    DateFormatter zh;
    EXPECT_EQ(zh.weekdaySymbols().front(), "星期日");
    EXPECT_EQ(zh.shortWeekdaySymbols().at(1), "周一");
    EXPECT_EQ(zh.veryShortWeekdaySymbols().at(6), "六");
    EXPECT_EQ(zh.monthSymbols().at(11), "十二月");
    EXPECT_EQ(zh.shortMonthSymbols().at(9), "10月");
    EXPECT_EQ(zh.amSymbol() + zh.pmSymbol(), "上午下午");

    DateFormatter en("EEEE, MMMM d h:mm a", TimeZone::shanghai());
    en.locale = "en_US_POSIX";
    EXPECT_EQ(en.stringFromDate(dateformattertest::kMoment), "Tuesday, May 10 2:20 PM");
    // The pattern has no year, so 1970 fills in. 10 May 1970 was a Sunday, yet the text says
    // Tuesday: the weekday name is read but not checked against the date.
    EXPECT_EQ(en.dateFromString("Tuesday, May 10 2:20 PM"), Calendar(TimeZone::shanghai()).date(1970, 5, 10, 14, 20));
}

TEST_F(DateFormatterClock, FollowsTheDefaultZone) {
    TimeZone::setDefaultZone(TimeZone::utc());
    DateFormatter f("yyyy-MM-dd HH:mm");
    EXPECT_EQ(f.stringFromDate(Date(1462811400)), "2016-05-09 16:30");
    EXPECT_EQ(f.dateFromString("2016-05-09 16:30"), Date(1462811400));
    TimeZone::resetDefaultZone();
    // A new formatter is made after the reset, so this does not settle whether f itself would
    // follow the change.
    EXPECT_EQ(DateFormatter("yyyy-MM-dd HH:mm").stringFromDate(Date(1462811400)), "2016-05-10 00:30");
}

// Fields missing from the pattern fall back to 1970-01-01 00:00. Fields can be combined only once
// the whole text is read, since 下午 may precede its hour and day 131 the year that makes it 10 May.
// An offset in the text overrides the default zone, so 06:20:05+0000 is 14:20:05 in Shanghai.
TEST_F(DateFormatterClock, ParsesWhatMatchesExactly) {
    using dateformattertest::shanghai;
    struct Case {
        const char* text;
        const char* pattern;
        Date want;
    };
    const Case cases[] = {
        {"2016-05-10", "yyyy-MM-dd", shanghai(2016, 5, 10)},
        {"2016-02-29", "yyyy-MM-dd", shanghai(2016, 2, 29)},
        {"2000-02-29", "yyyy-MM-dd", shanghai(2000, 2, 29)},
        {"2016-5-1", "yyyy-MM-dd", shanghai(2016, 5, 1)},
        {"2016-05-10 14:20:31", "yyyy-MM-dd HH:mm:ss", shanghai(2016, 5, 10, 14, 20, 31)},
        {"2016-05-10 14:20", "yyyy-MM-dd HH:mm", shanghai(2016, 5, 10, 14, 20)},
        {"2016-12-31 23:59:59", "yyyy-MM-dd HH:mm:ss", shanghai(2016, 12, 31, 23, 59, 59)},
        {"20160510142005", "yyyyMMddHHmmss", shanghai(2016, 5, 10, 14, 20, 5)},
        {"2016年5月10日", "yyyy年M月d日", shanghai(2016, 5, 10)},
        {"05月10号 14:20开抢", "MM月dd号 HH:mm开抢", shanghai(1970, 5, 10, 14, 20)},
        {"下午 2:20", "a h:mm", shanghai(1970, 1, 1, 14, 20)},
        {"12:05 上午", "hh:mm a", shanghai(1970, 1, 1, 0, 5)},
        {"12:05 下午", "hh:mm a", shanghai(1970, 1, 1, 12, 5)},
        {"星期二 2016-05-10", "EEEE yyyy-MM-dd", shanghai(2016, 5, 10)},
        {"周二 2016-05-10", "EEE yyyy-MM-dd", shanghai(2016, 5, 10)},
        {"五月 2016", "MMMM yyyy", shanghai(2016, 5, 1)},
        {"十二月 2016", "MMMM yyyy", shanghai(2016, 12, 1)},
        {"16-05-10", "yy-MM-dd", shanghai(2016, 5, 10)},
        {"45-12-31", "yy-MM-dd", shanghai(2045, 12, 31)},
        {"46-01-01", "yy-MM-dd", shanghai(1946, 1, 1)},
        {"2016-05-10T06:20:05+0000", "yyyy-MM-dd'T'HH:mm:ssZ", shanghai(2016, 5, 10, 14, 20, 5)},
        {"2016-05-10T06:20:05Z", "yyyy-MM-dd'T'HH:mm:ssZZZZZ", shanghai(2016, 5, 10, 14, 20, 5)},
        {"at 14 o'clock", "'at' HH 'o''clock'", shanghai(1970, 1, 1, 14)},
        {"14:20", "HH:mm", shanghai(1970, 1, 1, 14, 20)},
        {"131 2016", "D yyyy", shanghai(2016, 5, 10)},
    };
    for (const Case& c : cases) {
        auto got = DateFormatter::parse(c.text, c.pattern);
        ASSERT_TRUE(got.has_value()) << c.text << " / " << c.pattern;
        EXPECT_EQ(*got, c.want) << c.text << " / " << c.pattern;
    }
    // A quarter is exact in binary, so the expected sum adds no rounding error from the fraction
    // itself.
    auto withFraction = DateFormatter::parse("14:20:05.250", "HH:mm:ss.SSS");
    ASSERT_TRUE(withFraction);
    EXPECT_DOUBLE_EQ(withFraction->timeIntervalSince1970(),
                     shanghai(1970, 1, 1, 14, 20, 5).timeIntervalSince1970() + 0.25);
}

// Out-of-range fields are refused, not carried over: 30 February does not become 2 March, nor
// 24:00:00 the next day. The text must match to its end, with no blank, sign or digit to spare.
// Between separators a field may be shorter than its letters, as in 2016-5-1, but not longer, as
// in 005. In an unbroken run of digits each field needs its full width, so 13 digits, which leave
// one for ss, fail.
TEST_F(DateFormatterClock, GivesNothingForTextsThatDoNotMatchOrDatesThatDoNotExist) {
    const std::pair<const char*, const char*> cases[] = {
        {"2015-02-30", "yyyy-MM-dd"},
        {"2015-02-29", "yyyy-MM-dd"},
        {"1900-02-29", "yyyy-MM-dd"},
        {"2016-04-31", "yyyy-MM-dd"},
        {"2016-13-01", "yyyy-MM-dd"},
        {"2016-00-10", "yyyy-MM-dd"},
        {"2016-05-00", "yyyy-MM-dd"},
        {"2016-05-32", "yyyy-MM-dd"},
        {"2016-05-10 24:00:00", "yyyy-MM-dd HH:mm:ss"},
        {"2016-05-10 12:60:00", "yyyy-MM-dd HH:mm:ss"},
        {"2016-05-10 12:00:60", "yyyy-MM-dd HH:mm:ss"},
        {"2016-05-10 14:20", "yyyy-MM-dd HH:mm:ss"},
        {"2016-05-10 14:20:31", "yyyy-MM-dd HH:mm"},
        {"2016-05-10 ", "yyyy-MM-dd"},
        {" 2016-05-10", "yyyy-MM-dd"},
        {"2016-05-10x", "yyyy-MM-dd"},
        {"2016/05/10", "yyyy-MM-dd"},
        {"2016-05", "yyyy-MM-dd"},
        {"abcd-05-10", "yyyy-MM-dd"},
        {"2016--05-10", "yyyy-MM-dd"},
        {"2016-+5-10", "yyyy-MM-dd"},
        {"2016-005-10", "yyyy-MM-dd"},
        {"", "yyyy-MM-dd"},
        {"201605101420", "yyyyMMddHHmmss"},
        {"2016051014200", "yyyyMMddHHmmss"},
        {"2016年05月10", "yyyy年MM月dd日"},
        {"2016-05-10", "yyyy年MM月dd日"},
        {"13:00 下午", "hh:mm a"},
        {"00:00 上午", "hh:mm a"},
        {"12:00 中午", "hh:mm a"},
        {"周八 2016-05-10", "EEE yyyy-MM-dd"},
        {"十三月 2016", "MMMM yyyy"},
        {"2016-05-10T06:20:05+2500", "yyyy-MM-dd'T'HH:mm:ssZ"},
        {"at 14 oclock", "'at' HH 'o''clock'"},
        {"2016-２-10", "yyyy-MM-dd"},
    };
    for (const auto& [text, pattern] : cases)
        EXPECT_EQ(DateFormatter::parse(text, pattern), std::nullopt) << text << " / " << pattern;
}

TEST_F(DateFormatterClock, FormatThenParseGivesTheSameSecond) {
    // Each pattern carries the full date and the time down to the second, without which the
    // instant could not be recovered. The one with hh needs its a, since 02:20 alone fits both
    // halves of the day.
    const char* const patterns[] = {"yyyy-MM-dd HH:mm:ss", "yyyyMMddHHmmss", "yyyy年MM月dd日 EEEE a hh:mm:ss",
                                    "dd-MM-yyyy HH:mm:ss Z"};
    for (const TimeZone& zone : {TimeZone::shanghai(), TimeZone::utc()}) {
        // Each step is 97 days plus 1:01:01, so the date and the clock fields all move between
        // samples, from late 1968 into 2099. The values are whole numbers that a double holds
        // exactly, which allows comparing with plain equality.
        for (double t = -86400.0 * 400; t < 4102444800.0; t += 86400.0 * 97 + 3661.0) {
            for (const char* p : patterns) {
                DateFormatter f(p, zone);
                auto back = f.dateFromString(f.stringFromDate(Date(t)));
                ASSERT_TRUE(back) << p << " " << t;
                ASSERT_EQ(*back, Date(t)) << p << " " << f.stringFromDate(Date(t));
            }
        }
    }
}
