/*
 * Shows a calendar and turns taps on its days into one reported date or an ordered pair, then pops
 * the screen. The first tap of a pair is kept in checkInDay and the second in checkOutDay, and the
 * delegate hears nothing until both are there.
 */
#include "flight/KXFlightDateViewController.h"

#include "core/DVDateFormatrer.h"
#include "kit/MainScreen.h"
#include "kit/widgets/RWCalendarDayView.h"
#include "platform/ui/NavigationController.h"

namespace {
std::string weekTextOf(const RWCalendarDayView& day) { return DVDateFormatrer::weekChinese(day.day().weekday); }
}  // namespace

void KXFlightDateViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXFlightDateViewController::viewDidLoad() {
    KXFlightBaseViewController::viewDidLoad();
    auto frame = view()->frame();
    // One-way mode passes on just startDate and ignores endDate; without a start date the calendar
    // gets no dates at all.
    if (singleWay && startDate)
        calendarView = RWCalendarView::createWithFrameDefDate(frame, *startDate);
    else if (singleWay)
        calendarView = RWCalendarView::createWithFrameStartEnd(frame, std::nullopt, std::nullopt);
    else
        calendarView = RWCalendarView::createWithFrameStartEnd(frame, startDate, endDate);
    calendarView->delegate = weakSelf<KXFlightDateViewController>();
    view()->addSubview(calendarView);
}

void KXFlightDateViewController::didSelectDate(RWCalendarDayView& day) {
    auto nav = navigationController();
    if (singleWay) {
        if (auto d = delegate.lock()) d->didSelectStartDateWeek(timeDescription(day.dayAsDate()), weekTextOf(day));
        if (nav) nav->popViewController(true);
        return;
    }
    // The pair is already reported and the screen is on its way out, so later taps must not report
    // again.
    if (checkOutDay) return;
    auto tapped = day.self<RWCalendarDayView>();
    if (!checkInDay) {
        checkInDay = tapped;
        return;
    }
    if (tapped == checkInDay) return;  // a return on the departure day cannot be picked
    checkOutDay = tapped;
    auto first = checkInDay, second = checkOutDay;
    // The days may be tapped in either order: the 12th and then the 9th is reported as departure
    // on the 9th and return on the 12th.
    if (second->dayAsDate() < first->dayAsDate()) std::swap(first, second);
    if (auto d = delegate.lock())
        d->didSelectStartDateSWeekBackDateBWeek(timeDescription(first->dayAsDate()), weekTextOf(*first),
                                                timeDescription(second->dayAsDate()), weekTextOf(*second));
    if (nav) nav->popViewController(true);
}
