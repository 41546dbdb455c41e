/*
 * Checks how the app reacts to what reaches it from outside: push payloads and opened URLs. The
 * push routing tests put a payload in the user defaults or deliver it through the application
 * object, let the tab container handle it, then read the tabs and the items caught by a recording
 * home. The URL tests pass a link to the application or straight to the delegate and compare the
 * returned flag, the notifications posted and the first service log entry. Both fixtures launch
 * the app in SetUp, because the delegate and the tabs exist only after a launch.
 */
#include "ShellTestEnv.h"
#include "mall/home/KXMallHomeViewController.h"
#include "mall/home/KXSecondKillViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "shell/PushParams.h"

// The listed keys decide where a value ends. In the second case "&y=2" stays inside the url
// because y is not a listed key, while "&title=" closes it. Text with no listed key in front of
// it, such as "nokey", is dropped, and empty content gives an empty object.
TEST(PushParamsTest, ValuesKeepTheirOwnSeparators) {
    std::vector<std::string> keys = {"url", "title", "goods_id"};
    struct Case {
        std::string content;
        fnd::Value expected;
    };
    std::vector<Case> cases = {
        {"goods_id=123&title=好物", {{"goods_id", "123"}, {"title", "好物"}}},
        {"url=http://m.example.cn/a?x=1&y=2&title=活动", {{"url", "http://m.example.cn/a?x=1&y=2"}, {"title", "活动"}}},
        {"title=A=B&C", {{"title", "A=B&C"}}},
        {"nokey&title=T", {{"title", "T"}}},
        {"", fnd::Value::object()},
    };
    for (const auto& c : cases) EXPECT_EQ(pushParamsFromContent(c.content, keys), c.expected) << c.content;
}

// Records the items the routing hands to the mall home instead of opening them.
class RecordingHome : public KXMallHomeViewController {
public:
    // Kept in order of arrival, so a test can tell which payload was routed first.
    std::vector<std::shared_ptr<KXMallHomeItem>> checkedItems;
    // The base version is not called, so nothing is opened. An entry of another type leaves no
    // record, and a size check in the test then fails.
    void checkProductDetail(const std::shared_ptr<fnd::Object>& entry) override {
        if (auto item = std::dynamic_pointer_cast<KXMallHomeItem>(entry)) checkedItems.push_back(item);
    }
};

// Swaps in the recorder once the app is up. Only the homeViewController pointer is assigned; the
// stack of tab 0 is not touched here.
class PushRoutingTest : public ShellTestEnv {
protected:
    std::shared_ptr<RecordingHome> home = std::make_shared<RecordingHome>();
    void SetUp() override {
        ShellTestEnv::SetUp();
        launch();
        // The launch transition has to end before the home is swapped and the tabs are driven.
        driver().wait(10);
        tabs()->homeViewController = home;
    }
    // Stores the payload where the handler looks for it and calls the handler directly, with no
    // alert between. The payload must be gone as soon as the handler returns, or a later call
    // could route it a second time.
    void route(const std::string& code, const std::string& content) {
        defaults().setObject(
            kRemoteNotificationUserInfo,
            fnd::Value{{"title", "t"}, {"description", "d"}, {"type_code", code}, {"type_content", content}});
        tabs()->handleRemoteNotifionInfo();
        EXPECT_FALSE(defaults().object(kRemoteNotificationUserInfo).has_value());
        // Gives work put off to later run loop turns, and short animations, time to end before the
        // caller looks at the tabs.
        driver().runLoop();
        driver().runLoop();
        driver().wait(0.5);
    }
};

