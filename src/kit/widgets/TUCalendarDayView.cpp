/*
 * Draws one day cell and turns a tap on it into the calendar's selection. didTouch stores the date
 * in the calendar and posts it; each observing cell compares it with its own date in
 * didDaySelected, which is how the cell selected before clears itself. The looks of a selection
 * are all set in setSelectedAnimated, so a change of role, such as setIsOtherMonth, has to run it
 * again. The calendar is held weakly and locked at each use.
 */
#include "kit/widgets/TUCalendarDayView.h"

#include <cmath>

#include "kit/widgets/TUCalendarCircleView.h"
#include "kit/widgets/TUCalendarDataCache.h"
#include "kit/widgets/TUCalendarView.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
const gfx::Color kDayText = gfx::Color::fromHex(0x606060);

const fnd::DateFormatter& sameDayFormatter() {
    // Compares by calendar day: 08:00 and 20:00 of one day give the same text.
    static const fnd::DateFormatter f("dd-MM-yyyy", TUCalendarView::defaultCalendar().timeZone);
    return f;
}
}  // namespace

// The recognizer and the observer are wired here because they need a weak pointer, which the
// constructor can't have yet. A cell built without create doesn't react to taps or to other cells.
std::shared_ptr<TUCalendarDayView> TUCalendarDayView::create(const gfx::Rect& frame) {
    auto v = std::make_shared<TUCalendarDayView>(frame);
    std::weak_ptr<TUCalendarDayView> weak = v;
    auto tap = ui::TapGestureRecognizer::create();
    tap->addTarget(v, [weak](ui::GestureRecognizer& g) {
        if (g.state() != ui::GestureState::Ended) return;
        if (auto self = weak.lock()) self->didTouch();
    });
    v->addGestureRecognizer(tap);
    fnd::NotificationCenter::defaultCenter().addObserver(v, TUCalendarView::kDaySelectedNotification,
                                                         [weak](const fnd::Notification& n) {
                                                             if (auto self = weak.lock()) self->didDaySelected(n);
                                                         });
    return v;
}

TUCalendarDayView::TUCalendarDayView(const gfx::Rect& frame) : ui::View(frame) {
    backgroundView = ui::View::create();
    checkedView = TUCalendarCircleView::create();
    checkedView->setHidden(true);
    circleView = TUCalendarCircleView::create();
    textLabel = ui::Label::create();
    textLabel->setTextAlignment(gfx::TextAlignment::Center);
    textLabel->setFont(gfx::Font::system(15));
    addSubview(backgroundView);
    addSubview(checkedView);
    addSubview(circleView);
    addSubview(textLabel);
    userInteractionEnabled = true;
}

void TUCalendarDayView::layoutSubviews() {
    configureConstraintsForSubviews();
    ui::View::layoutSubviews();
}

void TUCalendarDayView::configureConstraintsForSubviews() {
    double w = bounds().width(), h = bounds().height();
    textLabel->setFrame({0, 0, w, h});
    backgroundView->setFrame({0, 0, w, h});
    // A cell of 46 by 40 gets a circle of 34 and an event disc of 33.
    double d = std::round(std::min(w, h)) - 6;
    // The transform may be scaled mid-animation: place through bounds and centre.
    circleView->setBounds({0, 0, d, d});
    circleView->setCenter({w / 2, h / 2});
    circleView->setCornerRadius(d / 2);
    checkedView->setBounds({0, 0, d - 1, d - 1});
    checkedView->setCenter({w / 2, h / 2});
    checkedView->setCornerRadius((d - 1) / 2);
}

void TUCalendarDayView::setDate(fnd::Date date) {
    // One formatter serves all cells. It takes dayFormat from the calendar of the first cell to
    // get a date and keeps it, so the calendar should be set before that.
    static fnd::DateFormatter dayText;
    static bool made = false;
    if (!made) {
        made = true;
        dayText.timeZone = TUCalendarView::defaultCalendar().timeZone;
        auto cal = calendar.lock();
        dayText.dateFormat = cal ? cal->dayFormat : "d";
    }
    date_ = date;
    textLabel->setText(dayText.stringFromDate(date));
    // Both caches were worked out from the old date.
    cacheIsToday_ = -1;
    cacheCurrentDateText_.clear();
}

void TUCalendarDayView::setIsOtherMonth(bool other) {
    isOtherMonth_ = other;
    setSelectedAnimated(isSelected_, false);
}

bool TUCalendarDayView::isSameDate(fnd::Date other) {
    if (cacheCurrentDateText_.empty()) cacheCurrentDateText_ = sameDayFormatter().stringFromDate(date_);
    return cacheCurrentDateText_ == sameDayFormatter().stringFromDate(other);
}

bool TUCalendarDayView::isToday() {
    // -1 means not worked out yet; the answer then stays until setDate resets it.
    if (cacheIsToday_ < 0) cacheIsToday_ = isSameDate(fnd::Date::now()) ? 1 : 0;
    return cacheIsToday_ == 1;
}

bool TUCalendarDayView::isSelectedDate() const {
    auto cal = calendar.lock();
    // Compares exact instants, unlike isSameDate, so dateSelected must hold the very time that the
    // cell's date holds.
    return cal && cal->dateSelected && *cal->dateSelected == date_;
}

bool TUCalendarDayView::isInLimit() const {
    auto cal = calendar.lock();
    if (!cal) return false;
    // Both ends are included, and a missing bound leaves its side open. Without a calendar no day
    // is in the limit, so taps do nothing.
    if (cal->dateServer && date_ < *cal->dateServer) return false;
    if (cal->dateLimit() && date_ > *cal->dateLimit()) return false;
    return true;
}

