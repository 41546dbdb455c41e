#pragma once
#include <memory>
#include <optional>
#include <string>

#include "flight/KXFlightBaseViewController.h"
#include "kit/widgets/RWCalendarView.h"
#include "platform/foundation/Date.h"

class RWCalendarDayView;

class KXFlightDateViewControllerDelegate {
public:
    virtual ~KXFlightDateViewControllerDelegate() = default;
    // One date ("yyyy-MM-dd") and its week text.
    virtual void didSelectStartDateWeek(const std::string& date, const std::string& week) {}
    // A departure and a return, each with its week text.
    virtual void didSelectStartDateSWeekBackDateBWeek(const std::string& start, const std::string& sWeek,
                                                      const std::string& back, const std::string& bWeek) {}
};

// A month calendar that picks one date or an ordered pair and closes once the choice is complete.
class KXFlightDateViewController : public KXFlightBaseViewController, public RWCalendarViewDelegate {
    FND_CREATE(KXFlightDateViewController)
public:
    KXFlightDateViewController() { pageName = "PageKXFlightDateViewController"; }

    std::weak_ptr<KXFlightDateViewControllerDelegate> delegate;
    bool singleWay = false;
    std::optional<fnd::Date> startDate, endDate;
    std::shared_ptr<RWCalendarDayView> checkInDay, checkOutDay;
    std::shared_ptr<RWCalendarView> calendarView;

    void loadView() override;
    void viewDidLoad() override;
    void didSelectDate(RWCalendarDayView& day) override;
};
