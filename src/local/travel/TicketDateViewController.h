#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/widgets/TUCalendarView.h"
#include "platform/foundation/Date.h"
#include "platform/ui/ViewController.h"

class TUCalendarHeaderView;
class TUCalendarContentView;
namespace ui {
class Label;
}

// The day-of-use overlay of the ticket page: a month calendar over the whole window in which only
// the server's date and the six days after it can be touched. A touched day is handed back and
// the overlay closes half a second later; a touch outside the card closes it without a choice.
class TicketDateViewController : public ui::ViewController, public TUCalendarDataSource {
    FND_CREATE(TicketDateViewController)
public:
    static constexpr int64_t kLimitDays = 6;
    TicketDateViewController() = default;

    std::string serverDate;    // yyyy-MM-dd
    std::string selectedDate;  // yyyy-MM-dd or empty
    std::function<void(const std::string& date)> TicketDateSelected;
    void setServerDate(std::string d) { serverDate = std::move(d); }
    void setSelectedDate(std::string d) { selectedDate = std::move(d); }
    void setTicketDateSelected(std::function<void(const std::string&)> block) { TicketDateSelected = std::move(block); }

    std::shared_ptr<TUCalendarView> calendar;
    std::shared_ptr<TUCalendarHeaderView> calendarHeader;
    std::shared_ptr<TUCalendarContentView> calendarContent;
    std::shared_ptr<ui::View> card;
    std::shared_ptr<ui::Label> lblWeekday, lblMonth, lblDay, lblYear;

    // Lays the overlay over the window's root screen, as `screen`'s: back closes it, and it leaves
    // with the screen.
    void showOver(ui::ViewController& screen, const std::shared_ptr<ui::ViewController>& root);
    void close();
    void markSelectableDays();
    bool isClosed() const { return closed_; }

    void loadView() override;
    void viewDidLoad() override;
    bool calendarHaveEvent(TUCalendarView&, fnd::Date) override { return false; }
    void calendarDidDateSelected(TUCalendarView&, const std::string& date) override;

    // The first and last days that can be touched, as midnights in the device's time zone.
    static std::optional<fnd::Date> midnightOf(const std::string& date);

private:
    bool closed_ = false;
    bool chosen_ = false;
};
