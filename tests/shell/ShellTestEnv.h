#pragma once
#include <memory>
#include <string>

#include "core/CoreTestEnv.h"
#include "core/KXConstants.h"
#include "core/KXLocationManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/LaunchServices.h"
#include "platform/services/ServiceLog.h"
#include "platform/testing/App.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "shell/DVAppStoreHelper.h"
#include "shell/KXAppDelegate.h"
#include "shell/KXImageCache.h"
#include "shell/KXTabbarViewController.h"
#include "shell/KXVersion.h"
#include "shell/loading/KXLoadHubView.h"

// A headless app window (testing::App) over the core environment: the
// in-process sandbox, the development settings and a manual clock.
class ShellTestEnv : public CoreTestEnv {
protected:
    std::unique_ptr<testing::App> app;
    std::shared_ptr<KXAppDelegate> delegate;

    void SetUp() override {
        app = std::make_unique<testing::App>();
        CoreTestEnv::SetUp();
        sdk::resetLaunchServices();
        DVAppStoreHelper::reset();
        KXLoadHubView::reset();
        KXImageCache::reset();
        KXAppInfo::overrideShortVersion(std::string("4.2.0"));
    }

    void TearDown() override {
        DVAppStoreHelper::reset();
        ui::AlertView::removeAll();
        delegate.reset();
        KXAppInfo::overrideShortVersion(std::nullopt);
        sdk::resetLaunchServices();
        KXLocationManager::resetShared();  // before the location stand-ins go at exit
        CoreTestEnv::TearDown();
        app.reset();
    }

    testing::Driver& driver() { return app->driver(); }
    fnd::UserDefaults& defaults() { return fnd::UserDefaults::standard(); }

    // Launches the app; with guideSeen the four-tab root comes up, else the guide pages.
    void launch(bool guideSeen = true, fnd::Value options = fnd::Value::object()) {
        if (guideSeen) defaults().setBool("Guidance" + KXAppInfo::shortVersion(), true);
        delegate = KXAppDelegate::create();
        ui::Application::shared().delegate = delegate;
        ui::Application::shared().exitHandler = [](int) {};  // recorded, the test process stays
        ui::Application::shared().launch(options);
        driver().wait(0.5);
    }

    std::shared_ptr<KXTabbarViewController> tabs() const {
        return std::dynamic_pointer_cast<KXTabbarViewController>(app->window().rootViewController());
    }

    // Runs the loop (real I/O) until cond holds.
    bool until(const std::function<bool()>& cond) { return runUntil(cond, 10); }

    std::vector<std::shared_ptr<ui::AlertView>> alerts() const { return ui::AlertView::visibleAlerts(); }
};
