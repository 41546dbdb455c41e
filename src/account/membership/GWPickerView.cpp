/*
 * Runs a one-wheel sheet over either of two lists. Setting a list rebuilds the row titles and
 * empties the other list; showing the sheet or turning the wheel copies the chosen row into the
 * public pick fields, which the delegate reads when editDone calls it.
 */
#include "account/membership/GWPickerView.h"

// Wiring needs a shared pointer to the finished object, which the constructor cannot supply. A
// picker built directly has no data source or delegate on its wheel.
std::shared_ptr<GWPickerView> GWPickerView::create() {
    auto v = std::make_shared<GWPickerView>();
    v->connectToolbar();
    v->pickerView_->setDataSource(v);
    v->pickerView_->setDelegate(v);
    return v;
}

GWPickerView::GWPickerView() : BottomSheet(std::nullopt) {
    pickerView_ = ui::PickerView::create(wheelFrame());
    pickerView_->setBackgroundColor(gfx::Color::white());
    pickerView_->showsSelectionIndicator = true;
    addSubview(pickerView_);
}

void GWPickerView::setIdList(std::vector<KXCardType> list) {
    idList_ = std::move(list);
    // With the other list empty, selectRow can only fill the codes of the kind now shown.
    insuranceList_.clear();
    dataList_.clear();
    // An entry without a name still adds an empty title, so row numbers keep matching the list's
    // indices.
    for (const auto& t : idList_) dataList_.push_back(t.certifacateName.value_or(""));
    pickerView_->reloadAllComponents();
}

void GWPickerView::setInsuranceList(std::vector<KXPolicyType> list) {
    insuranceList_ = std::move(list);
    idList_.clear();
    dataList_.clear();
    for (const auto& t : insuranceList_) dataList_.push_back(t.insuranceTypeName.value_or(""));
    pickerView_->reloadAllComponents();
}

std::optional<std::string> GWPickerView::titleForRow(ui::PickerView&, int row, int) {
    if (row < 0 || row >= static_cast<int>(dataList_.size())) return std::nullopt;
    return dataList_[static_cast<size_t>(row)];
}

void GWPickerView::didSelectRow(ui::PickerView&, int row, int) { selectRow(row); }

void GWPickerView::clearPicks() {
    pickResult.reset();
    pickIdCode.reset();
    pickInsuranceCode.reset();
    pickinsuranceProvision.reset();
}

// Ignores a row outside the titles and keeps the earlier picks. With three document types, row 2
// sets pickResult and pickIdCode and leaves both insurance fields empty, while row 3 changes
// nothing.
void GWPickerView::selectRow(int row) {
    if (row < 0 || row >= static_cast<int>(dataList_.size())) return;
    auto r = static_cast<size_t>(row);
    clearPicks();
    pickResult = dataList_[r];
    if (r < idList_.size()) pickIdCode = idList_[r].certifacateCode;
    if (r < insuranceList_.size()) {
        pickInsuranceCode = insuranceList_[r].insuranceTypeCode;
        pickinsuranceProvision = insuranceList_[r].insuranceProvision;
    }
}

void GWPickerView::showWithAnimation(bool animated) {
    // An empty list reports nothing rather than an earlier choice.
    if (dataList_.empty()) clearPicks();
    // Row 0 becomes the pick before the wheel moves, so confirming at once reports the first
    // entry.
    selectRow(0);
    if (!dataList_.empty()) pickerView_->selectRow(0, 0, animated);
    slideIn(animated);
    pickerView_->reloadAllComponents();
}

void GWPickerView::dismissWithAnimation(bool animated) {
    // A sheet that is not on screen has nothing to slide out, so repeated dismissals are harmless.
    if (!superview()) return;
    slideOut(animated);
}

// Empties the titles only; the typed lists and the current picks stay.
void GWPickerView::clearData() { dataList_.clear(); }

void GWPickerView::cancel() {
    if (auto d = delegate.lock()) d->pickerCancel();
    dismissWithAnimation(true);
}

void GWPickerView::editDone() {
    // The delegate may drop its last reference to the sheet during the call; this one keeps the
    // object alive for the dismissal.
    auto keep = self<GWPickerView>();
    if (auto d = delegate.lock()) d->selectCompleteForIndexPath(*this, indexPath);
    dismissWithAnimation(true);
}
