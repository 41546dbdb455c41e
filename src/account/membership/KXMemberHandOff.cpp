/*
 * Each function builds a titled placeholder page and pushes it animated onto the caller's
 * navigation controller.
 */
#include "account/membership/KXMemberHandOff.h"

#include "platform/ui/NavigationController.h"
#include "shell/KXPlaceholderScreen.h"

namespace {
// Adds nothing to the placeholder but a type of its own, local to these pushes.
class KXMemberStandIn : public KXPlaceholderScreen {
public:
    using KXPlaceholderScreen::KXPlaceholderScreen;
};
}  // namespace

void KXMemberHandOff::openShareToEarn(ui::NavigationController& nav) {
    auto page = std::make_shared<KXMemberStandIn>("分享赚现金券");
    page->view()->testId = "shareToEarn";
    nav.pushViewController(page, true);
}

void KXMemberHandOff::openEmployeeOrders(ui::NavigationController& nav, const KXEmployee& employee) {
    auto page = std::make_shared<KXMemberStandIn>("员工订单");
    page->setTitle(employee.real_name);
    // The user id keeps the pages of two employees apart: id "42" gives "employeeOrders.42".
    page->view()->testId = "employeeOrders." + employee.user_id;
    nav.pushViewController(page, true);
}
