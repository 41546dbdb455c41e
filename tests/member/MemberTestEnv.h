#pragma once
#include <memory>
#include <string>

#include "core/CoreTestEnv.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/App.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "sandbox/lib/routes/Account.h"
#include "shell/KXNavigationController.h"
#include "shell/loading/KXLoadHubView.h"

// A headless window over the core environment (sandbox, settings, manual
// clock), with a navigation controller whose root is the screen under test.
class MemberTestEnv : public CoreTestEnv {
protected:
    std::unique_ptr<testing::App> app;
    std::shared_ptr<ui::NavigationController> nav;

    void SetUp() override {
        app = std::make_unique<testing::App>();
        CoreTestEnv::SetUp();
        fnd::NotificationCenter::defaultCenter().reset();
        KXLoadHubView::reset();
    }

    void TearDown() override {
        ui::AlertView::removeAll();
        ui::Hud::hideAll();
        nav.reset();
        KXLoadHubView::reset();
        fnd::NotificationCenter::defaultCenter().reset();
        CoreTestEnv::TearDown();
        app.reset();
    }

    testing::Driver& driver() { return app->driver(); }

    void show(const std::shared_ptr<ui::ViewController>& root) {
        nav = ui::NavigationController::createWithRoot<KXNavigationController>(root);
        app->setRoot(nav);
        driver().wait(0.5);
    }

    template <class T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(nav->topViewController());
    }

    // Taps the field showing placeholder (or text) and types into it.
    void typeInto(const std::string& placeholder, const std::string& text) {
        auto field = std::dynamic_pointer_cast<ui::TextField>(driver().findByText(placeholder));
        ASSERT_TRUE(field) << placeholder;
        ASSERT_TRUE(driver().tap(*field)) << placeholder;
        ASSERT_TRUE(driver().typeText(text)) << placeholder;
    }

    bool tapText(const std::string& text) { return driver().tap(text); }
    // The loading indicator is down or going down (its fade runs on the manual clock).
    static bool loadingDone() { return !KXLoadHubView::isShowing() || KXLoadHubView::sharedView()->isHiding(); }

    // Runs the loop (real I/O) until cond holds, then lets transitions finish.
    bool until(const std::function<bool()>& cond) {
        bool ok = runUntil(cond, 10);
        driver().wait(0.5);
        return ok;
    }

    std::string alertMessage() const {
        auto alerts = ui::AlertView::visibleAlerts();
        return alerts.empty() ? std::string("<none>") : alerts.back()->message;
    }
    bool alertShown() const { return !ui::AlertView::visibleAlerts().empty(); }
    void closeAlert() { driver().answerAlert("确定"); }

    std::string sent(const std::string& path, const std::string& key) {
        auto rec = server->lastRequest(path);
        return rec ? rec->field(key) : std::string("<no request>");
    }
    bool sentHas(const std::string& path, const std::string& key) {
        auto rec = server->lastRequest(path);
        return rec && rec->hasField(key);
    }
    size_t requestCount(const std::string& path) { return server->requestsTo(path).size(); }
};
