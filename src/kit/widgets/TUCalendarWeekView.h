/*
 * Declares a row that is given a month index and a first day and passes dates and reloads down to
 * its cells.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/ui/View.h"

class TUCalendarView;
class TUCalendarDayView;

// A week row of seven day cells.
class TUCalendarWeekView : public ui::View {
    FND_CREATE(TUCalendarWeekView)
public:
    explicit TUCalendarWeekView(const gfx::Rect& frame = {});

    std::vector<std::shared_ptr<TUCalendarDayView>> daysViews;
    // Month number from 1 to 12, compared with each day's month; set it before setBeginningOfWeek.
    uint64_t currentMonthIndex = 1;
    std::weak_ptr<TUCalendarView> calendar;

    void setCurrentMonthIndex(uint64_t index) { currentMonthIndex = index; }
    void setBeginningOfWeek(fnd::Date first);
    void setCalendar(const std::weak_ptr<TUCalendarView>& c);
    void reloadData();
    void reloadLayout();
    void layoutSubviews() override;
};
