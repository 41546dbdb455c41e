#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/ui/View.h"

namespace ui {
class Label;
}
namespace fnd {
struct Notification;
}
class TUCalendarView;
class TUCalendarCircleView;

// One day of the paged calendar: the number, the tapped-day disc (or the
// preset day's ring) and the event mark. Only days from the server's today
// to the limit can be tapped; a tap is announced to every cell.
class TUCalendarDayView : public ui::View {
public:
    static std::shared_ptr<TUCalendarDayView> create(const gfx::Rect& frame = {});
    explicit TUCalendarDayView(const gfx::Rect& frame = {});

    fnd::Date date() const { return date_; }
    void setDate(fnd::Date date);
    bool isOtherMonth() const { return isOtherMonth_; }
    void setIsOtherMonth(bool other);
    std::weak_ptr<TUCalendarView> calendar;
    bool isSelected() const { return isSelected_; }
    void setSelectedAnimated(bool selected, bool animated);

    std::shared_ptr<ui::View> backgroundView;
    std::shared_ptr<TUCalendarCircleView> checkedView, circleView;
    std::shared_ptr<ui::Label> textLabel;

    void reloadData();
    void reloadLayout();
    void layoutSubviews() override;
    void configureConstraintsForSubviews();

    void didTouch();
    void didDaySelected(const fnd::Notification& n);
    bool isInLimit() const;
    bool isToday();
    bool isSelectedDate() const;
    bool isSameDate(fnd::Date other);
    static int monthIndexForDate(fnd::Date date);

private:
    fnd::Date date_;
    bool isOtherMonth_ = false;
    bool isSelected_ = false;
    int cacheIsToday_ = -1;
    std::string cacheCurrentDateText_;
};
