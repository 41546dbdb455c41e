/*
 * Declares the picker sheet and the delegate it reports to. A caller creates the sheet through
 * create, sets one list and, if wanted, an index path, then shows it; on completion the delegate
 * receives the sheet itself and reads the pick fields from it.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Insurance/KXPolicyType.h"
#include "HttpKit/Member/KXCardType.h"
#include "kit/widgets/BottomSheet.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/PickerView.h"

class GWPickerView;

// Both callbacks have empty bodies, so an implementer overrides only those it needs.
class GWPickerViewDelegate {
public:
    virtual ~GWPickerViewDelegate() = default;
    virtual void pickerCancel() {}
    virtual void selectCompleteForIndexPath(GWPickerView&, const std::optional<ui::IndexPath>&) {}
};

// A one-wheel sheet choosing a document type or a gift-insurance type. It
// keeps copies of the lists it is given and reports only the shown list's
// row, so a caller's arrays are never emptied and no value outlives its list.
class GWPickerView : public BottomSheet, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    static std::shared_ptr<GWPickerView> create();
    GWPickerView();

    // Weak, so a screen that owns the sheet and is also its delegate does not form a cycle.
    std::weak_ptr<GWPickerViewDelegate> delegate;
    // Filled together from one row: pickIdCode for a document type, or the two insurance fields
    // for a policy type. A field is also empty when the list entry has no such value.
    std::optional<std::string> pickResult, pickIdCode, pickInsuranceCode, pickinsuranceProvision;
    // Handed back unchanged on completion, so the delegate can tell which table row asked for the
    // choice.
    std::optional<ui::IndexPath> indexPath;

    // Each setter replaces the other kind of list; the last one called decides what the wheel
    // shows.
    void setIdList(std::vector<KXCardType> list);
    void setInsuranceList(std::vector<KXPolicyType> list);
    void setIndexPath(const ui::IndexPath& ip) { indexPath = ip; }
    const std::vector<std::string>& dataList() const { return dataList_; }
    const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }

    void showWithAnimation(bool animated);
    void dismissWithAnimation(bool animated);
    void clearData();
    void cancel() override;
    void editDone() override;

    int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    // The count comes from the titles, the same vector titleForRow and selectRow check their
    // bounds against.
    int numberOfRowsInComponent(ui::PickerView&, int) override { return static_cast<int>(dataList_.size()); }
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int) override;
    double rowHeightForComponent(ui::PickerView&, int) override { return 40; }
    void didSelectRow(ui::PickerView&, int row, int) override;

private:
    void selectRow(int row);
    void clearPicks();
    std::vector<KXCardType> idList_;
    std::vector<KXPolicyType> insuranceList_;
    // Titles of the shown rows, index for index with whichever typed list is filled.
    std::vector<std::string> dataList_;
    std::shared_ptr<ui::PickerView> pickerView_;
};
