#include "account/membership/KXMemberHandOff.h"

#include "platform/ui/NavigationController.h"
#include "shell/KXPlaceholderScreen.h"

namespace {
class KXMemberStandIn : public KXPlaceholderScreen {
public:
    using KXPlaceholderScreen::KXPlaceholderScreen;
};
}  // namespace

void KXMemberHandOff::openGiftPage(ui::NavigationController& nav, bool needClearCache, const std::string& cashCard,
                                   bool buyCard) {
    auto page = std::make_shared<KXMemberStandIn>("获取现金券 ￥" + cashCard);
    page->setTitle("获取现金券");
    page->view()->testId = std::string("giftPage") + (needClearCache ? ".clear" : ".keep") + (buyCard ? ".buy" : "");
    nav.pushViewController(page, true);
}

void KXMemberHandOff::openInsuranceTerms(ui::NavigationController& nav, const std::optional<std::string>& provision) {
    auto page = std::make_shared<KXMemberStandIn>("保险条款");
    page->setTitle("保险条款");
    page->view()->testId = "insuranceTerms";
    (void)provision;
    nav.pushViewController(page, true);
}

void KXMemberHandOff::openShareToEarn(ui::NavigationController& nav) {
    auto page = std::make_shared<KXMemberStandIn>("分享赚现金券");
    page->view()->testId = "shareToEarn";
    nav.pushViewController(page, true);
}

void KXMemberHandOff::openEmployeeOrders(ui::NavigationController& nav, const KXEmployee& employee) {
    auto page = std::make_shared<KXMemberStandIn>("员工订单");
    page->setTitle(employee.real_name);
    page->view()->testId = "employeeOrders." + employee.user_id;
    nav.pushViewController(page, true);
}
