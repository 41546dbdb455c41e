#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/ui/ScrollView.h"

class TUCalendarView;
class TUCalendarHeaderItemView;

// The title strip: four paged month titles that follow the grid.
class TUCalendarHeaderView : public ui::ScrollView {
public:
    static std::shared_ptr<TUCalendarHeaderView> create(const gfx::Rect& frame = {});
    explicit TUCalendarHeaderView(const gfx::Rect& frame = {});

    std::vector<std::shared_ptr<TUCalendarHeaderItemView>> monthsViews;
    std::weak_ptr<TUCalendarView> calendar;
    fnd::Date currentDate;
    // true: next month, false: previous month.
    std::function<void(bool)> transferButtonPressed;

    void setCurrentDate(fnd::Date date);
    void setCalendar(const std::weak_ptr<TUCalendarView>& c);
    void reloadLayout();
    void layoutSubviews() override;
    void configureConstraintsForSubviews();
};
