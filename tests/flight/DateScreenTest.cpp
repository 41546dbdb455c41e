/*
 * Opens the calendar screen on top of a base controller, taps days and checks what the delegate
 * was told and whether the screen closed. A single-date screen reports after one accepted tap; a
 * pair screen waits for two different days and reports them in date order. The delegate, mode and
 * start dates are set before the push, as a caller would do.
 */
#include "core/DVDateFormatrer.h"
#include "flight/FlightTestEnv.h"
#include "flight/KXFlightBaseViewController.h"
#include "flight/KXFlightDateViewController.h"
#include "kit/ScreenRegistry.h"
#include "kit/widgets/KXCalendarScrollView.h"
#include "kit/widgets/RWCalendarDayView.h"

namespace {
// Both callbacks write to one list in different forms: "2026-01-09 周五" for a single date, two such
// parts joined by " / " for a pair. A call to the wrong callback therefore shows up as a wrong
// string.
struct PickedDates : KXFlightDateViewControllerDelegate {
    std::vector<std::string> got;
    void didSelectStartDateWeek(const std::string& date, const std::string& week) override {
        got.push_back(date + " " + week);
    }
    void didSelectStartDateSWeekBackDateBWeek(const std::string& s, const std::string& sw, const std::string& b,
                                              const std::string& bw) override {
        got.push_back(s + " " + sw + " / " + b + " " + bw);
    }
};
}  // namespace

// The calendar screen: one date, or a pair in order whichever day is tapped first.
class DateScreenTest : public FlightTestEnv {
protected:
    std::shared_ptr<PickedDates> delegate = std::make_shared<PickedDates>();
    std::shared_ptr<KXFlightDateViewController> screen;

    // Dates left out reach the screen as whatever dateFromString gives for no text, so a test can
    // open it without a selection. The base controller below gives the screen something to close
    // to.
    void open(bool single, std::optional<std::string> start = std::nullopt,
              std::optional<std::string> end = std::nullopt) {
        show(KXFlightBaseViewController::create());
        screen = KXFlightDateViewController::create();
        screen->setTitle(single ? "选择出发日期" : "选择往返日期");
        screen->delegate = delegate;
        screen->singleWay = single;
        screen->startDate = dateFromString(start);
        screen->endDate = dateFromString(end);
        nav->pushViewController(screen, false);
        driver().wait(0.5);
    }
    // True means that the tap was delivered, not that the day was accepted; the test of past days
    // depends on this. A day the calendar has no view for gives false. The search scrolls in one
    // direction, at most 20 steps of 200, so a day above the visible part is not found by it.
    bool tapDay(const std::string& day) {
        auto cell = screen->calendarView->dayViewForDate(*dateFromString(day));
        if (!cell) return false;
        auto scroll = screen->calendarView->scrollView;
        // Bring the day into view as a person scrolling would.
        for (int i = 0; i < 20 && !driver().isVisible(*cell); ++i) driver().scroll(*scroll, 0, 200);
        bool ok = driver().tap(*cell);
        driver().wait(0.5);
        return ok;
    }
};

TEST_F(DateScreenTest, OneDateIsReportedWithItsWeekAndCloses) {
    open(true, "2026-01-02");
    ASSERT_TRUE(tapDay("2026-01-09"));
    ASSERT_EQ(delegate->got, (std::vector<std::string>{"2026-01-09 周五"}));
    EXPECT_EQ(top<KXFlightDateViewController>(), nullptr);
}

TEST_F(DateScreenTest, APairComesInOrderAndNeverOnOneDay) {
    // The screen opens with a pair already chosen, yet the first tap must start a new choice
    // instead of completing the old one.
    open(false, "2026-01-02", "2026-01-04");
    ASSERT_TRUE(tapDay("2026-01-12"));
    EXPECT_TRUE(delegate->got.empty());
    ASSERT_TRUE(tapDay("2026-01-12"));  // the same day again: no return on the departure day
    EXPECT_TRUE(delegate->got.empty());
    EXPECT_EQ(top<KXFlightDateViewController>(), screen);
    ASSERT_TRUE(tapDay("2026-01-07"));
    // The 12th was tapped first and the 7th second, but the earlier day is reported as the
    // departure.
    ASSERT_EQ(delegate->got, (std::vector<std::string>{"2026-01-07 周三 / 2026-01-12 周一"}));
    EXPECT_EQ(top<KXFlightDateViewController>(), nullptr);
}

// Mid-month, so the days before today are drawn in the month shown and can be tapped at.
TEST_F(DateScreenTest, DaysBeforeTodayCannotBePicked) {
    // The clock is moved before the screen is created, so that the calendar takes this day as
    // today.
    clock->set(1768435200.0);  // 2026-01-15 08:00 Beijing time, a Thursday
    open(true);
    for (const char* day : {"2026-01-14", "2026-01-01"}) {
        SCOPED_TRACE(day);
        ASSERT_TRUE(tapDay(day));
        EXPECT_TRUE(delegate->got.empty());
        EXPECT_EQ(top<KXFlightDateViewController>(), screen);
    }
    // Today itself is the first day that can be chosen.
    ASSERT_TRUE(tapDay("2026-01-15"));
    EXPECT_EQ(delegate->got, (std::vector<std::string>{"2026-01-15 周四"}));
}

TEST_F(DateScreenTest, TheFlowerFormOpensItByNameForOneDate) {
    registerFlightScreens();
    auto made =
        ScreenRegistry::shared().make("KXFlightDateViewController", {{"title", "选择发货日期"}, {"navbarTheme", 3}});
    // Clears the registrations so they do not reach other tests; the screen already made is held
    // by the pointer above.
    ScreenRegistry::shared().reset();
    screen = std::dynamic_pointer_cast<KXFlightDateViewController>(made);
    ASSERT_TRUE(screen);
    // The parameters do not mention the mode, so a screen made by name is for one date by default.
    EXPECT_TRUE(screen->singleWay);
    EXPECT_EQ(screen->title(), "选择发货日期");
    EXPECT_EQ(screen->navbarTheme, 3u);
    screen->delegate = delegate;
    show(KXFlightBaseViewController::create());
    nav->pushViewController(screen, false);
    driver().wait(0.5);
    ASSERT_TRUE(tapDay("2026-01-03"));
    EXPECT_EQ(delegate->got, (std::vector<std::string>{"2026-01-03 周六"}));
}
