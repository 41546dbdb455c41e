#pragma once
#include <memory>
#include <optional>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/ui/Control.h"

namespace ui {

class PickerView;

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

// Wheels for a date and/or a time, read in the calendar's zone. Turning a
// wheel (the inner picker view) changes the date within the minimum and
// maximum and sends ValueChanged.
class DatePicker : public Control {
    FND_CREATE(DatePicker)
public:
    explicit DatePicker(const gfx::Rect& frame = {});

    DatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(DatePickerMode m);
    fnd::Date date() const { return date_; }
    void setDate(fnd::Date d, bool animated = false);
    std::optional<fnd::Date> minimumDate, maximumDate;
    int minuteInterval = 1;
    fnd::Calendar calendar = fnd::Calendar::current();
    // Seconds, for the count-down mode.
    double countDownDuration = 0;

    const std::shared_ptr<PickerView>& pickerView();
    void layoutSubviews() override;

private:
    class Wheels;
    enum class Column { Year, Month, Day, Hour, Minute };
    std::vector<Column> columns() const;
    void syncWheels();
    void wheelChanged();
    fnd::Date clamp(fnd::Date d) const;
    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    fnd::Date date_;
    std::shared_ptr<PickerView> picker_;
    std::shared_ptr<Wheels> wheels_;
    friend class Wheels;
};

}  // namespace ui
