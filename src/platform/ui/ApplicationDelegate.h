#pragma once
#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace ui {

class Application;

// The app's answers to life-cycle moments; every operation is optional.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application&, const fnd::Value& options) { return true; }
    virtual void didBecomeActive(Application&) {}
    virtual void willResignActive(Application&) {}
    virtual void didEnterBackground(Application&) {}
    virtual void willEnterForeground(Application&) {}
    virtual void willTerminate(Application&) {}
    virtual void didReceiveMemoryWarning(Application&) {}
    // A URL another app (or the system) handed to us; true when handled.
    virtual bool openURL(Application&, const std::string& url, const std::string& sourceApplication) { return false; }
    virtual void didRegisterForRemoteNotifications(Application&, const std::string& deviceToken) {}
    virtual void didFailToRegisterForRemoteNotifications(Application&, const fnd::Error&) {}
    virtual void didReceiveRemoteNotification(Application&, const fnd::Value& payload) {}
};

}  // namespace ui
