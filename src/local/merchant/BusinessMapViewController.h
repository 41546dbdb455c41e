#pragma once
#include <memory>

#include "kit/KXNavigationController.h"
#include "kit/PlaceholderScreen.h"
#include "kit/TabContainer.h"

// The local merchants map, root of the second tab; drag-back is off while it is shown.
class BusinessMapViewController : public PlaceholderScreen {
    FND_CREATE(BusinessMapViewController)
public:
    BusinessMapViewController() : PlaceholderScreen("实体店") {}
    std::weak_ptr<TabContainer> baseViewController;
    // Set by the not-enough-coupons notice: the next appearance selects the earn-coupons tab.
    bool isNormalLeakViewController = false;

    void viewWillAppear(bool animated) override {
        PlaceholderScreen::viewWillAppear(animated);
        if (auto b = baseViewController.lock()) b->setTabbarShow(true);
        if (isNormalLeakViewController) {
            isNormalLeakViewController = false;
            if (auto b = baseViewController.lock()) b->setCurrentSelectIndex(2);
        }
        if (auto nav = std::dynamic_pointer_cast<KXNavigationController>(navigationController()))
            nav->setEnableSwip(false);
    }
    void viewWillDisappear(bool animated) override {
        PlaceholderScreen::viewWillDisappear(animated);
        if (auto nav = std::dynamic_pointer_cast<KXNavigationController>(navigationController()))
            nav->setEnableSwip(true);
    }
};
