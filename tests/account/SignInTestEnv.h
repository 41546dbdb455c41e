#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include "account/KXLoginV2ViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Hud.h"
#include "platform/ui/TextField.h"
#include "sandbox/lib/routes/Account.h"
#include "shell/KXNavigationController.h"
#include "shell/ShellTestEnv.h"

// The launched app with the sign-in presented over its tabs, driven the way
// a person would: fill fields, tap buttons, read the SMS code from the sandbox.
class SignInTestEnv : public ShellTestEnv {
protected:
    static constexpr const char* kKnownPhone = "13800138000";  // member 100861
    static constexpr const char* kNewPhone = "13698765432";

    void SetUp() override {
        ShellTestEnv::SetUp();
        ui::Hud::hideAll();
    }
    void TearDown() override {
        ui::ActionSheet::removeAll();
        ui::Hud::hideAll();
        ShellTestEnv::TearDown();
    }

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

    // Taps the field with this placeholder, clears it and types into it.
    void fill(const std::string& placeholder, const std::string& text) {
        std::shared_ptr<ui::TextField> field;
        for (auto& f : driver().findAll<ui::TextField>())
            if (f->placeholder == placeholder) field = f;
        ASSERT_TRUE(field) << placeholder;
        ASSERT_TRUE(driver().tap(*field));
        ASSERT_TRUE(field->isFirstResponder());
        while (field->hasText()) field->deleteBackward();
        if (!text.empty()) {
            ASSERT_TRUE(driver().typeText(text));
        }
    }
    bool tapId(const std::string& id) { return driver().tapTestId(id); }

    size_t smsCount(const std::string& phone) {
        size_t n = 0;
        for (const auto& e : sandbox::smsLog(*server))
            if (e["phone"] == phone) ++n;
        return n;
    }
    // The loading indicator is down or going down (its fade runs on the manual clock).
    static bool loadingDone() { return !KXLoadHubView::isShowing() || KXLoadHubView::sharedView()->isHiding(); }
    // The code sent to phone once count codes went there, waiting for it...
    std::string smsCode(const std::string& phone, size_t count = 1) {
        // ...and for the send request's answer to be handled by the screen.
        EXPECT_TRUE(until([&] { return smsCount(phone) >= count && loadingDone(); }));
        return sandbox::lastSmsCode(*server, phone).value_or("");
    }
    // Shots for the docs, only when VT_WRITE_SCREENSHOTS is set.
    void shot(const char* name) {
        if (!std::getenv("VT_WRITE_SCREENSHOTS")) return;
        driver().snapshotPNG(testsupport::sourceDir() / "docs" / "screenshots" / name);
    }
    // Lets the indicator's fade run out, then tells whether it is up.
    bool hubShowing() {
        driver().wait(1);
        return KXLoadHubView::isShowing();
    }
    std::string toastText() const {
        auto huds = ui::Hud::visibleHuds();
        return huds.empty() ? std::string() : huds.back()->text();
    }
};
