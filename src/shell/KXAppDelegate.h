#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationDelegate.h"
#include "shell/UrlRoute.h"

namespace ui {
class Window;
}
class KXTabbarViewController;
class KXNavigationController;

// The launch options key of a remote notification.
inline constexpr const char* kLaunchOptionsRemoteNotificationKey = "UIApplicationLaunchOptionsRemoteNotificationKey";

// The application delegate: launch sequence and outside services, root
// choice, URL callbacks and push messages, sign-in presentation, the session
// prompts, local sign-out and the tab dots.
class KXAppDelegate : public fnd::Object,
                      public ui::ApplicationDelegate,
                      public ui::AlertViewDelegate,
                      public sdk::WeChatDelegate,
                      public sdk::PushServiceDelegate,
                      public sdk::MapManagerDelegate {
    FND_CREATE(KXAppDelegate)
public:
    KXAppDelegate();
    ~KXAppDelegate() override;

    // The delegate of the shared application, when it is one of these.
    static std::shared_ptr<KXAppDelegate> shared();
    // Registers "CurrentCity" = "深圳" as a fallback (once per process and defaults store).
    static void initialize();

    // Fixed launch values (the map licence and the club's site for share redirects).
    static constexpr const char* kMapLicenceKey = "Vt7QmK2pLx9RbN4sHd6WfJ3c";
    static constexpr const char* kShareRedirectURL = "http://www.vantoria.invalid";
    static constexpr const char* kAppScheme = "vavizuvazoziziri://";

    std::shared_ptr<sdk::MapManager> mapManager;
    bool showRemoteLoginAlert = false;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<KXTabbarViewController> baseContentView;
    std::shared_ptr<KXNavigationController> baseLoginView;
    std::shared_ptr<KXNavigationController> upgradeView;

    // Life cycle.
    bool didFinishLaunching(ui::Application& app, const fnd::Value& options) override;
    void didBecomeActive(ui::Application& app) override;
    void didReceiveMemoryWarning(ui::Application& app) override;
    bool openURL(ui::Application& app, const std::string& url, const std::string& sourceApplication) override;
    void didRegisterForRemoteNotifications(ui::Application& app, const std::string& deviceToken) override;
    void didReceiveRemoteNotification(ui::Application& app, const fnd::Value& payload) override;

    void chooseRootController();
    void registerRemoteNotification();
    void getNetWork();
    void updateLocationinfo();
    void reportPushChannelIdUserId(const std::optional<std::string>& channelId, const std::string& pushUserId);
    void onMethod(const std::string& method, const fnd::Value& response) override;

    // URL callbacks.
    bool applicationOpenURL(const std::string& url);
    bool applicationHandleOpenURL(const std::string& url);
    void parse(const std::string& url);
    bool handleOpenAppWithUrl(const std::string& url);
    // Hands an address to the service its route names.
    bool openRoutedURL(UrlRoute route, const std::string& url);
    void onResp(const std::shared_ptr<sdk::WeChatResponse>& resp) override;
    void handleRemoteNotifcation(const fnd::Value& payload);

    // Session.
    void loadLoginView();
    void loadContentView(bool animated);
    void showStarAnimation();
    void loginOther(bool show);
    void showUpGrade();
    void logoutFinished();
    void updateViewWithShopcarCount(int64_t count);
    void updateViewWithRedpacketCount(int64_t count) {}
    void checkHasNewRedpacket();
    void hiddenTabbar();
    void checkReviewStatus();

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // Where the relocation after activation and sign-out goes (the location
    // service registers it; until then it is only counted).
    static void setRelocateHook(std::function<void()> hook);
    int relocations = 0;

private:
    void installSeam();
};
