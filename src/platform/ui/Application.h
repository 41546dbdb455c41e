#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Device.h"

namespace ui {

class Window;

inline constexpr const char* kApplicationDidFinishLaunchingNotification = "ApplicationDidFinishLaunchingNotification";
inline constexpr const char* kApplicationDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationWillResignActiveNotification = "ApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
inline constexpr const char* kApplicationDidReceiveMemoryWarningNotification =
    "ApplicationDidReceiveMemoryWarningNotification";

enum class ApplicationState { Active, Inactive, Background };

// Remote-notification kinds the app asks for (bit set).
namespace RemoteNotificationType {
inline constexpr int Badge = 1, Sound = 2, Alert = 4;
}

// The one application object: windows, URL opening, badge, life cycle and
// remote notifications. Tests drive the life cycle and observe side effects
// (opened URLs, exit requests) instead of leaving the process.
class Application {
public:
    static Application& shared();
    // Forgets windows, delegate, schemes and records (tests).
    static void reset();

    // The application owns its delegate.
    std::shared_ptr<ApplicationDelegate> delegate;

    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    void setKeyWindow(const std::shared_ptr<Window>& w);
    std::vector<std::shared_ptr<Window>> windows() const;
    void addWindow(const std::shared_ptr<Window>& w);

    // URL opening: schemes of apps "installed" on this device answer canOpenURL;
    // http, https and tel always can. Every opened URL is recorded.
    void registerScheme(const std::string& scheme);
    void unregisterScheme(const std::string& scheme);
    // An app on this device that takes the scheme's addresses (a stand-in showing what it was
    // handed); none to take it away again.
    void setOpener(const std::string& scheme, std::function<bool(const std::string& url)> opener);
    bool canOpenURL(const std::string& url) const;
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    // Hands a URL to the delegate as if another app opened us with it.
    bool handleOpenURL(const std::string& url, const std::string& sourceApplication = "");

    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int n) { badge_ = n < 0 ? 0 : n; }

    bool statusBarHidden = false;
    int statusBarStyle = 0;
    // The way the status bar reads; screens that turn their own picture set it back to portrait.
    DeviceOrientation statusBarOrientation = DeviceOrientation::Portrait;
    bool networkActivityIndicatorVisible = false;
    bool idleTimerDisabled = false;

    ApplicationState applicationState() const { return state_; }
    // Life cycle: delegate call, then the matching notification.
    bool launch(const fnd::Value& options = fnd::Value::object());
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();
    void terminate();
    // Tells the delegate, posts the notification and lets every view controller
    // in the windows drop what it can.
    void simulateMemoryWarning();

    // Remote notifications: the registration is recorded; a test completes it.
    void registerForRemoteNotifications(int types);
    int registeredRemoteNotificationTypes() const { return remoteTypes_; }
    bool isRegisteredForRemoteNotifications() const { return remoteRequested_; }
    void completeRemoteRegistration(const std::string& deviceToken);
    void failRemoteRegistration(const fnd::Error& error);
    void receiveRemoteNotification(const fnd::Value& payload);

    // Leaving the process goes through this hook so tests can observe it.
    std::function<void(int code)> exitHandler;
    void exit(int code);
    const std::vector<int>& exitRequests() const { return exitRequests_; }

    // While ignoring, windows drop touch events.
    void beginIgnoringInteractionEvents() { ++ignoring_; }
    void endIgnoringInteractionEvents() {
        if (ignoring_ > 0) --ignoring_;
    }
    bool isIgnoringInteractionEvents() const { return ignoring_ > 0; }

private:
    Application() = default;
    std::weak_ptr<Window> keyWindow_;
    std::vector<std::weak_ptr<Window>> windows_;
    std::set<std::string> schemes_;
    std::map<std::string, std::function<bool(const std::string&)>> openers_;
    std::vector<std::string> openedURLs_;
    std::vector<int> exitRequests_;
    int badge_ = 0;
    int remoteTypes_ = 0;
    bool remoteRequested_ = false;
    int ignoring_ = 0;
    ApplicationState state_ = ApplicationState::Inactive;
};

}  // namespace ui