int TUCalendarDayView::monthIndexForDate(fnd::Date date) {
    return TUCalendarView::defaultCalendar().components(date).month;
}

void TUCalendarDayView::reloadData() {
    auto cal = calendar.lock();
    // Today never shows the event disc, so the data source isn't asked.
    if (isToday())
        checkedView->setHidden(true);
    else
        checkedView->setHidden(!(cal && cal->dataCache()->haveCheckedin(date_)));
    // A page gets new dates as the months move, so the selection is worked out again from the
    // calendar, not kept from the cell's last date.
    bool selected = cal && cal->currentDateSelected && isSameDate(*cal->currentDateSelected);
    setSelectedAnimated(selected, false);
}

void TUCalendarDayView::reloadLayout() {
    textLabel->setTextAlignment(gfx::TextAlignment::Center);
    textLabel->setFont(gfx::Font::system(15));
    backgroundView->setBackgroundColor(gfx::Color::clear());
    backgroundView->setBorder(0, gfx::Color::clear());
    configureConstraintsForSubviews();
    setSelectedAnimated(isSelected_, false);
}

void TUCalendarDayView::setSelectedAnimated(bool selected, bool animated) {
    bool old = isSelected_;
    isSelected_ = selected;
    // Selecting an already selected cell again must not replay the growing circle.
    bool animate = selected != old && animated;
    const gfx::AffineTransform identity;
    const gfx::AffineTransform small = gfx::AffineTransform::scaling(0.1, 0.1);
    double opacity = 1;
    // Sets the starting look at once, even inside a running animation; only the opacity and scale
    // in apply below may be animated.
    ui::View::performWithoutAnimation([&] {
        circleView->setTransform(identity);
        if (isOtherMonth_) {
            textLabel->setHidden(true);
            circleView->setColor(gfx::Color::white());
            checkedView->setColor(gfx::Color::white());
            // Leaves only this closure. apply still runs with opacity 1, so the cell shows a plain
            // white disc without a number.
            return;
        }
        textLabel->setHidden(false);
        if (isSelectedDate()) {
            // Clear turns the circle into a red ring, which marks the calendar's dateSelected even
            // while another day is the selected one.
            circleView->setColor(gfx::Color::clear());
            textLabel->setTextColor(kDayText);
            textLabel->setAlpha(1);
            if (selected) {
                circleView->setColor(TUCalendarCircleView::kRed);
                textLabel->setTextColor(gfx::Color::white());
                checkedView->setColor(gfx::Color::white());
                // Starts at a tenth of its size, so that apply lets it grow: a circle of 34 begins
                // at 3.4.
                circleView->setTransform(small);
            }
        } else if (selected) {
            circleView->setColor(TUCalendarCircleView::kRed);
            textLabel->setTextColor(gfx::Color::white());
            checkedView->setColor(gfx::Color::white());
            circleView->setTransform(small);
        } else {
            checkedView->setColor(gfx::Color::white());
            textLabel->setTextColor(kDayText);
            textLabel->setAlpha(isInLimit() ? 1 : 0.5);
            // The circle's colour is left alone here, so a red disc fades out as red when the cell
            // is deselected.
            opacity = 0;
        }
    });
    // The closure holds the circle itself, so the animation doesn't depend on the cell staying
    // alive.
    auto circle = circleView;
    auto apply = [circle, opacity, identity] {
        circle->setAlpha(opacity);
        circle->setTransform(identity);
    };
    if (animate)
        ui::View::animate(0.3, apply);
    else
        ui::View::performWithoutAnimation(apply);
}

void TUCalendarDayView::didTouch() {
    // The data source or a page change may release this cell while the method is still running.
    auto keep = std::static_pointer_cast<TUCalendarDayView>(self<ui::View>());
    if (!isInLimit()) return;
    // Done before the post, so this cell's own didDaySelected finds it already selected and leaves
    // the animation alone.
    setSelectedAnimated(true, true);
    auto cal = calendar.lock();
    if (!cal) return;
    // Stored before anyone is told, so listeners that read the calendar see the new day.
    cal->currentDateSelected = date_;
    fnd::NotificationCenter::defaultCenter().post(TUCalendarView::kDaySelectedNotification,
                                                  std::make_shared<fnd::Date>(date_));
    if (auto ds = cal->dataSource.lock()) {
        // A formatter per tap, in the local time zone.
        fnd::DateFormatter local("yyyy-MM-dd");
        ds->calendarDidDateSelected(*cal, local.stringFromDate(date_));
    }
    if (!isOtherMonth_) return;
    // Months are compared modulo 12 so that the turn of the year works. From December, c is 12 and
    // January matches (12 + 1) % 12 = 1; from January, December becomes 0 and matches (1 + 11) %
    // 12 = 0.
    int m = monthIndexForDate(date_) % 12;
    int c = monthIndexForDate(cal->currentDate);
    if (m == (c + 1) % 12)
        cal->loadNextPage();
    else if (m == (c + 11) % 12)
        cal->loadPreviousPage();
}

void TUCalendarDayView::didDaySelected(const fnd::Notification& n) {
    // The cast isn't checked, so whoever posts this notification must send an fnd::Date; a null
    // object is ignored.
    auto date = std::static_pointer_cast<fnd::Date>(n.object);
    if (!date) return;
    bool same = isSameDate(*date);
    // Only cells whose state changes are redrawn: usually the newly chosen day and the one chosen
    // before.
    if (same && !isSelected_)
        setSelectedAnimated(true, true);
    else if (!same && isSelected_)
        setSelectedAnimated(false, true);
}
