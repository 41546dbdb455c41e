#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/App.h"
#include "platform/ui/Application.h"

namespace ui {

namespace {
class Delegate : public ApplicationDelegate {
public:
    std::vector<std::string> calls;
    bool openURL(Application&, const std::string& url, const std::string& source) override {
        calls.push_back("open " + url + " from " + source);
        return url.rfind("vantoria:", 0) == 0;
    }
    void didBecomeActive(Application& app) override {
        calls.push_back("active");
        app.setApplicationIconBadgeNumber(0);
    }
    void didEnterBackground(Application&) override { calls.push_back("background"); }
    void didRegisterForRemoteNotifications(Application&, const std::string& token) override {
        calls.push_back("token " + token);
    }
    void didReceiveRemoteNotification(Application&, const fnd::Value& payload) override {
        calls.push_back("push " + payload["type_code"].get<std::string>());
    }
};
}  // namespace

TEST(Application, OpensRegisteredSchemesAndRecordsWhatItOpened) {
    testing::App app;
    auto& a = Application::shared();
    struct Case {
        std::string url;
        bool opens;
    };
    a.registerScheme("weixin");
    std::vector<Case> cases = {
        {"https://club.example/help", true},
        {"tel:4008001234", true},
        {"weixin://app/pay", true},
        {"mqq://im/chat", false},
        {"not a url", false},
    };
    for (auto& c : cases) {
        EXPECT_EQ(a.canOpenURL(c.url), c.opens) << c.url;
        EXPECT_EQ(a.openURL(c.url), c.opens) << c.url;
    }
    EXPECT_EQ(a.openedURLs(),
              (std::vector<std::string>{"https://club.example/help", "tel:4008001234", "weixin://app/pay"}));
}

TEST(Application, LifeCycleRemoteNotificationsAndExitGoThroughTheDelegate) {
    testing::App app;
    auto& a = Application::shared();
    auto d = std::make_shared<Delegate>();
    a.delegate = d;
    int activeNotes = 0;
    auto token = fnd::NotificationCenter::defaultCenter().addObserver(kApplicationDidBecomeActiveNotification,
                                                                      [&](const fnd::Notification&) { ++activeNotes; });
    a.setApplicationIconBadgeNumber(5);
    a.enterBackground();
    a.enterForeground();
    EXPECT_EQ(a.applicationIconBadgeNumber(), 0);
    EXPECT_EQ(activeNotes, 1);
    EXPECT_EQ(a.applicationState(), ApplicationState::Active);

    a.registerForRemoteNotifications(RemoteNotificationType::Badge | RemoteNotificationType::Alert);
    EXPECT_TRUE(a.isRegisteredForRemoteNotifications());
    a.completeRemoteRegistration("abc123");
    a.receiveRemoteNotification(fnd::Value{{"type_code", "7"}});
    EXPECT_TRUE(a.handleOpenURL("vantoria://safepay?status=9000", "com.alipay"));

    std::vector<int> exits;
    a.exitHandler = [&](int code) { exits.push_back(code); };
    a.exit(0);
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_EQ(d->calls, (std::vector<std::string>{"background", "active", "token abc123", "push 7",
                                                  "open vantoria://safepay?status=9000 from com.alipay"}));
}

}  // namespace ui
