#pragma once
#include <memory>
#include <optional>

#include "hotel/search/RWDateSettingViewControllerDelegate.h"
#include "kit/KXCustomNavItemViewController.h"
#include "kit/widgets/RWCalendarView.h"
#include "platform/foundation/Date.h"

class RWCalendarDayView;

// The stay-date screen: the month calendar with the current stay marked; the first tap is one end
// of the stay, a tap on another day the other; then the stay goes to the delegate and the screen
// closes.
class KXDateSettingViewController : public KXCustomNavItemViewController, public RWCalendarViewDelegate {
    FND_CREATE(KXDateSettingViewController)
public:
    KXDateSettingViewController();

    std::weak_ptr<RWDateSettingViewControllerDelegate> delegate;
    std::optional<fnd::Date> checkInDate, checkOutDate;
    std::shared_ptr<RWCalendarDayView> checkInDay, checkOutDay;
    std::shared_ptr<RWCalendarView> calendarView;

    void loadView() override;
    void viewDidLoad() override;
    void didSelectDate(RWCalendarDayView& day) override;
};
