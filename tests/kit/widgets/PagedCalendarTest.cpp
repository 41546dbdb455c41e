/*
 * Checks a paged month calendar: which months and days its pages show, which days can be chosen,
 * and how swipes and taps turn the page. The build helper wires header, content and a recording
 * data source to a calendar and loads it; the tests then swipe and tap, and read cells, titles and
 * recorded calls. Four pages exist at a time with the current month at index 2, and a page turn
 * moves the months along under that fixed position. The default calendar is shared state, so its
 * first weekday is set before it is relied on.
 */
#include <memory>
#include <string>
#include <vector>

#include "WidgetTestEnv.h"
#include "kit/widgets/TUCalendarCircleView.h"
#include "kit/widgets/TUCalendarContentView.h"
#include "kit/widgets/TUCalendarDayView.h"
#include "kit/widgets/TUCalendarHeaderItemView.h"
#include "kit/widgets/TUCalendarHeaderView.h"
#include "kit/widgets/TUCalendarMonthView.h"
#include "kit/widgets/TUCalendarView.h"
#include "kit/widgets/TUCalendarWeekTitleView.h"
#include "kit/widgets/TUCalendarWeekView.h"
#include "platform/ui/Label.h"

struct RecordingCalendarSource : TUCalendarDataSource {
    std::vector<std::string> selected;
    int next = 0, previous = 0;
    bool calendarHaveEvent(TUCalendarView&, fnd::Date) override { return false; }
    void calendarDidDateSelected(TUCalendarView&, const std::string& date) override { selected.push_back(date); }
    void calendarDidLoadPreviousPage() override { ++previous; }
    void calendarDidLoadNextPage() override { ++next; }
};

class PagedCalendarTest : public WidgetTest {
protected:
    std::shared_ptr<TUCalendarView> calendar;
    std::shared_ptr<TUCalendarHeaderView> header;
    std::shared_ptr<TUCalendarContentView> content;
    std::shared_ptr<RecordingCalendarSource> source = std::make_shared<RecordingCalendarSource>();

    // The server's day also serves as the current day. Views and data source are attached before
    // reloadData, and repositionViews comes after the loop has run, so the pages are in place
    // before a test reads them.
    void build(fnd::Date server, std::optional<fnd::Date> preset) {
        // The default calendar outlives a single test, so the first weekday is set anew: 1 makes
        // weeks start on Sunday.
        TUCalendarView::defaultCalendar().firstWeekday = 1;
        header = TUCalendarHeaderView::create(gfx::Rect{0, 64, 320, 44});
        content = TUCalendarContentView::create(gfx::Rect{0, 108, 320, 280});
        window().addSubview(header);
        window().addSubview(content);
        calendar = TUCalendarView::create();
        calendar->setHeaderView(header);
        calendar->setContentView(content);
        calendar->setDataSource(source);
        calendar->setCurrentDate(server);
        calendar->setDateServer(server);
        // Six days after the server's day, with that day included, make seven: 12 to 18 May for a
        // server day of 12 May.
        calendar->setLimitDays(6);
        calendar->setDateSelected(preset);
        calendar->reloadData();
        driver().wait(0.1);
        calendar->repositionViews();
        driver().wait(0.1);
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (auto& item : header->monthsViews) out.push_back(item->yearLabel->text());
        return out;
    }
    // Searches the middle page alone and gives null for a day outside its grid. After a page turn
    // a cell has to be looked up again, since the middle page then shows another month.
    std::shared_ptr<TUCalendarDayView> centreCell(int y, int m, int d) {
        for (auto& week : content->monthsViews[2]->weeksViews)
            for (auto& cell : week->daysViews)
                if (cell->date() == localDate(y, m, d)) return cell;
        return nullptr;
    }
};

TEST_F(PagedCalendarTest, PagesShowFourMonthsAroundTheCurrentOne) {
    setNow(2016, 5, 12);
    build(localDate(2016, 5, 12), std::nullopt);
    EXPECT_EQ(titles(), (std::vector<std::string>{"2016年3月", "2016年4月", "2016年5月", "2016年6月"}));
    // Two pages of 320 points: the third of the four is in view. After the swipe below the offset
    // is 640 again, because the months have moved along and not the resting place.
    EXPECT_EQ(content->contentOffset().x, 640);
    // May 2016 starts on a Sunday: the grid begins with the 1st and shows May.
    EXPECT_EQ(content->monthsViews[2]->currentMonthIndex, 5u);
    EXPECT_EQ(content->monthsViews[2]->weeksViews[0]->daysViews[0]->date(), localDate(2016, 5, 1));
    // June 2016 starts on a Wednesday: its grid begins on 29 May.
    EXPECT_EQ(content->monthsViews[3]->weeksViews[0]->daysViews[0]->date(), localDate(2016, 5, 29));
    EXPECT_EQ(content->monthsViews[3]->currentMonthIndex, 6u);
    EXPECT_TRUE(content->monthsViews[3]->weeksViews[0]->daysViews[0]->isOtherMonth());

    driver().swipe({300, 250}, {20, 250});
    driver().wait(2);
    EXPECT_EQ(source->next, 1);
    EXPECT_EQ(titles(), (std::vector<std::string>{"2016年4月", "2016年5月", "2016年6月", "2016年7月"}));
    EXPECT_EQ(content->contentOffset().x, 640);
}

