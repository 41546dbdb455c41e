#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/ui/View.h"

class TUCalendarView;
class TUCalendarWeekView;
class TUCalendarWeekTitleView;

// One page of the grid: the weekday row and six weeks of seven days.
class TUCalendarMonthView : public ui::View {
    FND_CREATE(TUCalendarMonthView)
public:
    explicit TUCalendarMonthView(const gfx::Rect& frame = {});

    std::shared_ptr<TUCalendarWeekTitleView> weekdaysView;
    std::vector<std::shared_ptr<TUCalendarWeekView>> weeksViews;
    uint64_t currentMonthIndex = 1;
    std::weak_ptr<TUCalendarView> calendar;

    // first: the first day of the first week shown.
    void setBeginningOfMonth(fnd::Date first);
    void setCalendar(const std::weak_ptr<TUCalendarView>& c);
    void reloadData();
    void reloadLayout();
    void layoutSubviews() override;
    void configureConstraintsForSubviews();
};
