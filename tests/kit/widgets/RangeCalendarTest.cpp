/*
 * Checks the layout, day marks and tap handling of a scrolling calendar made of month views. The
 * fixture builds a calendar in the window, looks day cells up by date and taps them after
 * scrolling them into view. Tests that build one set the clock first, since the first month and
 * the marks for past and near days depend on today. Results are read from the cells, from the
 * calendar's own fields and from the dates the delegate recorded.
 */
#include <memory>
#include <vector>

#include "WidgetTestEnv.h"
#include "kit/widgets/KXCalendarScrollView.h"
#include "kit/widgets/RWCalendarDayView.h"
#include "kit/widgets/RWCalendarMonthHeaderView.h"
#include "kit/widgets/RWCalendarMonthView.h"
#include "kit/widgets/RWCalendarView.h"
#include "platform/ui/Label.h"

// Stores the day of a reported tap as a date, so an empty vector means that the calendar reported
// nothing.
struct RecordingCalendarDelegate : RWCalendarViewDelegate {
    std::vector<fnd::Date> taps;
    void didSelectDate(RWCalendarDayView& day) override { taps.push_back(day.dayAsDate()); }
};

class RangeCalendarTest : public WidgetTest {
protected:
    std::shared_ptr<RWCalendarView> calendar;
    std::shared_ptr<RecordingCalendarDelegate> delegate = std::make_shared<RecordingCalendarDelegate>();

    // Passing nullopt for both dates gives a calendar without a preset range. The run loop is
    // turned once after adding the view, so that layout is done before a test reads frames or
    // taps.
    void build(std::optional<fnd::Date> start, std::optional<fnd::Date> end) {
        calendar = RWCalendarView::createWithFrameStartEnd({0, 0, 320, 568}, start, end);
        calendar->delegate = delegate;
        window().addSubview(calendar);
        driver().runLoop();
    }
    // Gives null for a day that has no cell, so callers test the result before using it when that
    // can happen.
    std::shared_ptr<RWCalendarDayView> cell(int y, int m, int d) {
        return calendar->dayViewForDate(localDate(y, m, d));
    }
    // Scrolls the cell into view and taps it.
    bool tapDay(int y, int m, int d) {
        // True means that the tap reached the cell, not that the calendar accepted it: a past day
        // is tapped successfully yet reports nothing.
        auto c = cell(y, m, d);
        if (!c) return false;
        gfx::Rect r = c->convertRectTo(c->bounds(), calendar->scrollView.get());
        // Puts the cell 100 points below the top edge, and stops at 0 for cells near the start. A
        // cell at y 700 gives offset 600; one at y 40 gives 0 instead of -60.
        calendar->scrollView->setContentOffset({0, std::max(0.0, r.y() - 100)});
        driver().runLoop();
        return driver().tap(*c);
    }
};

TEST_F(RangeCalendarTest, ColumnWidthsShareTheRemainderFromTheLeft) {
    // 300 / 7 is 42 with remainder 6, so the first six columns get one point more: 6 * 43 + 42 =
    // 300. For 306 the remainder is 5, giving five columns of 44 and two of 43. Widths stay whole
    // and fill the row exactly.
    EXPECT_EQ(RWCalendarMonthView::columnWidths(300, 7), (std::vector<double>{43, 43, 43, 43, 43, 43, 42}));
    EXPECT_EQ(RWCalendarMonthView::columnWidths(306, 7), (std::vector<double>{44, 44, 44, 44, 44, 43, 43}));
}

TEST_F(RangeCalendarTest, MonthGridsStartOnTheRightWeekdayAndHaveTheirRows) {
    setNow(2026, 1, 10);
    build(std::nullopt, std::nullopt);
    ASSERT_EQ(calendar->monthViews.size(), 6u);
    struct Month {
        size_t index;
        int firstColumn;
        // Rows are the leading blanks plus the days, divided by 7 and rounded up: January 4 + 31 =
        // 35 gives 5, February 0 + 28 gives 4, May 5 + 31 = 36 gives 6.
        int rows;
        const char* title;
    };
    // January 2026 starts on a Thursday, February 2026 (28 days) on a Sunday,
    // May 2026 (31 days) on a Friday.
    for (const Month& m : {Month{0, 4, 5, "一月 2026"}, Month{1, 0, 4, "二月 2026"}, Month{4, 5, 6, "五月 2026"}}) {
        auto& view = calendar->monthViews[m.index];
        // The clock is in January, so index 0 is January and index + 1 is the month number.
        auto first =
            view->dayViewForDay(view->calendar().components(localDate(2026, static_cast<int>(m.index) + 1, 1)));
        ASSERT_TRUE(first);
        double x = 0;
        auto widths = RWCalendarMonthView::columnWidths(300, 7);
        // Adds up the real column widths, because the columns are not equally wide. January's
        // first day starts at 4 * 43 = 172.
        for (int i = 0; i < m.firstColumn; ++i) x += widths[static_cast<size_t>(i)];
        EXPECT_EQ(first->frame().x(), x) << m.title;
        // 64 points lie above the rows and each row takes 37, so January is 64 + 5 * 37 = 249
        // high.
        EXPECT_EQ(view->frame().height(), 64 + m.rows * 37) << m.title;
        EXPECT_EQ(view->frame().x(), 10);
        EXPECT_EQ(view->frame().width(), 300);
        EXPECT_EQ(view->headerView()->titleLabel->text(), m.title);
    }
    EXPECT_EQ(calendar->monthViews[0]->frame().y(), 20);
    // The second month follows January's 249 points and another gap of 20: 20 + 249 + 20 = 289.
    EXPECT_EQ(calendar->monthViews[1]->frame().y(), 20 + 64 + 5 * 37 + 20);
}

