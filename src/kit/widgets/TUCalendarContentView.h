#pragma once
#include <memory>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/ui/ScrollView.h"

class TUCalendarView;
class TUCalendarMonthView;

// The grid strip: four paged month grids, recycled as the months move.
class TUCalendarContentView : public ui::ScrollView {
    FND_CREATE(TUCalendarContentView)
public:
    explicit TUCalendarContentView(const gfx::Rect& frame = {});

    std::vector<std::shared_ptr<TUCalendarMonthView>> monthsViews;
    std::weak_ptr<TUCalendarView> calendar;
    fnd::Date currentDate;

    void setCurrentDate(fnd::Date date);
    void setCalendar(const std::weak_ptr<TUCalendarView>& c);
    void reloadData();
    void reloadLayout();
    void layoutSubviews() override;
    void configureConstraintsForSubviews();

    // The first day of the first week of the date's month, and of the date's week.
    static fnd::Date beginningOfMonth(fnd::Date date);
    static fnd::Date beginningOfWeek(fnd::Date date);
};
