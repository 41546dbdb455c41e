#pragma once
#include "platform/ui/NavigationController.h"
#include "shell/KXPlaceholderScreen.h"

// The paid-member upgrade form.
class KXUpdateToOfficialUserViewController : public KXPlaceholderScreen {
    FND_CREATE(KXUpdateToOfficialUserViewController)
public:
    KXUpdateToOfficialUserViewController() : KXPlaceholderScreen("升级正式会员") {}

    // As the root of a presented flow, back closes it.
    void backToRootViewController() override {
        auto nav = navigationController();
        if (nav && nav->viewControllers().size() <= 1 && nav->presentingViewController())
            nav->dismissViewController(true);
        else
            KXPlaceholderScreen::backToRootViewController();
    }
};