TEST_F(RangeCalendarTest, LeapFebruaryAndYearEndNearDays) {
    // On the last day of the year, tomorrow and the day after fall in another month view and
    // another year, so the near marks must cross both borders.
    setNow(2027, 12, 31);
    build(std::nullopt, std::nullopt);
    // 2028 is a leap year: February has a 29th.
    EXPECT_TRUE(cell(2028, 2, 29));
    EXPECT_FALSE(cell(2027, 2, 29));
    struct Mark {
        int y, m, d;
        const char* label;
        int32_t state;
    };
    for (const Mark& k :
         {Mark{2027, 12, 30, "30", RWCalendarDayView::Past}, Mark{2027, 12, 31, "今天", RWCalendarDayView::Near},
          Mark{2028, 1, 1, "明天", RWCalendarDayView::Near}, Mark{2028, 1, 2, "后天", RWCalendarDayView::Near},
          Mark{2028, 1, 3, "3", RWCalendarDayView::Plain}}) {
        auto c = cell(k.y, k.m, k.d);
        ASSERT_TRUE(c) << k.label;
        EXPECT_EQ(c->labelText.value_or(""), k.label);
        EXPECT_EQ(c->selectionState(), k.state) << k.label;
    }
}

TEST_F(RangeCalendarTest, PresetRangeThenTapsMarkDepartureAndReturns) {
    setNow(2026, 3, 10);
    build(localDate(2026, 3, 10), localDate(2026, 3, 14));
    // A start equal to today shows its number with 出发, not 今天.
    EXPECT_EQ(cell(2026, 3, 10)->labelText.value_or(""), "10");
    EXPECT_EQ(cell(2026, 3, 10)->descText.value_or(""), "出发");
    EXPECT_EQ(cell(2026, 3, 14)->descText.value_or(""), "返回");
    EXPECT_EQ(cell(2026, 3, 14)->selectionState(), RWCalendarDayView::Chosen);

    // A past day changes nothing and reports nothing.
    ASSERT_TRUE(tapDay(2026, 3, 5));
    EXPECT_TRUE(delegate->taps.empty());
    EXPECT_EQ(cell(2026, 3, 10)->selectionState(), RWCalendarDayView::Chosen);

    // With a full range preset, the first accepted tap starts a new range: it becomes startDate
    // and both old ends lose their marks.
    ASSERT_TRUE(tapDay(2026, 4, 2));
    ASSERT_EQ(delegate->taps.size(), 1u);
    EXPECT_EQ(delegate->taps[0], localDate(2026, 4, 2));
    EXPECT_EQ(*calendar->startDate, localDate(2026, 4, 2));
    EXPECT_FALSE(calendar->isFristSelect);
    for (auto d : {10, 14}) {
        // Clearing leaves Plain on both days, even on the 10th, which is today.
        EXPECT_EQ(cell(2026, 3, d)->selectionState(), RWCalendarDayView::Plain);
        EXPECT_FALSE(cell(2026, 3, d)->descText);
    }
    EXPECT_EQ(cell(2026, 4, 2)->descText.value_or(""), "出发");

    ASSERT_TRUE(tapDay(2026, 4, 6));
    EXPECT_EQ(cell(2026, 4, 6)->descText.value_or(""), "返回");
    EXPECT_EQ(cell(2026, 4, 2)->descText.value_or(""), "出发");
    EXPECT_EQ(delegate->taps.size(), 2u);
    // endDate keeps the value given to build. The second tap shows in the cell's 返回 mark and in
    // the delegate, so endDate must not be read as the day just tapped.
    EXPECT_EQ(*calendar->endDate, localDate(2026, 3, 14));
}
