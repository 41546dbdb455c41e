/*
 * Lays out one month as a header with rows of day cells under it, and finds a cell again by its
 * date. The constructor does all the building: it adds the header, splits the width into seven
 * whole-point columns, then makes, labels and places a cell for each day through the factory it
 * was given. Every cell is both a subview and an entry in a dictionary keyed by the formatted
 * date. The final frame is known only after the last row, so it is set at the end.
 */
#include "kit/widgets/RWCalendarMonthView.h"

#include <cmath>
#include <utility>

#include "kit/widgets/RWCalendarDayView.h"
#include "kit/widgets/RWCalendarMonthHeaderView.h"
#include "platform/foundation/DateFormatter.h"

std::shared_ptr<RWCalendarMonthView> RWCalendarMonthView::createWithMonth(
    const fnd::DateComponents& month, const fnd::Calendar& calendar, double width, DayViewFactory dayViewClass,
    double dayViewHeight, std::optional<fnd::Date> start, std::optional<fnd::Date> end) {
    return std::make_shared<RWCalendarMonthView>(month, calendar, width, std::move(dayViewClass), dayViewHeight, start,
                                                 end);
}

RWCalendarMonthView::RWCalendarMonthView(const fnd::DateComponents& month, const fnd::Calendar& calendar, double width,
                                         DayViewFactory dayViewClass, double dayViewHeight,
                                         std::optional<fnd::Date> start, std::optional<fnd::Date> end)
    : ui::View(gfx::Rect{0, 0, width, dayViewHeight}),
      startDate(start),
      endDate(end),
      month_(month),
      calendar_(calendar),
      dayViewClass_(std::move(dayViewClass)),
      dayViewHeight_(dayViewHeight) {
    setBackgroundColor(gfx::Color::white());
    headerView_ = RWCalendarMonthHeaderView::create(gfx::Rect{0, 0, width, RWCalendarMonthHeaderView::kHeight});
    headerView_->setBackgroundColor(gfx::Color::clear());
    addSubview(headerView_);
    // Must come last: it reads the month, calendar, range and factory set above, takes the column
    // widths from the current bounds, and replaces the provisional one-row frame.
    createDayViews();
}

std::vector<std::shared_ptr<RWCalendarDayView>> RWCalendarMonthView::dayViews() const {
    std::vector<std::shared_ptr<RWCalendarDayView>> out;
    // The views come in the dictionary's order, which need not be the order of the days.
    for (auto& [key, v] : dayViewsDictionary) out.push_back(v);
    return out;
}

std::string RWCalendarMonthView::dayViewKeyForDay(const fnd::DateComponents& day) const {
    static const fnd::DateFormatter shortStyle("yyyy/M/d");
    // Works on a copy, so that setting the time zone leaves the shared formatter alone. The zone
    // has to be the calendar's, or a date at the start of a day could be written as the day
    // before.
    fnd::DateFormatter f = shortStyle;
    f.timeZone = calendar_.timeZone;
    return f.stringFromDate(calendar_.date(day.year, day.month, day.day));
}

std::shared_ptr<RWCalendarDayView> RWCalendarMonthView::dayViewForDay(const fnd::DateComponents& day) const {
    // Only year, month and day enter the key, so a time in the components makes no difference; a
    // day outside this month gives null.
    auto it = dayViewsDictionary.find(dayViewKeyForDay(day));
    return it == dayViewsDictionary.end() ? nullptr : it->second;
}

std::vector<double> RWCalendarMonthView::columnWidths(double width, int count) {
    std::vector<double> widths;
    if (count <= 0) return widths;
    // Whole-point columns, with the leftover points handed out one by one from the left. For 320
    // and 7 columns the base is 45 and 5 points remain, giving five columns of 46 and two of 45. A
    // leftover of less than one point is not handed out.
    double base = std::floor(static_cast<float>(width) / static_cast<float>(count));
    double remainder = width - count * base;
    double extra = remainder > count ? std::ceil(remainder / count) : 1;
    for (int i = 0; i < count; ++i) {
        // The first column takes the extra even when nothing is left over: 350 gives 51 and then
        // six times 50.
        if (i == 0 || remainder >= 1) {
            widths.push_back(base + extra);
            remainder -= extra;
        } else {
            widths.push_back(base);
        }
    }
    return widths;
}

