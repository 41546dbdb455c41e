#include "account/membership/MemberHandOff.h"

#include "kit/PlaceholderScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "platform/ui/NavigationController.h"

namespace {
class MemberStandIn : public PlaceholderScreen {
public:
    using PlaceholderScreen::PlaceholderScreen;
};
}  // namespace

void MemberHandOff::openShareToEarn(ui::NavigationController& nav) {
    auto page = ScreenRegistry::shared().make(screens::kShareGetPoint);
    if (!page) return;
    page->view()->testId = "shareToEarn";
    nav.pushViewController(page, true);
}

void MemberHandOff::openEmployeeOrders(ui::NavigationController& nav, const KXEmployee& employee) {
    auto page = std::make_shared<MemberStandIn>("员工订单");
    page->setTitle(employee.real_name);
    page->view()->testId = "employeeOrders." + employee.user_id;
    nav.pushViewController(page, true);
}