TEST_F(PagedCalendarTest, DecemberIsFollowedByJanuaryOfTheNextYear) {
    setNow(2016, 12, 5);
    build(localDate(2016, 12, 5), std::nullopt);
    EXPECT_EQ(titles().back(), "2017年1月");
    // December 2016 starts on a Thursday: the grid starts on 27 November and shows December.
    EXPECT_EQ(content->monthsViews[2]->currentMonthIndex, 12u);
    // The next page (January 2017) begins on 25 December: index 1.
    EXPECT_EQ(content->monthsViews[3]->currentMonthIndex, 1u);
}

TEST_F(PagedCalendarTest, OnlyTheSevenBookableDaysReactAndAPresetKeepsItsRing) {
    setNow(2016, 5, 12, 9);
    build(localDate(2016, 5, 12), localDate(2016, 5, 20));
    struct Day {
        int d;
        bool inLimit;
    };
    // Both sides of both ends of the limit: 11 and 19 May are just outside, 12 and 18 May just
    // inside.
    for (const Day& k : {Day{11, false}, Day{12, true}, Day{18, true}, Day{19, false}}) {
        auto c = centreCell(2016, 5, k.d);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->isInLimit(), k.inLimit) << k.d;
        EXPECT_EQ(c->textLabel->alpha(), k.inLimit ? 1.0 : 0.5) << k.d;
    }
    // The 20th is past the limit yet drawn at full strength, because it is the preset day; the
    // 19th beside it is at 0.5.
    auto preset = centreCell(2016, 5, 20);
    EXPECT_EQ(preset->circleView->color(), gfx::Color::clear());
    EXPECT_EQ(preset->textLabel->alpha(), 1.0);

    ASSERT_TRUE(driver().tap(*centreCell(2016, 5, 11)));
    EXPECT_TRUE(source->selected.empty());

    ASSERT_TRUE(driver().tap(*centreCell(2016, 5, 15)));
    driver().wait(0.5);
    EXPECT_EQ(source->selected, std::vector<std::string>{"2016-05-15"});
    auto tapped = centreCell(2016, 5, 15);
    EXPECT_TRUE(tapped->isSelected());
    EXPECT_EQ(tapped->circleView->color(), TUCalendarCircleView::kRed);
    EXPECT_EQ(tapped->circleView->alpha(), 1.0);

    ASSERT_TRUE(driver().tap(*centreCell(2016, 5, 16)));
    driver().wait(0.5);
    EXPECT_FALSE(tapped->isSelected());
    EXPECT_EQ(tapped->circleView->alpha(), 0.0);
    EXPECT_EQ(preset->circleView->color(), gfx::Color::clear());
}

TEST_F(PagedCalendarTest, ATapOnANeighbouringMonthsDayTurnsThePage) {
    setNow(2016, 5, 28, 9);
    build(localDate(2016, 5, 28), std::nullopt);
    // 2 June lies in the last row of May's grid and inside the limit.
    std::shared_ptr<TUCalendarDayView> june2;
    // May's grid starts on Sunday the 1st, so row 4 starts on 29 May and 2 June is its fifth cell.
    // The limit runs from 28 May to 3 June.
    for (auto& cell : content->monthsViews[2]->weeksViews[4]->daysViews)
        if (cell->date() == localDate(2016, 6, 2)) june2 = cell;
    ASSERT_TRUE(june2);
    EXPECT_TRUE(june2->isOtherMonth());
    EXPECT_TRUE(june2->textLabel->isHidden());
    ASSERT_TRUE(driver().tap(*june2));
    driver().wait(1);
    EXPECT_EQ(source->selected, std::vector<std::string>{"2016-06-02"});
    EXPECT_EQ(source->next, 1);
    EXPECT_EQ(titles()[2], "2016年6月");
    EXPECT_TRUE(centreCell(2016, 6, 2)->isSelected());
}

TEST_F(PagedCalendarTest, WeekdayTitlesFollowTheFirstWeekday) {
    TUCalendarView::defaultCalendar().firstWeekday = 2;
    // Called after each change of the first weekday, before the titles are read again. The second
    // round also leaves the shared calendar starting on Sunday.
    TUCalendarWeekTitleView::beforeReloadLayout();
    auto monday = TUCalendarWeekTitleView::daysOfWeek();
    TUCalendarView::defaultCalendar().firstWeekday = 1;
    TUCalendarWeekTitleView::beforeReloadLayout();
    auto sunday = TUCalendarWeekTitleView::daysOfWeek();
    ASSERT_EQ(monday.size(), 7u);
    EXPECT_EQ(monday.front(), "周一");
    EXPECT_EQ(monday.back(), "周日");
    EXPECT_EQ(sunday.front(), "周日");
}

TEST_F(PagedCalendarTest, TheTappedDayIsDrawnAsARedDisc) {
    setNow(2016, 5, 12, 9);
    build(localDate(2016, 5, 12), std::nullopt);
    auto cell = centreCell(2016, 5, 13);
    ASSERT_TRUE(driver().tap(*cell));
    driver().wait(0.5);
    gfx::Image shot = driver().snapshot();
    gfx::Rect r = cell->convertRectTo(cell->bounds(), nullptr);
    double radius = cell->circleView->bounds().width() / 2;
    // The snapshot has two pixels to a point, hence the factor 2.
    auto px = [&](double x, double y) { return shot.pixel(static_cast<int>(x * 2), static_cast<int>(y * 2)); };
    // Left of the number, inside the disc; and a corner of the cell, outside it.
    EXPECT_TRUE(px(r.midX() - radius * 0.75, r.midY()).approxEquals(TUCalendarCircleView::kRed, 0.05));
    // The wider tolerance makes this check stricter: the corner has to differ from red by more
    // than 0.2.
    EXPECT_FALSE(px(r.x() + 1, r.y() + 1).approxEquals(TUCalendarCircleView::kRed, 0.2));
}
