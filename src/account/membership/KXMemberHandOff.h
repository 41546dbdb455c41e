#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Member/KXEmployeesRequest.h"

namespace ui {
class NavigationController;
}

// Screens of neighbouring work the membership forms open. Until the gift
// page, the insurance terms, share-to-earn and employee
// order pages land, titled stand-ins are pushed.
class KXMemberHandOff {
public:
    // The new-member gift page "获取现金券".
    static void openGiftPage(ui::NavigationController& nav, bool needClearCache, const std::string& cashCard,
                             bool buyCard);
    // The insurance terms page "保险条款".
    static void openInsuranceTerms(ui::NavigationController& nav, const std::optional<std::string>& provision);
    // The member centre's share-to-earn page.
    static void openShareToEarn(ui::NavigationController& nav);
    // An employee's flight, hotel and flower orders.
    static void openEmployeeOrders(ui::NavigationController& nav, const KXEmployee& employee);
};
