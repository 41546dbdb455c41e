#pragma once
#include <memory>

#include "kit/PlaceholderScreen.h"
#include "kit/TabContainer.h"

// The member centre ("我的"), root of the fourth tab.
class KXMineInfoViewController : public PlaceholderScreen {
    FND_CREATE(KXMineInfoViewController)
public:
    KXMineInfoViewController() : PlaceholderScreen("我的") {}
    std::weak_ptr<TabContainer> baseViewController;

    // Tab roots show the bar when they appear.
    void viewWillAppear(bool animated) override {
        PlaceholderScreen::viewWillAppear(animated);
        if (auto b = baseViewController.lock()) b->setTabbarShow(true);
    }
};