TEST_F(PushRoutingTest, ItemsGoToTheMallHome) {
    struct Case {
        std::string code, content;
        int itemType;  // 0: nothing is opened
        std::string url, productId, businessType;
    };
    // One code can lead to different items: code 2 gives item 10 with a title alone, but item 7
    // once a url is present. Code 3 with a store_id but no title opens nothing, and neither does
    // code 12, although its content is complete.
    std::vector<Case> cases = {
        {"7", "goods_id=123&title=好物", 1, "", "123", "01"},
        {"2", "title=活动", 10, "", "", ""},
        {"2", "url=http://m.example.cn/a?x=1&y=2&title=活动", 7, "http://m.example.cn/a?x=1&y=2", "", ""},
        {"3", "store_id=88&title=店", 3, "expandedRequest={storeId:88}", "", ""},
        {"3", "store_id=88", 0, "", "", ""},
        {"4", "keyword=茶&title=搜", 6, "keyword=茶", "", ""},
        {"5", "category_id=9&title=类", 4, "expandedRequest={categoryId:9}", "", "01"},
        {"6", "boardCode=B1&title=榜", 2, "activityCode=B1", "", "01"},
        {"12", "goods_id=1&title=x", 0, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code + " " + c.content);
        home->checkedItems.clear();
        // Starting from tab 2 gives the later check for tab 0 its meaning: only the routing can
        // have switched there.
        tabs()->setCurrentSelectIndex(2);
        route(c.code, c.content);
        if (c.itemType == 0) {
            EXPECT_TRUE(home->checkedItems.empty());
            continue;
        }
        ASSERT_EQ(home->checkedItems.size(), 1u);
        EXPECT_EQ(tabs()->activeIndex, 0u);
        auto& item = *home->checkedItems[0];
        EXPECT_EQ(item.itemType, c.itemType);
        // An unset field and an empty one both count as "" in these comparisons.
        EXPECT_EQ(item.url.value_or(""), c.url);
        EXPECT_EQ(item.productId.value_or(""), c.productId);
        EXPECT_EQ(item.businessType.value_or(""), c.businessType);
    }
}

// Nobody is signed in here, so the push ends on tab 3 and the stack of tab 0 keeps its single
// root.
TEST_F(PushRoutingTest, WishWhileSignedOutShowsTheMineTab) {
    route("8", "wishId=42");
    EXPECT_EQ(tabs()->activeIndex, 3u);
    EXPECT_EQ(tabs()->viewControllers[0]->viewControllers().size(), 1u);
}

TEST_F(PushRoutingTest, FlashSaleReplacesTheMallStack) {
    // A leftover screen on tab 0 and another tab in front: the route must drop the first and leave
    // the second. Root plus sale screen makes a depth of 2; a leftover kept below the sale would
    // make it 3.
    tabs()->viewControllers[0]->pushViewController(KXMallViewBaseController::create(), false);
    tabs()->setCurrentSelectIndex(1);
    route("9", "activityId=A7");
    auto nav = tabs()->viewControllers[0];
    EXPECT_EQ(tabs()->activeIndex, 0u);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto sale = std::dynamic_pointer_cast<KXSecondKillViewController>(nav->topViewController());
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->activityId, "A7");
    EXPECT_FALSE(tabs()->showTabbar);
}

// Both alerts are up before either is answered. Goods 2 and then goods 1 must come out, which one
// payload shared by both alerts could not give.
TEST_F(PushRoutingTest, EachPushAlertRoutesItsOwnPayload) {
    auto push = [&](const std::string& goods) {
        ui::Application::shared().receiveRemoteNotification(
            fnd::Value{{"title", "新品" + goods},
                       {"description", "看看"},
                       {"type_code", "7"},
                       {"type_content", "goods_id=" + goods + "&title=x"}});
    };
    push("1");
    push("2");
    auto shown = alerts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->title, "新品1");
    EXPECT_EQ(shown[0]->buttonTitleAtIndex(shown[0]->cancelButtonIndex), "忽略");
    // The newest alert is on top; each "去逛逛" routes the payload of its own alert.
    ASSERT_TRUE(driver().answerAlert("去逛逛"));
    driver().wait(0.5);
    ASSERT_EQ(home->checkedItems.size(), 1u);
    EXPECT_EQ(home->checkedItems[0]->productId, "2");
    ASSERT_TRUE(driver().answerAlert("去逛逛"));
    driver().wait(0.5);
    ASSERT_EQ(home->checkedItems.size(), 2u);
    EXPECT_EQ(home->checkedItems[1]->productId, "1");
    // "忽略" keeps the stored payload.
    push("3");
    ASSERT_TRUE(driver().answerAlert("忽略"));
    EXPECT_TRUE(defaults().object(kRemoteNotificationUserInfo).has_value());
}

