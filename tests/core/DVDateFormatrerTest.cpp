/*
 * Checks the texts made from dates, and the parsing behind them, against a clock the tests set
 * themselves. The fixture fixes the default time zone and puts a manual clock on the main run
 * loop; setNow() then chooses the moment that "now" means, and at() builds the dates to compare.
 * Both settings are process-wide, so TearDown undoes them after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/DVDateFormatrer.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/RunLoop.h"

// The clock at a local (Asia/Shanghai) moment.
class DateTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::TimeZone::setDefaultZone(fnd::TimeZone::shanghai());
        clock_ = std::make_shared<fnd::ManualClock>();
        fnd::RunLoop::main().setClock(clock_);
    }
    void TearDown() override {
        fnd::RunLoop::resetMain();
        fnd::TimeZone::resetDefaultZone();
    }
    // Names the zone itself, so the expected moments do not shift with the default zone.
    static fnd::Date at(int y, int mo, int d, int h, int mi, int s = 0) {
        return fnd::Calendar(fnd::TimeZone::shanghai()).date(y, mo, d, h, mi, s);
    }
    void setNow(fnd::Date d) { clock_->set(d.timeIntervalSince1970()); }
    std::shared_ptr<fnd::ManualClock> clock_;
};

TEST_F(DateTextsTest, ListTextsAroundNow) {
    setNow(at(2016, 5, 10, 14, 20));
    struct Row {
        fnd::Date date;
        const char* text;
    };
    // Year and day are compared first, then the hour, and minutes count last. Within the hour,
    // 14:16 is four minutes back and still "刚刚", while 14:15 is five and gets a number. In a later
    // hour the minute of the hour decides: 15:22 lies past :20, 15:00 does not.
    const Row rows[] = {
        {at(2016, 5, 10, 14, 18), "刚刚"},
        {at(2016, 5, 10, 14, 16), "刚刚"},
        {at(2016, 5, 10, 14, 25), "刚刚"},  // a little later the same hour
        {at(2016, 5, 10, 14, 15), "5分钟前"},
        {at(2016, 5, 10, 14, 5), "15分钟前"},
        {at(2016, 5, 10, 13, 50), "今天 13:50"},  // an earlier hour, although only 30 minutes ago
        {at(2016, 5, 10, 0, 1), "今天 00:01"},
        {at(2016, 5, 9, 20, 0), "昨天 20:00"},
        {at(2016, 4, 30, 10, 0), "04-30 10:00"},
        {at(2015, 12, 31, 23, 0), "15-12-31"},
        {at(2015, 5, 10, 14, 20), "15-05-10"},
        // Ahead of the clock in a later hour: by the minutes, but never "minutes ago".
        {at(2016, 5, 10, 15, 22), "刚刚"},
        {at(2016, 5, 10, 16, 35), "刚刚"},
        {at(2016, 5, 10, 15, 0), "今天 15:00"},
        // Hours ahead on the next day: its own date, not yesterday nor today.
        {at(2016, 5, 11, 9, 0), "05-11 09:00"},
    };
    for (const auto& row : rows) EXPECT_EQ(formatDateToViewShow(row.date), row.text) << row.text;
}

TEST_F(DateTextsTest, ListTextsAcrossMidnightMonthAndYear) {
    setNow(at(2016, 5, 1, 0, 10));
    // Twelve minutes ago, yet the calendar day has changed, and the month with it.
    EXPECT_EQ(formatDateToViewShow(at(2016, 4, 30, 23, 58)), "昨天 23:58");  // yesterday by the calendar
    EXPECT_EQ(formatDateToViewShow(at(2016, 4, 29, 23, 58)), "04-29 23:58");
    setNow(at(2017, 1, 1, 0, 2));
    // Three minutes ago, but the change of year outranks both "刚刚" and "昨天".
    EXPECT_EQ(formatDateToViewShow(at(2016, 12, 31, 23, 59)), "16-12-31");  // an earlier year
    EXPECT_EQ(formatDateToViewShow(at(2016, 12, 30, 23, 59)), "16-12-30");
}

TEST_F(DateTextsTest, ShortRelativeTexts) {
    setNow(at(2016, 5, 10, 8, 0));
    struct Row {
        const char* text;
        // Empty when the text cannot be parsed, in which case no date text is made up.
        std::optional<std::string> want;
    };
    // The year appears by distance, not by calendar year: 2015-05-11 lies 365 days back and goes
    // without it, 2015-05-09 lies 367 days back and has it.
    const Row rows[] = {
        {"2016-05-10 00:00", "今天"},      {"2016-05-11 09:00", "今天"},  // the future
        {"2016-05-09 23:00", "昨天"},                                     // only 9 hours ago, but yesterday
        {"2016-05-09 08:00", "昨天"},                                     // exactly 86400 s
        {"2016-05-08 23:59", "5.08"},      {"2015-05-11 08:00", "5.11"},
        {"2015-05-09 08:00", "5.09/2015"}, {"not a date", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DVDateFormatrer::treatDateStringFromDateFormat(std::string(row.text), "yyyy-MM-dd HH:mm"), row.want)
            << row.text;
    EXPECT_EQ(DVDateFormatrer::treatDateStringFromDateFormat(std::nullopt, "yyyy"), std::nullopt);
}

TEST_F(DateTextsTest, ParsingAndFields) {
    auto d = formateDateWithString("2016-05-10 14:20");
    // Stops the test here, since the next line dereferences the result.
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, at(2016, 5, 10, 14, 20, 0));
    EXPECT_EQ(formateDateWithString("2016-05-10 14:20:31"), std::optional<fnd::Date>(at(2016, 5, 10, 14, 20, 31)));
    // Seconds may be left out, as above, but a date without a time is refused.
    EXPECT_EQ(formateDateWithString("2016-05-10"), std::nullopt);
    EXPECT_EQ(timeFullSection(at(2016, 5, 10, 14, 20, 5)),
              (std::optional<std::vector<std::string>>{{"2016", "05", "10", "14", "20", "05"}}));
    EXPECT_EQ(DVDateFormatrer::dateFromStringFormat(std::nullopt, "yyyy"), std::nullopt);
    // A day that does not exist is refused rather than rolled over into March.
    EXPECT_EQ(dateFromString(std::string("2016-02-30")), std::nullopt);
    EXPECT_EQ(localDescription(at(2016, 5, 1, 9, 0)), "05月01日");
    // Days count from Sunday as 1, the same numbering that weekChinese() takes.
    EXPECT_EQ(getWeekday(at(2016, 5, 10, 12, 0)), 3);  // a Tuesday
    // Whole days with a sign: 47 hours make 1, not 2, and an earlier second date gives a negative
    // count.
    EXPECT_EQ(getIntervalOtherDate(at(2016, 5, 10, 12, 0), at(2016, 5, 12, 11, 0)), 1);
    EXPECT_EQ(getIntervalOtherDate(at(2016, 5, 12, 12, 0), at(2016, 5, 10, 12, 0)), -2);
}

TEST_F(DateTextsTest, WeekdaysAndNowTexts) {
    EXPECT_EQ(DVDateFormatrer::weekChinese(1), "周日");
    EXPECT_EQ(DVDateFormatrer::weekChinese(7), "周六");
    EXPECT_EQ(DVDateFormatrer::weekChinese(0), "未知");
    EXPECT_EQ(DVDateFormatrer::weekChinese(8), "未知");
    // The fraction is cut, not rounded: 567.8 milliseconds become 567. In Shanghai this moment is
    // 14:20:05 on 10 May 2016, which the checks below build on.
    clock_->set(1462861205.5678);
    EXPECT_EQ(DVDateFormatrer::timeMsStringSince1970(), "1462861205567");
    EXPECT_EQ(nowDataToString(), "2016-05-10 14:20:05");
    EXPECT_TRUE(isThisYear(at(2016, 1, 1, 0, 0)));
    // Ten days back, but already in the month before.
    EXPECT_FALSE(isThisMonth(at(2016, 4, 30, 23, 59)));
}
