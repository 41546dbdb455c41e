/*
 * Fills seven equal-width day cells from a starting date and relays calendar and reload calls to
 * them. currentMonthIndex must hold the shown month before setBeginningOfWeek runs, because each
 * cell's other-month mark is computed there and isn't updated when the index changes later.
 */
#include "kit/widgets/TUCalendarWeekView.h"

#include "kit/widgets/TUCalendarDayView.h"
#include "kit/widgets/TUCalendarView.h"

TUCalendarWeekView::TUCalendarWeekView(const gfx::Rect& frame) : ui::View(frame) {
    for (int i = 0; i < 7; ++i) {
        auto day = TUCalendarDayView::create();
        daysViews.push_back(day);
        addSubview(day);
    }
}

void TUCalendarWeekView::layoutSubviews() {
    double w = bounds().width() / 7, h = bounds().height();
    for (size_t i = 0; i < daysViews.size(); ++i) daysViews[i]->setFrame({w * i, 0, w, h});
    ui::View::layoutSubviews();
}

void TUCalendarWeekView::setBeginningOfWeek(fnd::Date first) {
    const fnd::Calendar& cal = TUCalendarView::defaultCalendar();
    fnd::Date day = first;
    for (auto& cell : daysViews) {
        // With index 5 and a week from 27 April, the cells for 27 to 30 April are marked and those
        // from 1 May are not.
        cell->setIsOtherMonth(static_cast<uint64_t>(cal.components(day).month) != currentMonthIndex);
        cell->setDate(day);
        day = cal.addingDays(day, 1);
    }
}

void TUCalendarWeekView::setCalendar(const std::weak_ptr<TUCalendarView>& c) {
    calendar = c;
    for (auto& cell : daysViews) cell->calendar = c;
}

void TUCalendarWeekView::reloadData() {
    for (auto& cell : daysViews) cell->reloadData();
}

void TUCalendarWeekView::reloadLayout() {
    for (auto& cell : daysViews) cell->reloadLayout();
}
