#pragma once
#include <memory>

#include "shell/KXPlaceholderScreen.h"
#include "shell/KXTabbarViewController.h"

// The member centre ("我的"), root of the fourth tab.
class KXMineInfoViewController : public KXPlaceholderScreen {
    FND_CREATE(KXMineInfoViewController)
public:
    KXMineInfoViewController() : KXPlaceholderScreen("我的") {}
    std::weak_ptr<KXTabbarViewController> baseViewController;

    // Tab roots show the bar when they appear.
    void viewWillAppear(bool animated) override {
        KXPlaceholderScreen::viewWillAppear(animated);
        if (auto b = baseViewController.lock()) b->setTabbarShow(true);
    }
};
