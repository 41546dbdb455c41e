/*
 * Declares a bottom sheet that is its own picker's data source and delegate, along with the
 * interface through which it reports the outcome. The caller fills dataSouce, shows the sheet, and
 * reads currentIndex when selectComplete arrives.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/widgets/BottomSheet.h"
#include "platform/ui/PickerView.h"

class KXPickerToolView;

class KXPickerToolViewDelegate {
public:
    virtual ~KXPickerToolViewDelegate() = default;
    // Both calls default to doing nothing, so a delegate overrides only what it needs.
    virtual void pickerCancel() {}
    virtual void selectComplete(KXPickerToolView& sheet) {}
};

// The one-column text sheet (gender, cabin class, room count, arrival time...).
class KXPickerToolView : public BottomSheet, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    static std::shared_ptr<KXPickerToolView> create();
    KXPickerToolView();

    std::weak_ptr<KXPickerToolViewDelegate> delegate;
    // Change it through setDataSouce: assigning the field directly doesn't reload the wheel.
    std::vector<std::string> dataSouce{"1间", "2间", "3间", "4间", "5间", "6间", "7间", "8间"};
    // Writing this directly doesn't move the wheel, and a later setCurrentIndex with the same
    // value returns early.
    int currentIndex = 0;
    int pType = 1;
    // Attached by the caller, not used by the sheet.
    std::shared_ptr<void> targetObj;
    // Kept by showWithAnimation and dismissWithAnimation, which return early when it already has
    // the state they want.
    bool isShow = false;

    const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }
    void setDataSouce(const std::vector<std::string>& list);
    void setCurrentIndex(int index);
    void setPType(int type) { pType = type; }
    void setTargetObj(std::shared_ptr<void> obj) { targetObj = std::move(obj); }

    void showWithAnimation(bool animated);
    void dismissWithAnimation(bool animated);
    void cancel() override;
    void editDone() override;

    int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    int numberOfRowsInComponent(ui::PickerView&, int) override { return static_cast<int>(dataSouce.size()); }
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int) override;
    double rowHeightForComponent(ui::PickerView&, int) override { return 40; }

private:
    std::shared_ptr<ui::PickerView> pickerView_;
};
