/*
 * Opens neighbouring screens by registered name, so this code needs no page classes. A name that
 * yields no page pushes nothing; otherwise the page gets its test id and is pushed with animation.
 */
#include "account/membership/MemberHandOff.h"

#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

void MemberHandOff::openShareToEarn(ui::NavigationController& nav) {
    auto page = ScreenRegistry::shared().make(screens::kShareGetPoint);
    if (!page) return;
    page->view()->testId = "shareToEarn";
    nav.pushViewController(page, true);
}

// The employee travels as four named parameters given when the page is made. A user_id of "42"
// makes the test id "employeeOrders.42".
void MemberHandOff::openEmployeeOrders(ui::NavigationController& nav, const KXEmployee& employee) {
    auto page = ScreenRegistry::shared().make(screens::kEmployeesOrder, fnd::Value{{"user_id", employee.user_id},
                                                                                   {"real_name", employee.real_name},
                                                                                   {"number", employee.number},
                                                                                   {"phone_mob", employee.phone_mob}});
    if (!page) return;
    page->view()->testId = "employeeOrders." + employee.user_id;
    nav.pushViewController(page, true);
}
