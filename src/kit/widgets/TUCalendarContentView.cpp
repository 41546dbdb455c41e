/*
 * Keeps a sideways strip of month pages in step with one date. setCurrentDate gives each page the
 * first day of its grid, worked out from the page's index, and layout puts the pages side by side,
 * each as wide as the view.
 */
#include "kit/widgets/TUCalendarContentView.h"

#include "kit/widgets/TUCalendarMonthView.h"
#include "kit/widgets/TUCalendarView.h"

TUCalendarContentView::TUCalendarContentView(const gfx::Rect& frame) : ui::ScrollView(frame) {
    pagingEnabled = true;
    showsHorizontalScrollIndicator = false;
    showsVerticalScrollIndicator = false;
    setClipsToBounds(true);
    for (int i = 0; i < TUCalendarView::kPageCount; ++i) {
        auto page = TUCalendarMonthView::create();
        monthsViews.push_back(page);
        addSubview(page);
    }
}

void TUCalendarContentView::layoutSubviews() {
    configureConstraintsForSubviews();
    ui::ScrollView::layoutSubviews();
}

void TUCalendarContentView::configureConstraintsForSubviews() {
    // Drops any vertical offset but keeps x, so a layout pass doesn't lose the page scrolled to.
    setContentOffset({contentOffset().x, 0});
    double w = bounds().width(), h = bounds().height();
    for (size_t i = 0; i < monthsViews.size(); ++i) monthsViews[i]->setFrame({w * i, 0, w, h});
    setContentSize({w * monthsViews.size(), h});
}

fnd::Date TUCalendarContentView::beginningOfWeek(fnd::Date date) {
    const fnd::Calendar& cal = TUCalendarView::defaultCalendar();
    fnd::Date day = cal.startOfDay(date);
    // Days since the week began. Adding 7 keeps it within 0 to 6: weekday 1 with firstWeekday 2
    // gives -1, then 6.
    int back = ((cal.weekday(day) - cal.firstWeekday) % 7 + 7) % 7;
    return cal.addingDays(day, -back);
}

fnd::Date TUCalendarContentView::beginningOfMonth(fnd::Date date) {
    const fnd::Calendar& cal = TUCalendarView::defaultCalendar();
    auto c = cal.components(date);
    // The result can lie in the month before, as the grid starts with a whole week.
    return beginningOfWeek(cal.date(c.year, c.month, 1));
}

void TUCalendarContentView::setCurrentDate(fnd::Date date) {
    currentDate = date;
    const fnd::Calendar& cal = TUCalendarView::defaultCalendar();
    // Index 2 is the date's own month: for a date in March, indexes 0 to 3 give January to April.
    // The cast comes before the subtraction because an unsigned 0 - 2 would wrap.
    for (size_t i = 0; i < monthsViews.size(); ++i)
        monthsViews[i]->setBeginningOfMonth(beginningOfMonth(cal.addingMonths(date, static_cast<int>(i) - 2)));
}

void TUCalendarContentView::setCalendar(const std::weak_ptr<TUCalendarView>& c) {
    calendar = c;
    for (auto& page : monthsViews) page->setCalendar(c);
}

void TUCalendarContentView::reloadData() {
    for (auto& page : monthsViews) page->reloadData();
}

void TUCalendarContentView::reloadLayout() {
    setScrollEnabled(true);
    for (auto& page : monthsViews) page->reloadLayout();
}