std::vector<double> RWCalendarMonthView::calculateColumnWidthsForColumnCount(int count) const {
    // Keyed by width too, so a second screen size does not reuse the first one's columns.
    static std::map<std::pair<int, double>, std::vector<double>> cache;
    auto key = std::make_pair(count, bounds().width());
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    return cache[key] = columnWidths(bounds().width(), count);
}

void RWCalendarMonthView::createDayViews() {
    fnd::Date first = calendar_.date(month_.year, month_.month, 1);
    fnd::DateComponents running = calendar_.components(first);
    int days = fnd::Calendar::daysInMonth(running.year, running.month);
    // Empty columns before day 1. Adding 7 keeps the result from going negative: weekday 1 with
    // firstWeekday 2 gives -1, then 6.
    int column = ((running.weekday - calendar_.firstWeekday) % 7 + 7) % 7;
    std::vector<double> W = calculateColumnWidthsForColumnCount(7);
    double x = 0;
    for (int i = 0; i < column; ++i) x += W[static_cast<size_t>(i)];
    double y = RWCalendarMonthHeaderView::kHeight;

    fnd::Calendar current = fnd::Calendar::current();
    fnd::Date now = fnd::Date::now();
    fnd::DateComponents today = current.components(now);
    fnd::DateComponents tomorrow = current.components(current.addingDays(now, 1));
    fnd::DateComponents afterTomorrow = current.components(current.addingDays(now, 2));
    // Compares calendar days alone, so the time of day in now or in the range's dates does not
    // matter.
    auto same = [](const fnd::DateComponents& a, const fnd::DateComponents& b) {
        return a.day == b.day && a.month == b.month && a.year == b.year;
    };
    std::optional<fnd::DateComponents> start, end;
    if (startDate) start = calendar_.components(*startDate);
    if (endDate) end = calendar_.components(*endDate);

    for (int d = 1; d <= days; ++d) {
        fnd::DateComponents c = calendar_.components(calendar_.date(running.year, running.month, d));
        // The factory must return a view, as the cell is used at once without a null check.
        auto cell = dayViewClass_(gfx::Rect{x, y, W[static_cast<size_t>(column)], dayViewHeight_});
        cell->setDay(c, calendar_);
        bool past = c.year == today.year && c.month == today.month && c.day < today.day;
        std::string number = std::to_string(c.day);
        // The order of the tests decides the look. The range comes before today and the two days
        // after it, so a trip starting today shows the number and tag instead of the word; when
        // start and end are the same day, the start wins.
        if (start && same(c, *start)) {
            cell->setLabelText(number), cell->setDescText("出发"), cell->setSelectionState(RWCalendarDayView::Chosen);
        } else if (end && same(c, *end)) {
            cell->setLabelText(number), cell->setDescText("返回"), cell->setSelectionState(RWCalendarDayView::Chosen);
        } else if (same(c, today)) {
            cell->setLabelText("今天"), cell->setSelectionState(RWCalendarDayView::Near);
        } else if (same(c, tomorrow)) {
            cell->setLabelText("明天"), cell->setSelectionState(RWCalendarDayView::Near);
        } else if (same(c, afterTomorrow)) {
            cell->setLabelText("后天"), cell->setSelectionState(RWCalendarDayView::Near);
        } else {
            cell->setLabelText(number);
            cell->setSelectionState(past ? RWCalendarDayView::Past : RWCalendarDayView::Plain);
        }
        dayViewsDictionary[dayViewKeyForDay(c)] = cell;
        addSubview(cell);
        x += W[static_cast<size_t>(column)];
        // No new row is opened after the last day, even when it fills column 6, because the row's
        // height is added once after the loop. With 4 empty columns, 31 days and 60 pt rows, y
        // ends at 64 + 5 * 60 = 364.
        if (++column == 7 && d < days) {
            column = 0;
            x = 0;
            y += dayViewHeight_;
        }
    }
    y += dayViewHeight_;
    // The columns' sum can differ from the width passed in (351 for 350), and the frame has to
    // match the cells.
    double total = 0;
    for (double w : W) total += w;
    setFrame({0, 0, total, y});
}
