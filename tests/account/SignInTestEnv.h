#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include "account/KXLoginV2ViewController.h"
#include "kit/KXNavigationController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Hud.h"
#include "platform/ui/TextField.h"
#include "sandbox/lib/routes/Account.h"
#include "shell/ShellTestEnv.h"

// The launched app with the sign-in presented over its tabs, driven the way
// a person would: fill fields, tap buttons, read the SMS code from the sandbox.
class SignInTestEnv : public ShellTestEnv {
protected:
    static constexpr const char* kKnownPhone = "13800138000";  // member 100861
    static constexpr const char* kNewPhone = "13698765432";

    // Launches the tabs and presents the sign-in over them.
    void presentSignIn() {
        launch();
        delegate->loadLoginView();
        driver().wait(1);
    }

    std::shared_ptr<KXNavigationController> signInNav() const { return delegate->baseLoginView; }
    std::shared_ptr<KXLoginV2ViewController> loginScreen() const {
        auto nav = signInNav();
        if (!nav || nav->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<KXLoginV2ViewController>(nav->viewControllers().front());
    }
    std::shared_ptr<ui::ViewController> topScreen() const {
        auto nav = signInNav();
        return nav && !nav->viewControllers().empty() ? nav->viewControllers().back() : nullptr;
    }
    bool signInShown() const { return app->window().rootViewController()->presentedViewController() != nullptr; }
};
