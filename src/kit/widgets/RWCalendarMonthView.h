/*
 * Declares the block that shows one month of a range calendar: from a month, a calendar, a width
 * and a cell factory it holds day cells in a dictionary and answers look-ups for a day.
 * RWCalendarView stacks several of these by their frame heights and asks them for a cell when it
 * has a date to find. The concrete cell is left to the factory, so the month does not fix how a
 * day is built.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/ui/View.h"

class RWCalendarDayView;
class RWCalendarMonthHeaderView;

// One month of the range calendar: a header and a grid of day cells,
// marked once when built (past, near days, the range's two ends).
class RWCalendarMonthView : public ui::View {
public:
    using DayViewFactory = std::function<std::shared_ptr<RWCalendarDayView>(const gfx::Rect&)>;

    static std::shared_ptr<RWCalendarMonthView> createWithMonth(const fnd::DateComponents& month,
                                                                const fnd::Calendar& calendar, double width,
                                                                DayViewFactory dayViewClass, double dayViewHeight,
                                                                std::optional<fnd::Date> start,
                                                                std::optional<fnd::Date> end);
    RWCalendarMonthView(const fnd::DateComponents& month, const fnd::Calendar& calendar, double width,
                        DayViewFactory dayViewClass, double dayViewHeight, std::optional<fnd::Date> start,
                        std::optional<fnd::Date> end);

    const fnd::DateComponents& month() const { return month_; }
    // RWCalendarView::dayViewForDate splits a date with this calendar before calling
    // dayViewForDay, so both sides agree on which day a moment falls in.
    const fnd::Calendar& calendar() const { return calendar_; }
    const std::shared_ptr<RWCalendarMonthHeaderView>& headerView() const { return headerView_; }
    std::map<std::string, std::shared_ptr<RWCalendarDayView>> dayViewsDictionary;
    std::vector<std::shared_ptr<RWCalendarDayView>> dayViews() const;
    // Either may be empty. RWCalendarView passes its range in when it builds the month and does
    // not write these again when a tap moves its own startDate.
    std::optional<fnd::Date> startDate, endDate;
    double dayViewHeight() const { return dayViewHeight_; }

    // A null result sends RWCalendarView::dayViewForDate on to the next month, so null has to mean
    // that the day has no cell here.
    std::shared_ptr<RWCalendarDayView> dayViewForDay(const fnd::DateComponents& day) const;
    std::string dayViewKeyForDay(const fnd::DateComponents& day) const;
    // Per column count (and width), computed once for the process.
    std::vector<double> calculateColumnWidthsForColumnCount(int count) const;
    static std::vector<double> columnWidths(double width, int count);

private:
    void createDayViews();
    fnd::DateComponents month_;
    fnd::Calendar calendar_;
    DayViewFactory dayViewClass_;
    double dayViewHeight_;
    std::shared_ptr<RWCalendarMonthHeaderView> headerView_;
};
