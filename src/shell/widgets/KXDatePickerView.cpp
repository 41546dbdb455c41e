/*
 * Keeps one date, date_, in step with three wheels. Moving a wheel runs didSelectRow, which builds
 * a date from all three rows and passes it to setDate; that clamps it and has showDate set the
 * wheels again. The delegate hears of the date only from editDone, not while the wheels turn or on
 * cancel.
 */
#include "shell/widgets/KXDatePickerView.h"

#include <algorithm>

std::shared_ptr<KXDatePickerView> KXDatePickerView::create() {
    auto v = std::make_shared<KXDatePickerView>();
    v->connectToolbar();
    // The picker needs a shared pointer to the sheet, which the constructor cannot give, so it is
    // wired up here before showDate loads the rows.
    v->pickerView_->setDataSource(v);
    v->pickerView_->setDelegate(v);
    v->showDate();
    return v;
}

KXDatePickerView::KXDatePickerView() : KXBottomSheet(100.0) {
    maximumDate_ = fnd::Date::now();
    // 1200 months are 100 years; the year of this limit becomes row 0 of the year wheel.
    minimumDate_ = calendar_.addingMonths(maximumDate_, -1200);
    minYear_ = calendar_.components(minimumDate_).year;
    date_ = maximumDate_;
    pickerView_ = ui::PickerView::create(wheelFrame());
    pickerView_->setBackgroundColor(gfx::Color::white());
    addSubview(pickerView_);
}

void KXDatePickerView::setDate(fnd::Date d) {
    // date_ must be set before showDate, because the day wheel takes its row count from date_.
    date_ = std::clamp(d, minimumDate_, maximumDate_);
    showDate();
}

void KXDatePickerView::showDate() {
    auto c = calendar_.components(date_);
    pickerView_->reloadAllComponents();
    pickerView_->selectRow(c.year - minYear_, 0, false);
    pickerView_->selectRow(c.month - 1, 1, false);
    pickerView_->reloadComponent(2);
    pickerView_->selectRow(c.day - 1, 2, false);
}

int KXDatePickerView::numberOfRowsInComponent(ui::PickerView&, int component) {
    switch (component) {
    // Both end years count: 1924 to 2024 gives 101 rows.
    case 0: return calendar_.components(maximumDate_).year - minYear_ + 1;
    case 1: return 12;
    default: {
        auto c = calendar_.components(date_);
        return fnd::Calendar::daysInMonth(c.year, c.month);
    }
    }
}

std::optional<std::string> KXDatePickerView::titleForRow(ui::PickerView&, int row, int component) {
    switch (component) {
    case 0: return std::to_string(minYear_ + row) + "年";
    case 1: return std::to_string(row + 1) + "月";
    default: return std::to_string(row + 1) + "日";
    }
}

void KXDatePickerView::didSelectRow(ui::PickerView& picker, int, int) {
    int year = minYear_ + picker.selectedRowInComponent(0);
    int month = picker.selectedRowInComponent(1) + 1;
    // The day wheel may still have the old month's rows: going from 31 January to February 2023
    // gives day 28.
    int day = std::min(picker.selectedRowInComponent(2) + 1, fnd::Calendar::daysInMonth(year, month));
    auto now = calendar_.components(date_);
    // Like the platform's wheel: a day past the limits springs back to the limit.
    setDate(calendar_.date(year, month, day, now.hour, now.minute, now.second));
}

void KXDatePickerView::showWithAnimation(bool animated) {
    if (isShow) return;
    isShow = true;
    slideIn(animated);
}

void KXDatePickerView::dismissWithAnimation(bool animated) {
    if (!isShow) return;
    isShow = false;
    slideOut(animated);
}

void KXDatePickerView::cancel() { dismissWithAnimation(true); }

void KXDatePickerView::editDone() {
    // Keeps the sheet alive if a delegate call drops its last other owner.
    auto keep = self<KXDatePickerView>();
    if (auto d = delegate.lock()) {
        d->didSelectDate(date_);
        d->datePickerViewDidSelectDate(*this, date_);
    }
    dismissWithAnimation(true);
}
