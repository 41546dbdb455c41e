#pragma once
#include <memory>

#include "kit/widgets/BottomSheet.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/ui/PickerView.h"

class KXMonthPickerViewDelegate {
public:
    virtual ~KXMonthPickerViewDelegate() = default;
    // The first day of the chosen month.
    virtual void didSelectDate(fnd::Date date) {}
};

// The month sheet (credit-card expiry): a month wheel that wraps round (after 十二月 comes 一月)
// and a year wheel of 1900 to 2100; the current month's rows are marked.
class KXMonthPickerView : public BottomSheet, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    static constexpr int kFirstYear = 1900;
    static constexpr int kLastYear = 2100;
    // The month wheel repeats the twelve months; the selection is brought back to the middle
    // round after every turn, so it never reaches an end.
    static constexpr int kMonthRounds = 100;
    static int rowForMonth(int month) { return 12 * (kMonthRounds / 2) + month - 1; }

    static std::shared_ptr<KXMonthPickerView> create();
    KXMonthPickerView();

    std::weak_ptr<KXMonthPickerViewDelegate> delegate;

    const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }
    // The first day of the month and year the wheels show.
    fnd::Date date() const;
    void setMonthYear(int month, int year);

    void showWithAnimation(bool animated);
    void dismissWithAnimation(bool animated);
    void cancel() override;
    void editDone() override;

    int numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
    int numberOfRowsInComponent(ui::PickerView&, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int component) override;
    double rowHeightForComponent(ui::PickerView&, int) override { return 40; }
    std::optional<gfx::Color> titleColorForRow(ui::PickerView&, int row, int component) override;
    void didSelectRow(ui::PickerView&, int row, int component) override;

private:
    fnd::Calendar calendar_;
    std::shared_ptr<ui::PickerView> pickerView_;
};
