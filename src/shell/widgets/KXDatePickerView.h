#pragma once
#include <memory>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/ui/PickerView.h"
#include "shell/widgets/KXBottomSheet.h"

class KXDatePickerView;

class KXDatePickerViewDelegate {
public:
    virtual ~KXDatePickerViewDelegate() = default;
    virtual void didSelectDate(fnd::Date date) {}
    virtual void datePickerViewDidSelectDate(KXDatePickerView& sheet, fnd::Date date) {}
};

// The date sheet (birthdays, insurance dates): year, month and day wheels
// limited to the hundred years up to the moment the sheet was made.
class KXDatePickerView : public KXBottomSheet, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    static std::shared_ptr<KXDatePickerView> create();
    KXDatePickerView();

    std::weak_ptr<KXDatePickerViewDelegate> delegate;
    bool isShow = false;

    const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }
    // The wheel's date; setting one outside the limits takes the nearest limit.
    fnd::Date date() const { return date_; }
    void setDate(fnd::Date d);
    fnd::Date minimumDate() const { return minimumDate_; }
    fnd::Date maximumDate() const { return maximumDate_; }

    void showWithAnimation(bool animated);
    void dismissWithAnimation(bool animated);
    void cancel() override;
    void editDone() override;

    int numberOfComponentsInPickerView(ui::PickerView&) override { return 3; }
    int numberOfRowsInComponent(ui::PickerView&, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int component) override;
    double rowHeightForComponent(ui::PickerView&, int) override { return 40; }
    void didSelectRow(ui::PickerView&, int row, int component) override;

private:
    void showDate();
    fnd::Calendar calendar_;
    fnd::Date date_, minimumDate_, maximumDate_;
    int minYear_ = 1970;
    std::shared_ptr<ui::PickerView> pickerView_;
};