// Uses the plain fixture because the payload has to be in the launch options, and the fixtures
// above have launched before the test body starts.
TEST_F(ShellTestEnv, LaunchFromANotificationShowsItsAlert) {
    launch(true, fnd::Value{{kLaunchOptionsRemoteNotificationKey, {{"title", "推送"}, {"description", "内容"}}}});
    EXPECT_EQ(driver().alertText(), "推送\n内容");
}

// Collects the names of the two result notifications in the order they are posted. The observer
// captures this, so it is removed in TearDown, before the fixture goes.
class UrlRoutingTest : public ShellTestEnv {
protected:
    std::vector<std::string> posted;
    // Only its address is used: it identifies the observer when it is removed.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    void SetUp() override {
        ShellTestEnv::SetUp();
        launch();
        for (const char* name : {kAlipayResultNotification, kWeixinLoginNotification})
            fnd::NotificationCenter::defaultCenter().addObserver(
                owner, name, [this](const fnd::Notification& n) { posted.push_back(n.name); });
    }
    void TearDown() override {
        fnd::NotificationCenter::defaultCenter().removeObserver(owner.get());
        ShellTestEnv::TearDown();
    }
};

TEST_F(UrlRoutingTest, UrlsGoToTheirHandlers) {
    std::string wx = kWechatAppId(), qq = kQQAppId();
    struct Case {
        std::string url;
        bool modern;  // openURL:sourceApplication: or the older handleOpenURL:
        bool handled;
        std::vector<std::string> notifications;
        std::string logged;
    };
    // A wallet result and a WeChat pay reply end in the same notification, an oauth reply in the
    // login one. Of the three links left unhandled, two still reach the share service, as their
    // log entry shows, while the first leaves the log empty.
    std::vector<Case> cases = {
        {"vtpay://safepay/?resultStatus=9000", true, true, {kAlipayResultNotification}, "wallet.processResult"},
        {"vtpay://safepay/?resultStatus=9000", false, true, {kAlipayResultNotification}, "wallet.processResult"},
        {wx + "://pay/?ret=0", true, true, {kAlipayResultNotification}, "wechat.handleOpenURL"},
        {wx + "://pay/?ret=0", false, true, {kAlipayResultNotification}, "wechat.handleOpenURL"},
        {wx + "://oauth?code=abc", true, true, {kWeixinLoginNotification}, "wechat.handleOpenURL"},
        {"tencent" + qq + "://qzapp/mqzone/0", true, true, {}, "qq.handleOpenURL"},
        {"vavizuvazoziziri://open?id=7", true, false, {}, ""},
        {"x://platformId=wechat", true, false, {}, "share.handleOpenURL"},
        {"other://thing", true, false, {}, "share.handleOpenURL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        posted.clear();
        sdk::ServiceLog::clear();
        bool handled = c.modern ? ui::Application::shared().handleOpenURL(c.url, "com.example")
                                : delegate->applicationHandleOpenURL(c.url);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(posted, c.notifications);
        auto& log = sdk::ServiceLog::entries();
        if (c.logged.empty())
            EXPECT_TRUE(log.empty());
        else {
            // Searching backwards from position 0 is a starts-with test, so whatever follows the
            // expected prefix in the entry is left open.
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log.front().rfind(c.logged, 0), 0u) << log.front();
        }
    }
}
