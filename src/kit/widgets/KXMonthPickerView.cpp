/*
 * Runs a two-wheel sheet, months in component 0 and years in component 1, and hands the first day
 * of the chosen month to the delegate. The wheels themselves hold the selection: setMonthYear
 * turns a month and year into rows, and date() turns the rows back.
 */
#include "kit/widgets/KXMonthPickerView.h"

#include "platform/foundation/DateFormatter.h"

std::shared_ptr<KXMonthPickerView> KXMonthPickerView::create() {
    auto v = std::make_shared<KXMonthPickerView>();
    v->connectToolbar();
    v->pickerView_->setDataSource(v);
    v->pickerView_->setDelegate(v);
    auto now = v->calendar_.components(fnd::Date::now());
    v->setMonthYear(now.month, now.year);
    return v;
}

KXMonthPickerView::KXMonthPickerView() : BottomSheet(100.0) {
    pickerView_ = ui::PickerView::create(wheelFrame());
    pickerView_->setBackgroundColor(gfx::Color::white());
    addSubview(pickerView_);
}

void KXMonthPickerView::setMonthYear(int month, int year) {
    // One value out of range rejects the whole call, and both wheels stay where they are.
    if (month < 1 || month > 12 || year < kFirstYear || year > kLastYear) return;
    // Month 3 goes to row 12 * 50 + 3 - 1 = 602; date() reads it back as 602 % 12 + 1 = 3.
    pickerView_->selectRow(rowForMonth(month), 0, false);
    pickerView_->selectRow(year - kFirstYear, 1, false);
}

fnd::Date KXMonthPickerView::date() const {
    int month = pickerView_->selectedRowInComponent(0) % 12 + 1;
    int year = kFirstYear + pickerView_->selectedRowInComponent(1);
    return calendar_.date(year, month, 1);
}

int KXMonthPickerView::numberOfRowsInComponent(ui::PickerView&, int component) {
    return component == 0 ? 12 * kMonthRounds : kLastYear - kFirstYear + 1;
}

std::optional<std::string> KXMonthPickerView::titleForRow(ui::PickerView&, int row, int component) {
    if (component == 0) {
        static const auto names = fnd::DateFormatter().monthSymbols();
        return row >= 0 && row < 12 * kMonthRounds ? std::optional<std::string>(names[static_cast<size_t>(row % 12)])
                                                   : std::nullopt;
    }
    return std::to_string(kFirstYear + row);
}

std::optional<gfx::Color> KXMonthPickerView::titleColorForRow(ui::PickerView&, int row, int component) {
    // The month is compared without the year, so its row is coloured in each round of the wheel.
    if (component != 0 || row % 12 + 1 != calendar_.components(fnd::Date::now()).month) return std::nullopt;
    return gfx::Color::rgb255(0, 122, 255);
}

void KXMonthPickerView::didSelectRow(ui::PickerView& wheel, int row, int component) {
    if (component != 0) return;
    // Row 613 is month 2, so the wheel jumps to row 601, which has the same title; without
    // animation the jump doesn't show.
    if (int middle = rowForMonth(row % 12 + 1); row != middle) wheel.selectRow(middle, 0, false);
}

void KXMonthPickerView::showWithAnimation(bool animated) { slideIn(animated); }
void KXMonthPickerView::dismissWithAnimation(bool animated) { slideOut(animated); }
void KXMonthPickerView::cancel() { dismissWithAnimation(true); }

void KXMonthPickerView::editDone() {
    // The delegate may release the sheet, which must live on until dismissWithAnimation has been
    // called.
    auto keep = self<KXMonthPickerView>();
    if (auto d = delegate.lock()) d->didSelectDate(date());
    dismissWithAnimation(true);
}
