#pragma once
#include <memory>

#include "shell/KXNavigationController.h"
#include "shell/KXPlaceholderScreen.h"
#include "shell/KXTabbarViewController.h"

// The local merchants map, root of the second tab; drag-back is off while it is shown.
class BusinessMapViewController : public KXPlaceholderScreen {
    FND_CREATE(BusinessMapViewController)
public:
    BusinessMapViewController() : KXPlaceholderScreen("实体店") {}
    std::weak_ptr<KXTabbarViewController> baseViewController;

    void viewWillAppear(bool animated) override {
        KXPlaceholderScreen::viewWillAppear(animated);
        if (auto b = baseViewController.lock()) b->setTabbarShow(true);
        if (auto nav = std::dynamic_pointer_cast<KXNavigationController>(navigationController()))
            nav->setEnableSwip(false);
    }
    void viewWillDisappear(bool animated) override {
        KXPlaceholderScreen::viewWillDisappear(animated);
        if (auto nav = std::dynamic_pointer_cast<KXNavigationController>(navigationController()))
            nav->setEnableSwip(true);
    }
};
