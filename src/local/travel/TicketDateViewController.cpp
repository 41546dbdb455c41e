/*
 * Shows a calendar card over a dimmed window and reports the day that is touched. The caller sets
 * the server's date, the day already chosen and the callback first, then calls showOver, because
 * viewDidLoad reads both dates while it builds the card. The calendar reports a touch to
 * calendarDidDateSelected, which passes the day on and schedules the close. The dimmed area, the
 * overlay's own dismissal and that delayed call all end in close, and two flags keep the choice
 * and the closing to one time.
 */
#include "local/travel/TicketDateViewController.h"

#include "kit/MainScreen.h"
#include "kit/widgets/TUCalendarContentView.h"
#include "kit/widgets/TUCalendarDayView.h"
#include "kit/widgets/TUCalendarHeaderView.h"
#include "kit/widgets/TUCalendarMonthView.h"
#include "kit/widgets/TUCalendarWeekView.h"
#include "local/common/HexColor.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Queue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlay.h"

namespace {
// Sunday comes first, to match the calendar's numbering, in which weekday 1 is Sunday.
const char* const kWeekdays[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
const char* const kMonths[] = {"一月", "二月", "三月", "四月", "五月",   "六月",
                               "七月", "八月", "九月", "十月", "十一月", "十二月"};
}  // namespace

std::optional<fnd::Date> TicketDateViewController::midnightOf(const std::string& date) {
    return fnd::DateFormatter("yyyy-MM-dd").dateFromString(date);
}

// The controller becomes a child of `screen`, while its view is placed in the root's view and so
// covers the whole window. The calendar is positioned again once the view has its final frame and
// parent, and the day marks are then set anew on its cells.
void TicketDateViewController::showOver(ui::ViewController& screen, const std::shared_ptr<ui::ViewController>& root) {
    screen.addChildViewController(self<TicketDateViewController>());
    view()->setFrame(root->view()->frame());
    root->view()->addSubview(view());
    didMoveToParentViewController(&screen);
    ui::addOverlay(screen, view(), [weak = weakSelf<TicketDateViewController>()] {
        if (auto me = weak.lock()) me->close();
    });
    calendar->repositionViews();
    markSelectableDays();
}

void TicketDateViewController::markSelectableDays() {
    // The seven days that can be chosen carry their offset from the server's day ("ticketDate.day1" is
    // the day after), so a script can pick one without knowing the date.
    const auto server = midnightOf(serverDate);
    if (!server || !calendarContent) return;
    for (auto& month : calendarContent->monthsViews)
        for (auto& week : month->weeksViews)
            for (auto& cell : week->daysViews) {
                // Offsets are compared with half a day of tolerance and then rounded, since a
                // clock change can make a day 23 or 25 hours long: 23 hours is 0.96 days, and 0.96
                // + 0.5 still casts to 1.
                const double days = cell->date().timeIntervalSince(*server) / 86400.0;
                // A cell that pads a month with a neighbour's day is skipped, so a date shown in
                // two months does not carry the same mark twice. The range runs from 0, the
                // server's day, to 6.
                const bool mine = !cell->isOtherMonth() && days > -0.5 && days < kLimitDays + 0.5;
                cell->testId = mine ? "ticketDate.day" + std::to_string(static_cast<int>(days + 0.5)) : "";
            }
}

// Several paths can arrive here, so the flag is set before anything is removed and later calls
// return at once. Callers hold a locked pointer, which keeps the object alive even if its parent
// drops it. The view is asked for only if loaded, as asking would otherwise create it.
void TicketDateViewController::close() {
    if (closed_) return;
    closed_ = true;
    if (isViewLoaded()) view()->removeFromSuperview();
    removeFromParentViewController();
}

void TicketDateViewController::loadView() { setView(ui::View::create(MainScreen::bounds())); }

void TicketDateViewController::viewDidLoad() {
    auto v = view();
    v->setBackgroundColor(gfx::Color::black().withAlpha(0.5));
    const double w = v->bounds().width(), h = v->bounds().height();
    // A touch on the dimmed area closes the overlay without a choice.
    auto dim = ui::Button::createWithType(ui::ButtonType::Custom);
    // The button fills the view and is added before the card, so the card lies above it and
    // touches on the card do not count as touches outside.
    dim->setFrame(v->bounds());
    dim->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    dim->testId = "ticketDate.blank";
    std::weak_ptr<TicketDateViewController> weak = weakSelf<TicketDateViewController>();
    dim->addTarget(
        std::weak_ptr<void>(self()),
        [weak](ui::Control&) {
            if (auto me = weak.lock()) me->close();
        },
        ui::ControlEvent::TouchUpInside);
    v->addSubview(dim);

    // Strip, calendar header and day grid stacked: 414 in all. In a view 568 high the card starts
    // at (568 - 414) / 2 = 77.
    const double cardH = 90 + 44 + 280;
    card = ui::View::create(gfx::Rect{10, (h - cardH) / 2, w - 20, cardH});
    card->setBackgroundColor(gfx::Color::white());
    card->testId = "ticketDate.card";
    v->addSubview(card);
    auto strip = ui::View::create(gfx::Rect{0, 0, w - 20, 90});
    strip->setBackgroundColor(gfx::Color::rgb255(184, 0, 0));
    card->addSubview(strip);
    auto label = [&](const gfx::Rect& f, double size) {
        auto l = ui::Label::create(f);
        l->setFont(gfx::Font::system(size));
        l->setTextColor(gfx::Color::white());
        strip->addSubview(l);
        return l;
    };
    lblWeekday = label({15, 10, 120, 20}, 15);
    lblYear = label({15, 60, 120, 20}, 14);
    // Placed from the strip's right edge: in a view 320 wide the strip is 300, the month spans 165
    // to 225 and the day 225 to 285, leaving a margin of 15.
    lblMonth = label({w - 20 - 135, 12, 60, 24}, 16);
    lblDay = label({w - 20 - 75, 5, 60, 80}, 44);
    lblMonth->setTextAlignment(gfx::TextAlignment::Right);
    lblDay->setTextAlignment(gfx::TextAlignment::Center);

    calendarHeader = TUCalendarHeaderView::create(gfx::Rect{0, 90, w - 20, 44});
    calendarContent = TUCalendarContentView::create(gfx::Rect{0, 134, w - 20, 280});
    card->addSubview(calendarHeader);
    card->addSubview(calendarContent);
    TUCalendarView::defaultCalendar().firstWeekday = 1;
    calendar = TUCalendarView::create();
    calendar->setHeaderView(calendarHeader);
    calendar->setContentView(calendarContent);
    calendar->setDataSource(weakSelf<TicketDateViewController>());
    const auto server = midnightOf(serverDate);
    // If the server's date cannot be read, the calendar opens on the device's day, and no last day
    // is set below.
    const fnd::Date first = server.value_or(fnd::Date::now());
    calendar->setCurrentDate(first);
    calendar->setDateServer(server);
    calendar->setLimitDays(kLimitDays);
    // Seven days counted from the server's date, whatever the device's clock says.
    if (server) calendar->setDateLimit(server->addingTimeInterval(static_cast<double>(kLimitDays) * 86400.0));
    // With no earlier choice the server's day is marked; a choice that cannot be read marks none.
    const auto marked = selectedDate.empty() ? server : midnightOf(selectedDate);
    calendar->setDateSelected(marked);
    calendar->reloadData();
    // Comes after reloadData because it walks the calendar's day cells.
    markSelectableDays();

    // The strip shows the day the calendar opens on, not the chosen one. Both calendar numbers
    // start at 1 and are shifted to start at 0: weekday 1 gives (1 + 6) % 7 = 0, month 12 gives
    // (12 + 11) % 12 = 11.
    const auto c = TUCalendarView::defaultCalendar().components(first);
    lblWeekday->setText(kWeekdays[(c.weekday + 6) % 7]);
    lblMonth->setText(kMonths[(c.month + 11) % 12]);
    lblDay->setText(std::to_string(c.day));
    lblYear->setText(std::to_string(c.year));
}

// The flag is set before the callback runs, so further touches during the half second until
// closing are ignored. The delayed call holds a weak pointer and does nothing if the overlay is
// gone or already closed by then.
void TicketDateViewController::calendarDidDateSelected(TUCalendarView&, const std::string& date) {
    if (closed_ || chosen_) return;
    chosen_ = true;
    if (TicketDateSelected) TicketDateSelected(date);
    std::weak_ptr<TicketDateViewController> weak = weakSelf<TicketDateViewController>();
    fnd::Queue::main().after(0.5, [weak] {
        if (auto me = weak.lock()) me->close();
    });
}
