#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Member/KXEmployee.h"

namespace ui {
class NavigationController;
}

// Screens of neighbouring work the membership forms open. Until the
// share-to-earn and employee order pages land, titled stand-ins are pushed.
class MemberHandOff {
public:
    // The member centre's share-to-earn page.
    static void openShareToEarn(ui::NavigationController& nav);
    // An employee's flight, hotel and flower orders.
    static void openEmployeeOrders(ui::NavigationController& nav, const KXEmployee& employee);
};
