/*
 * Wraps the platform's date wheels in a bottom sheet and reports the chosen date to a delegate.
 * The constructor sets the limits that setDate later clamps to, and isShow makes repeated calls to
 * show or dismiss harmless. Cancel just slides the sheet out, while done reports first and then
 * does the same.
 */
#include "kit/widgets/KXDatePickerView.h"

#include <algorithm>

std::shared_ptr<KXDatePickerView> KXDatePickerView::create() {
    auto v = std::make_shared<KXDatePickerView>();
    v->connectToolbar();
    return v;
}

KXDatePickerView::KXDatePickerView() : BottomSheet(100.0) {
    pickerView_ = ui::DatePicker::create(wheelFrame());
    pickerView_->setBackgroundColor(gfx::Color::white());
    pickerView_->setDatePickerMode(ui::DatePickerMode::Date);
    fnd::Date made = fnd::Date::now();
    pickerView_->maximumDate = made;
    // 1200 months are the hundred years; both limits stay at the moment of making, however long
    // the sheet is kept.
    pickerView_->minimumDate = pickerView_->calendar.addingMonths(made, -1200);
    pickerView_->setDate(made);
    // The wheels are made on first use; the sheet shows them from the start.
    pickerView_->pickerView();
    addSubview(pickerView_);
}

void KXDatePickerView::setDate(fnd::Date d) { pickerView_->setDate(std::clamp(d, minimumDate(), maximumDate())); }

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
    // The delegate may release the sheet in its callbacks, yet it is still needed for the
    // dismissal below. The date is read once, so both callbacks get the same value.
    auto keep = self<KXDatePickerView>();
    fnd::Date chosen = date();
    if (auto d = delegate.lock()) {
        d->didSelectDate(chosen);
        d->datePickerViewDidSelectDate(*this, chosen);
    }
    dismissWithAnimation(true);
}
