/*
 * Runs a sheet with one wheel of strings taken from dataSouce. Turning the wheel leaves
 * currentIndex alone; editDone reads the selected row into it and then tells the delegate, while
 * cancel reports without changing it. isShow guards the slide in and the slide out.
 */
#include "kit/widgets/KXPickerToolView.h"

std::shared_ptr<KXPickerToolView> KXPickerToolView::create() {
    auto v = std::make_shared<KXPickerToolView>();
    v->connectToolbar();
    v->pickerView_->setDataSource(v);
    v->pickerView_->setDelegate(v);
    return v;
}

KXPickerToolView::KXPickerToolView() : BottomSheet(std::nullopt) {
    pickerView_ = ui::PickerView::create(wheelFrame());
    pickerView_->setBackgroundColor(gfx::Color::white());
    pickerView_->showsSelectionIndicator = true;
    addSubview(pickerView_);
}

std::optional<std::string> KXPickerToolView::titleForRow(ui::PickerView&, int row, int) {
    if (row < 0 || row >= static_cast<int>(dataSouce.size())) return std::nullopt;
    return dataSouce[static_cast<size_t>(row)];
}

void KXPickerToolView::setDataSouce(const std::vector<std::string>& list) {
    // An equal list skips the reload.
    if (list == dataSouce) return;
    dataSouce = list;
    pickerView_->reloadAllComponents();
}

void KXPickerToolView::setCurrentIndex(int index) {
    if (index == currentIndex) return;
    currentIndex = index;
    // Unsigned comparison: a negative index never moves the wheel.
    if (static_cast<unsigned>(index) < dataSouce.size()) pickerView_->selectRow(index, 0, true);
}

void KXPickerToolView::showWithAnimation(bool animated) {
    // Repeated calls do nothing, so the sheet can't slide in twice without a dismissal between.
    if (isShow) return;
    isShow = true;
    slideIn(animated);
}

void KXPickerToolView::dismissWithAnimation(bool animated) {
    if (!isShow) return;
    isShow = false;
    slideOut(animated);
}

void KXPickerToolView::cancel() {
    // Keeps the sheet alive if the delegate lets go of it during the call.
    auto keep = self<KXPickerToolView>();
    if (auto d = delegate.lock()) d->pickerCancel();
    dismissWithAnimation(true);
}

void KXPickerToolView::editDone() {
    auto keep = self<KXPickerToolView>();
    // Must come before selectComplete, so that the delegate finds the chosen row in currentIndex.
    setCurrentIndex(pickerView_->selectedRowInComponent(0));
    if (auto d = delegate.lock()) d->selectComplete(*this);
    dismissWithAnimation(true);
}
