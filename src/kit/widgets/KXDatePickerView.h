#pragma once
#include <memory>

#include "kit/widgets/BottomSheet.h"
#include "platform/foundation/Date.h"
#include "platform/ui/DatePicker.h"

class KXDatePickerView;

class KXDatePickerViewDelegate {
public:
    virtual ~KXDatePickerViewDelegate() = default;
    virtual void didSelectDate(fnd::Date date) {}
    virtual void datePickerViewDidSelectDate(KXDatePickerView& sheet, fnd::Date date) {}
};

// The date sheet (birthdays, insurance dates): the platform's date wheels,
// limited to the hundred years up to the moment the sheet was made.
class KXDatePickerView : public BottomSheet {
public:
    static std::shared_ptr<KXDatePickerView> create();
    KXDatePickerView();

    std::weak_ptr<KXDatePickerViewDelegate> delegate;
    bool isShow = false;

    const std::shared_ptr<ui::DatePicker>& pickerView() const { return pickerView_; }
    fnd::Date date() const { return pickerView_->date(); }
    // A date outside the limits takes the nearest limit.
    void setDate(fnd::Date d);
    fnd::Date minimumDate() const { return *pickerView_->minimumDate; }
    fnd::Date maximumDate() const { return *pickerView_->maximumDate; }

    void showWithAnimation(bool animated);
    void dismissWithAnimation(bool animated);
    void cancel() override;
    void editDone() override;

private:
    std::shared_ptr<ui::DatePicker> pickerView_;
};
