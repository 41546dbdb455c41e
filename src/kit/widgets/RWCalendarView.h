#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "kit/widgets/RWCalendarMonthView.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/View.h"

class RWCalendarView;
class RWCalendarDayView;
class KXCalendarScrollView;

class RWCalendarViewDelegate {
public:
    virtual ~RWCalendarViewDelegate() = default;
    // Every tap on a selectable day; the owner decides when the choice is complete.
    virtual void didSelectDate(RWCalendarDayView& day) {}
    // Declared for owners; the calendar scrolls and never pages, so never sends them.
    virtual void calendarViewWillChangeToVisibleMonth(RWCalendarView&, const fnd::DateComponents&, double) {}
    virtual void calendarViewDidChangeToVisibleMonth(RWCalendarView&, const fnd::DateComponents&) {}
    virtual bool calendarViewShouldAnimateDragToMonth(RWCalendarView&, const fnd::DateComponents&) { return true; }
};

// Six months from the current one, scrolling vertically; a tap marks one
// date (出发) or, after the first, further dates (返回).
class RWCalendarView : public ui::View {
public:
    static constexpr int kMonthCount = 6;

    static std::shared_ptr<RWCalendarView> createWithFrameStartEnd(const gfx::Rect& frame,
                                                                   std::optional<fnd::Date> start,
                                                                   std::optional<fnd::Date> end);
    static std::shared_ptr<RWCalendarView> createWithFrameDefDate(const gfx::Rect& frame, fnd::Date date);
    RWCalendarView(const gfx::Rect& frame, std::optional<fnd::Date> start, std::optional<fnd::Date> end);

    std::optional<fnd::Date> startDate;
    std::optional<fnd::Date> endDate;
    bool isFristSelect = true;
    std::weak_ptr<RWCalendarViewDelegate> delegate;
    fnd::DateComponents visibleMonth;
    std::vector<std::shared_ptr<RWCalendarMonthView>> monthViews;
    std::shared_ptr<KXCalendarScrollView> scrollView;
    double dayViewHeight = 37;

    // The cells a calendar of this class is built of; a subclass may answer another.
    virtual RWCalendarMonthView::DayViewFactory dayViewClass() const;

    // The cell under a single touch, or nothing.
    std::shared_ptr<RWCalendarDayView> dayViewForTouches(const ui::Touches& touches) const;
    std::shared_ptr<RWCalendarDayView> dayViewForDate(fnd::Date date) const;

    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::Touches& touches, const ui::Event& event) override {}

protected:
    // Builds the months; the factories call it once the calendar is shared.
    void commonInit();
};
