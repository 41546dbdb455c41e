#pragma once
#include <memory>
#include <string>

#include "core/AppInfo.h"
#include "core/Constants.h"
#include "core/KXLocationManager.h"
#include "kit/DVAppStoreHelper.h"
#include "kit/ImageCache.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/services/LaunchServices.h"
#include "platform/services/ServiceLog.h"
#include "platform/testing/App.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "shell/KXAppDelegate.h"
#include "shell/KXTabbarViewController.h"
#include "support/AppTestEnv.h"

// The app fixture with the application delegate: launches the app as the phone would.
class ShellTestEnv : public AppTestEnv {
protected:
    std::shared_ptr<KXAppDelegate> delegate;

    void SetUp() override {
        AppTestEnv::SetUp();
        sdk::resetLaunchServices();
        DVAppStoreHelper::reset();
        KXLoadHubView::reset();
        ImageCache::reset();
        AppInfo::overrideShortVersion(std::string("4.2.0"));
    }

    void TearDown() override {
        DVAppStoreHelper::reset();
        ui::AlertView::removeAll();
        delegate.reset();
        AppInfo::overrideShortVersion(std::nullopt);
        sdk::resetLaunchServices();
        KXLocationManager::resetShared();  // before the location stand-ins go at exit
        // The launch starts the shared monitor: the next test starts from an undetermined status.
        net::Reachability::shared().stop();
        net::Reachability::setInterfaceProbe(nullptr);
        net::Reachability::shared().forceStatus(std::nullopt);
        AppTestEnv::TearDown();
    }

    // Launches the app; with guideSeen the four-tab root comes up, else the guide pages.
    void launch(bool guideSeen = true, fnd::Value options = fnd::Value::object()) {
        if (guideSeen) defaults().setBool("Guidance" + AppInfo::shortVersion(), true);
        delegate = KXAppDelegate::create();
        ui::Application::shared().delegate = delegate;
        ui::Application::shared().exitHandler = [](int) {};  // recorded, the test process stays
        ui::Application::shared().launch(options);
        driver().wait(0.5);
    }

    std::shared_ptr<KXTabbarViewController> tabs() const {
        return std::dynamic_pointer_cast<KXTabbarViewController>(app->window().rootViewController());
    }

    std::vector<std::shared_ptr<ui::AlertView>> alerts() const { return ui::AlertView::visibleAlerts(); }
};
