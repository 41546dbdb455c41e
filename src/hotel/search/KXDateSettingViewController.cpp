/*
 * Runs the screen on which the member taps two days of a calendar to set a stay. viewDidLoad
 * builds the calendar from the current dates and makes the controller its delegate, so each tap
 * comes back through didSelectDate. That method keeps state between taps: an empty checkInDay
 * means no end is chosen yet, and a filled checkOutDay means the stay is finished.
 */
#include "hotel/search/KXDateSettingViewController.h"

#include "core/DVDateFormatrer.h"
#include "hotel/search/StayDates.h"
#include "kit/MainScreen.h"
#include "kit/widgets/RWCalendarDayView.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/NavigationController.h"

KXDateSettingViewController::KXDateSettingViewController() { pageName = "PageKXDateSettingViewController"; }

void KXDateSettingViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXDateSettingViewController::viewDidLoad() {
    KXCustomNavItemViewController::viewDidLoad();
    // checkInDate and checkOutDate are read at this point, so they have to be set before the view
    // loads. They only mark the current stay; checkInDay stays empty, so the first tap still
    // begins a new one.
    calendarView = RWCalendarView::createWithFrameStartEnd(view()->bounds(), checkInDate, checkOutDate);
    calendarView->delegate = weakSelf<KXDateSettingViewController>();
    view()->addSubview(calendarView);
    // Each day can be found by its date (walks and tests tap them).
    auto cal = fnd::Calendar::current();
    fnd::Date first = cal.startOfDay(fnd::Date::now());
    for (int i = 0; i < 190; ++i) {
        // The extra hour keeps d inside the intended day when clocks change: 24 hours after the
        // midnight that opens a 25-hour day it is still 23:00 on that day, and the hour more
        // reaches the next one. startOfDay then brings d back to midnight for the id.
        fnd::Date d = first.addingTimeInterval(86400.0 * i + 3600);
        if (auto cell = calendarView->dayViewForDate(d))
            cell->testId = "hotelday." + timeDescription(cal.startOfDay(d));
    }
}

void KXDateSettingViewController::didSelectDate(RWCalendarDayView& day) {
    auto tapped = std::static_pointer_cast<RWCalendarDayView>(day.self<ui::View>());
    if (!checkInDay) {
        checkInDay = tapped;
        return;
    }
    // A second tap on the same day is ignored, so a stay spans two different days. Once
    // checkOutDay is set, further taps do nothing, which keeps the delegate from being told twice
    // while the screen closes.
    if (checkOutDay || tapped == checkInDay) return;
    checkOutDay = tapped;
    // The ends may be tapped in either order: the 12th and then the 9th gives check-in on the 9th
    // and check-out on the 12th. The swap must come before the dates and weekdays are read below.
    if (checkOutDay->dayAsDate() < checkInDay->dayAsDate()) std::swap(checkInDay, checkOutDay);
    fnd::Date in = checkInDay->dayAsDate(), out = checkOutDay->dayAsDate();
    if (auto d = delegate.lock())
        d->didSelectCheckInDate(timeDescription(in), DVDateFormatrer::weekChinese(checkInDay->day().weekday),
                                timeDescription(out), DVDateFormatrer::weekChinese(checkOutDay->day().weekday));
    if (auto nav = navigationController()) nav->popViewController(true);
}
