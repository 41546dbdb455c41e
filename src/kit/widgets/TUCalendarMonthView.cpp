/*
 * Splits a page into seven equal rows, weekday titles on top and six weeks below, and hands each
 * week its first day. setBeginningOfMonth works out which month the page stands for, because the
 * day it receives may fall in the month before. Calendar and layout calls go to the titles and the
 * weeks, data reloads to the weeks alone.
 */
#include "kit/widgets/TUCalendarMonthView.h"

#include "kit/widgets/TUCalendarView.h"
#include "kit/widgets/TUCalendarWeekTitleView.h"
#include "kit/widgets/TUCalendarWeekView.h"

TUCalendarMonthView::TUCalendarMonthView(const gfx::Rect& frame) : ui::View(frame) {
    weekdaysView = TUCalendarWeekTitleView::create();
    addSubview(weekdaysView);
    for (int i = 0; i < 6; ++i) {
        auto week = TUCalendarWeekView::create();
        weeksViews.push_back(week);
        addSubview(week);
    }
}

void TUCalendarMonthView::layoutSubviews() {
    configureConstraintsForSubviews();
    ui::View::layoutSubviews();
}

void TUCalendarMonthView::configureConstraintsForSubviews() {
    double w = bounds().width(), row = bounds().height() / 7;
    weekdaysView->setFrame({0, 0, w, row});
    for (size_t i = 0; i < weeksViews.size(); ++i) weeksViews[i]->setFrame({0, row * (i + 1), w, row});
}

void TUCalendarMonthView::setBeginningOfMonth(fnd::Date first) {
    const fnd::Calendar& cal = TUCalendarView::defaultCalendar();
    auto c = cal.components(first);
    // For a page starting on 27 April, month 4 becomes 4 % 12 + 1 = 5; one starting on 28 December
    // wraps from 12 to 1.
    currentMonthIndex = static_cast<uint64_t>(c.month);
    // A first day past the 7th belongs to the month before the one shown.
    if (c.day > 7) currentMonthIndex = currentMonthIndex % 12 + 1;
    fnd::Date week = first;
    for (auto& w : weeksViews) {
        // The week compares its days with this index while filling its cells, so the index goes in
        // first.
        w->setCurrentMonthIndex(currentMonthIndex);
        w->setBeginningOfWeek(week);
        week = cal.addingDays(week, 7);
    }
}

void TUCalendarMonthView::setCalendar(const std::weak_ptr<TUCalendarView>& c) {
    calendar = c;
    weekdaysView->calendar = c;
    for (auto& w : weeksViews) w->setCalendar(c);
}

void TUCalendarMonthView::reloadData() {
    for (auto& w : weeksViews) w->reloadData();
}

void TUCalendarMonthView::reloadLayout() {
    configureConstraintsForSubviews();
    // Drops the shared weekday names first, so that the titles are rebuilt from the calendar's
    // present first weekday.
    TUCalendarWeekTitleView::beforeReloadLayout();
    weekdaysView->reloadLayout();
    for (auto& w : weeksViews) w->reloadLayout();
}
