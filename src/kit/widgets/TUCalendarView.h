#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/ui/ScrollView.h"

class TUCalendarView;
class TUCalendarHeaderView;
class TUCalendarContentView;
class TUCalendarDataCache;

class TUCalendarDataSource {
public:
    virtual ~TUCalendarDataSource() = default;
    virtual bool calendarHaveEvent(TUCalendarView& calendar, fnd::Date date) = 0;
    // The tapped day as "yyyy-MM-dd".
    virtual void calendarDidDateSelected(TUCalendarView& calendar, const std::string& date) = 0;
    virtual void calendarDidLoadPreviousPage() {}
    virtual void calendarDidLoadNextPage() {}
};

// Drives a paged month calendar: a title strip and a grid strip of four
// recycled pages each (two months back, one back, the month shown, the next).
// Keeps the bookable range (server today up to limitDays ahead), the preset
// day and the tapped day. Not a view: the owner places the two strips.
class TUCalendarView : public fnd::Object, public ui::ScrollViewDelegate {
public:
    static constexpr int kPageCount = 4;
    static constexpr const char* kDaySelectedNotification = "kTUCalendarDaySelected";

    static std::shared_ptr<TUCalendarView> create();
    TUCalendarView();
    ~TUCalendarView() override;

    // The one Gregorian calendar all month and day arithmetic goes through.
    static fnd::Calendar& defaultCalendar();

    std::shared_ptr<TUCalendarHeaderView> headerView() const { return headerView_.lock(); }
    std::shared_ptr<TUCalendarContentView> contentView() const { return contentView_.lock(); }
    void setHeaderView(const std::shared_ptr<TUCalendarHeaderView>& header);
    void setContentView(const std::shared_ptr<TUCalendarContentView>& content);
    std::weak_ptr<TUCalendarDataSource> dataSource;
    void setDataSource(const std::weak_ptr<TUCalendarDataSource>& ds) { dataSource = ds; }

    fnd::Date currentDate;
    void setCurrentDate(fnd::Date date);
    std::optional<fnd::Date> currentDateSelected;
    void setCurrentDateSelected(std::optional<fnd::Date> d) { currentDateSelected = d; }
    std::optional<fnd::Date> dateSelected;
    void setDateSelected(std::optional<fnd::Date> d) { dateSelected = d; }
    std::optional<fnd::Date> dateServer;
    void setDateServer(std::optional<fnd::Date> d) { dateServer = d; }
    int64_t limitDays = 0;
    // Puts the last selectable moment at now + days x 86,400 s.
    void setLimitDays(int64_t days);
    std::optional<fnd::Date> dateLimit() const { return dateLimit_; }
    // Puts the last selectable moment at a date of the owner's (a limit counted from the server's day).
    void setDateLimit(std::optional<fnd::Date> limit) { dateLimit_ = limit; }
    std::string dayFormat = "d";
    void setDayFormat(const std::string& f) { dayFormat = f; }
    const std::shared_ptr<TUCalendarDataCache>& dataCache() const { return dataCache_; }

    void reloadData();
    void reloadLayout();
    // Centres both strips on the next turn of the main queue.
    void repositionViews();
    void loadNextPage();
    void loadPreviousPage();
    // After the grid settles: moves the months when the page changed.
    void updatePage();

    void scrollViewWillBeginDragging(ui::ScrollView& s) override;
    void scrollViewDidEndDecelerating(ui::ScrollView&) override { updatePage(); }
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override { updatePage(); }

private:
    std::weak_ptr<TUCalendarHeaderView> headerView_;
    std::weak_ptr<TUCalendarContentView> contentView_;
    std::optional<fnd::Date> dateLimit_;
    std::shared_ptr<TUCalendarDataCache> dataCache_;
};
