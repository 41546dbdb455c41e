#pragma once
#include "platform/ui/NavigationController.h"
#include "shell/KXPlaceholderScreen.h"

// The sign-in screen, presented modally inside a KXNavigationController.
class KXLoginV2ViewController : public KXPlaceholderScreen {
    FND_CREATE(KXLoginV2ViewController)
public:
    KXLoginV2ViewController() : KXPlaceholderScreen("登录") { leftItemType = 2; }

    // The cancel item closes the presented sign-in flow.
    void backToRootViewController() override {
        if (auto nav = navigationController()) {
            if (nav->presentingViewController()) nav->dismissViewController(true);
        }
    }
};
