/*
 * Shows a date as picker wheels and turns wheel movements back into a date. The nested data source
 * answers the inner picker from the mode's columns and the stored date, and reports a turned wheel
 * to wheelChanged. That reads the rows back, stores a clamped date, sets the wheels to it and
 * sends ValueChanged; setDate stores and syncs without sending. The inner picker is created on
 * first use, at the latest by layout, and until then changes only update the stored state.
 */
#include "platform/ui/DatePicker.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/PickerView.h"

namespace ui {

namespace {
// Both years are included, which gives 201 rows; row 0 is 1900 and row 124 is 2024.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;
std::string two(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}
}  // namespace

// The picker's data source and delegate, on the date picker's behalf.
class DatePicker::Wheels : public PickerViewDataSource, public PickerViewDelegate {
public:
    DatePicker* owner = nullptr;
    int numberOfComponentsInPickerView(PickerView&) override { return static_cast<int>(owner->columns().size()); }
    // The Day count follows the stored date's month and year, so the wheels must be reloaded
    // whenever date_ changes. With a minuteInterval of 15 the Minute wheel has 4 rows: 00, 15, 30
    // and 45.
    int numberOfRowsInComponent(PickerView& p, int c) override {
        auto comps = owner->calendar.components(owner->date_);
        switch (owner->columns()[static_cast<size_t>(c)]) {
            case Column::Year:
                return kLastYear - kFirstYear + 1;
            case Column::Month:
                return 12;
            case Column::Day:
                return fnd::Calendar::daysInMonth(comps.year, comps.month);
            case Column::Hour:
                return 24;
            case Column::Minute:
                return 60 / std::max(1, owner->minuteInterval);
        }
        return 0;
    }
    std::optional<std::string> titleForRow(PickerView&, int row, int c) override {
        switch (owner->columns()[static_cast<size_t>(c)]) {
            case Column::Year:
                return std::to_string(kFirstYear + row) + "年";
            case Column::Month:
                return std::to_string(row + 1) + "月";
            case Column::Day:
                return std::to_string(row + 1) + "日";
            case Column::Hour:
                return two(row);
            case Column::Minute:
                return two(row * std::max(1, owner->minuteInterval));
        }
        return std::nullopt;
    }
    // The row and column are ignored because wheelChanged reads all wheels again.
    void didSelectRow(PickerView&, int, int) override { owner->wheelChanged(); }
};

// An empty frame keeps its origin and gets a size of 320 by 216.
DatePicker::DatePicker(const gfx::Rect& frame)
    : Control(frame.isEmpty() ? gfx::Rect{frame.x(), frame.y(), 320, 216} : frame), date_(fnd::Date::now()) {}

const std::shared_ptr<PickerView>& DatePicker::pickerView() {
    if (!picker_) {
        picker_ = PickerView::create(bounds());
        wheels_ = std::make_shared<Wheels>();
        wheels_->owner = this;
        addSubview(picker_);
        picker_->setDataSource(wheels_);
        picker_->setDelegate(wheels_);
        // Needs picker_ and its data source in place: syncWheels returns early without a picker,
        // and the rows come from the data source.
        syncWheels();
    }
    return picker_;
}

// The order here is the order of the wheels; a component index from the picker view is an index
// into this list.
std::vector<DatePicker::Column> DatePicker::columns() const {
    switch (mode_) {
        case DatePickerMode::Date:
            return {Column::Year, Column::Month, Column::Day};
        case DatePickerMode::Time:
        case DatePickerMode::CountDownTimer:
            return {Column::Hour, Column::Minute};
        case DatePickerMode::DateAndTime:
            return {Column::Year, Column::Month, Column::Day, Column::Hour, Column::Minute};
    }
    return {};
}

void DatePicker::setDatePickerMode(DatePickerMode m) {
    mode_ = m;
    if (picker_) {
        picker_->reloadAllComponents();
        syncWheels();
    }
}

// The maximum is applied last, so it wins if the two limits cross. Changing a limit does not touch
// date_ until the next setDate or wheel turn.
fnd::Date DatePicker::clamp(fnd::Date d) const {
    if (minimumDate && d < *minimumDate) d = *minimumDate;
    if (maximumDate && d > *maximumDate) d = *maximumDate;
    return d;
}

void DatePicker::setDate(fnd::Date d, bool) {
    date_ = clamp(d);
    syncWheels();
}

void DatePicker::syncWheels() {
    if (!picker_) return;
    auto c = calendar.components(date_);
    auto cols = columns();
    // Reload before selecting, as a new month can change how many day rows there are.
    picker_->reloadAllComponents();
    for (size_t i = 0; i < cols.size(); ++i) {
        int row = 0;
        switch (cols[i]) {
            case Column::Year:
                row = c.year - kFirstYear;
                break;
            case Column::Month:
                row = c.month - 1;
                break;
            case Column::Day:
                row = c.day - 1;
                break;
            case Column::Hour:
                row = c.hour;
                break;
            case Column::Minute:
                // Rounds down to a row: minute 37 with an interval of 15 selects row 2, which
                // reads 30. The stored date keeps its 37 until a wheel is turned.
                row = c.minute / std::max(1, minuteInterval);
                break;
        }
        picker_->selectRow(row, static_cast<int>(i), false);
    }
}

void DatePicker::wheelChanged() {
    // Keeps the date picker alive while ValueChanged handlers run, since one of them may drop the
    // last reference.
    auto keep = self<DatePicker>();
    // Starting from the stored date preserves the fields that have no wheel, such as the hour and
    // minute in Date mode.
    auto c = calendar.components(date_);
    auto cols = columns();
    for (size_t i = 0; i < cols.size(); ++i) {
        int row = picker_->selectedRowInComponent(static_cast<int>(i));
        switch (cols[i]) {
            case Column::Year:
                c.year = kFirstYear + row;
                break;
            case Column::Month:
                c.month = row + 1;
                break;
            case Column::Day:
                c.day = row + 1;
                break;
            case Column::Hour:
                c.hour = row;
                break;
            case Column::Minute:
                c.minute = row * std::max(1, minuteInterval);
                break;
        }
    }
    // Turning the month from January to February 2023 with day 31 selected gives day 28 instead of
    // running past the month's end.
    c.day = std::min(c.day, fnd::Calendar::daysInMonth(c.year, c.month));
    c.second = 0;
    c.fraction = 0;
    // Taken from the wheels before the date is clamped; 1 hour and 30 minutes give 5400 seconds.
    if (mode_ == DatePickerMode::CountDownTimer) countDownDuration = c.hour * 3600.0 + c.minute * 60.0;
    date_ = clamp(calendar.date(c));
    // Moves the wheels to the date actually stored, which differs from the rows just read if the
    // day was shortened or a limit applied.
    syncWheels();
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void DatePicker::layoutSubviews() {
    Control::layoutSubviews();
    pickerView()->setFrame(bounds());
}

}  // namespace ui
