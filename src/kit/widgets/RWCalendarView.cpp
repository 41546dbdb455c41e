/*
 * Stacks month grids in a scroll view and turns taps on their cells into a departure and a return
 * mark. The factories construct the view and then run commonInit, which builds the months from the
 * current one onwards. A touch going down marks the cell under it, and the touch going up reports
 * a cell to the delegate. isFristSelect links the taps: while it is true a tap clears the old
 * range and sets the start, and after that taps mark a return.
 */
#include "kit/widgets/RWCalendarView.h"

#include "kit/MainScreen.h"
#include "kit/widgets/KXCalendarScrollView.h"
#include "kit/widgets/RWCalendarDayView.h"
#include "kit/widgets/RWCalendarMonthHeaderView.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

std::shared_ptr<RWCalendarView> RWCalendarView::createWithFrameStartEnd(const gfx::Rect& frame,
                                                                        std::optional<fnd::Date> start,
                                                                        std::optional<fnd::Date> end) {
    auto v = std::make_shared<RWCalendarView>(frame, start, end);
    v->commonInit();
    return v;
}

std::shared_ptr<RWCalendarView> RWCalendarView::createWithFrameDefDate(const gfx::Rect& frame, fnd::Date date) {
    return createWithFrameStartEnd(frame, date, std::nullopt);
}

RWCalendarView::RWCalendarView(const gfx::Rect& frame, std::optional<fnd::Date> start, std::optional<fnd::Date> end)
    : ui::View(frame), startDate(start), endDate(end), isFristSelect(true) {}

RWCalendarMonthView::DayViewFactory RWCalendarView::dayViewClass() const {
    return [](const gfx::Rect& f) { return RWCalendarDayView::create(f); };
}

// Runs after construction so that the virtual dayViewClass() can reach a subclass's override;
// called from the constructor it would resolve to this class's own.
void RWCalendarView::commonInit() {
    dayViewHeight = 37;
    monthViews.clear();
    scrollView = KXCalendarScrollView::create(bounds());
    fnd::Calendar calendar = fnd::Calendar::current();
    visibleMonth = calendar.components(fnd::Date::now());
    visibleMonth.day = 1;
    fnd::DateFormatter titleFormat("MMMM yyyy", calendar.timeZone);
    // Scales a 300 pt month on a 320 pt screen: a 375 pt screen gives 351.5625.
    double monthWidth = MainScreen::bounds().width() / 320 * 300;
    double y = 20;
    for (int i = 0; i < kMonthCount; ++i) {
        // visibleMonth.month + i can pass 12, so the month goes to a date and back to be
        // normalised: from November, i = 2 asks for month 13, meaning January of the next year.
        fnd::DateComponents month = calendar.components(calendar.date(visibleMonth.year, visibleMonth.month + i, 1));
        auto view = RWCalendarMonthView::createWithMonth(month, calendar, monthWidth, dayViewClass(), dayViewHeight,
                                                         startDate, endDate);
        // The formatter shares the calendar's time zone; with another zone, the first of the month
        // could be printed as the month before.
        view->headerView()->titleLabel->setText(titleFormat.stringFromDate(calendar.date(month.year, month.month, 1)));
        gfx::Rect f = view->frame();
        view->setFrame({10, y, f.width(), f.height()});
        // Heights may differ between months, so each position builds on the last. Two months 250
        // high sit at 20 and 290 and leave y at 560, which includes the gap below the last one.
        y += f.height() + 20;
        monthViews.push_back(view);
        scrollView->addSubview(view);
    }
    addSubview(scrollView);
    scrollView->setContentSize({frame().width(), y});
}

std::shared_ptr<RWCalendarDayView> RWCalendarView::dayViewForDate(fnd::Date date) const {
    for (auto& m : monthViews)
        if (auto d = m->dayViewForDay(m->calendar().components(date))) return d;
    return nullptr;
}

std::shared_ptr<RWCalendarDayView> RWCalendarView::dayViewForTouches(const ui::Touches& touches) const {
    if (touches.size() != 1) return nullptr;
    gfx::Point p = touches.front()->locationInView(this);
    // Months scrolled out of sight still have frames, so a point outside the visible bounds must
    // not be matched against them.
    if (!bounds().contains(p)) return nullptr;
    for (auto& m : monthViews) {
        gfx::Point q = m->convertPointFrom(p, this);
        // The hit may be a view inside a cell, so the search climbs through the parents until it
        // meets a cell or reaches the month itself.
        for (auto v = m->hitTest(q); v && v.get() != m.get(); v = v->superview())
            if (auto day = std::dynamic_pointer_cast<RWCalendarDayView>(v)) return day;
    }
    return nullptr;
}

void RWCalendarView::touchesBegan(const ui::Touches& touches, const ui::Event&) {
    auto cell = dayViewForTouches(touches);
    if (!cell || cell->selectionState() == RWCalendarDayView::Past) return;
    if (isFristSelect) {
        // The old marks go before the new one is set: the tapped cell may be the old start, and
        // clearing later would wipe its fresh mark. startDate must also still hold the old date
        // here.
        for (auto& date : {startDate, endDate}) {
            if (!date) continue;
            if (auto marked = dayViewForDate(*date)) {
                marked->setDescText(std::nullopt);
                marked->setSelectionState(RWCalendarDayView::Plain);
            }
        }
        startDate = cell->dayAsDate();
    }
    cell->setSelectionState(RWCalendarDayView::Chosen);
    if (isFristSelect) {
        isFristSelect = false;
        cell->setDescText("出发");
    } else {
        cell->setDescText("返回");
    }
}

void RWCalendarView::touchesEnded(const ui::Touches& touches, const ui::Event&) {
    // The delegate may let go of the calendar inside didSelectDate; this reference keeps it alive
    // until the method returns.
    auto keep = self<RWCalendarView>();
    auto cell = dayViewForTouches(touches);
    if (!cell || cell->selectionState() == RWCalendarDayView::Past) return;
    if (auto d = delegate.lock()) d->didSelectDate(*cell);
}
