/*
 * Covers the life of a signed-in session: the prompts for replies -1 and 918, what a local
 * sign-out clears, the cart dot, and a share cut short by either ending. SessionTest signs a
 * member in, launches, and waits until the launch's requests are over. Scripted replies then meet
 * real requests, and those handled centrally arrive at endedSilently instead of the caller's
 * block. Sign-out runs through the delegate's logoutFinished, whose effects are read from the user
 * defaults, the files, the caches and the count of live requests.
 */
#include <filesystem>
#include <fstream>

#include "HttpKit/Cart/KXGetCartGoodsAmountRequest.h"
#include "ShellTestEnv.h"
#include "account/KXLoginV2ViewController.h"
#include "account/membership/KXUpdateToOfficialUserViewController.h"
#include "kit/KXActiveWebViewController.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageLoader.h"

namespace {
// The path that the request built by send() goes to, so replies scripted for it are met by those
// requests.
const char* kCartPath = "/cart/countUserCartQuantity.action";
}

// The member is signed in before the launch, so the app comes up with a session. Waiting for idle
// keeps the launch's requests from using up replies a test scripts later.
class SessionTest : public ShellTestEnv {
protected:
    void SetUp() override {
        ShellTestEnv::SetUp();
        signIn(firstMember());
        launch();
        driver().wait(10);
        // The launch's own requests (the mall home's page among them) have come back.
        ASSERT_TRUE(driver().waitIdle()) << driver().busyReason();
    }
    std::string firstMember() { return "100861"; }
    // Starts a cart count request with two counters: calls for replies that reach the caller,
    // central for requests ended without it. Both pointers are kept in the blocks, so the counters
    // must outlive the request.
    std::shared_ptr<KXGetCartGoodsAmountRequest> send(int* calls, int* central) {
        auto req = KXGetCartGoodsAmountRequest::create();
        req->endedSilently = [central](SilentEnd, int64_t) { ++*central; };
        req->sendReuqest([calls](const RequestResult&, const std::optional<fnd::Error>&) { ++*calls; });
        return req;
    }
    std::shared_ptr<ui::ViewController> presented() {
        return app->window().rootViewController()->presentedViewController();
    }
};

TEST_F(SessionTest, SignedInElsewhereShowsOnePromptAndSignsOut) {
    // Three replies are scripted: two for a and b, which run together, and one for c after the
    // first prompt is answered.
    server->script(kCartPath, sandbox::Scripted::reply("-1", "账号在其它地方登录"), 3);
    int calls = 0, central = 0;
    auto a = send(&calls, &central);
    auto b = send(&calls, &central);
    // Both requests must have ended before the alerts are counted. With only one reply in, a
    // single alert would say nothing about the second.
    ASSERT_TRUE(until([&] { return central == 2; }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->message, "您的账号在其它地方登录，如非本人操作，建议修改密码。");
    EXPECT_FALSE(KXLoadHubView::isShowing());
    // Cancel: signed out locally, still on the same screen, nothing presented.
    ASSERT_TRUE(driver().answerAlert("取消"));
    EXPECT_FALSE(defaults().boolean(kIsLogin));
    EXPECT_FALSE(KXUserInfo::storedToken().has_value());
    EXPECT_EQ(presented(), nullptr);
    // The flag is down again once the prompt is answered, before the next -1 is asked for.
    EXPECT_FALSE(delegate->showRemoteLoginAlert);
    // A later -1 prompts again; its other button presents sign-in.
    auto c = send(&calls, &central);
    ASSERT_TRUE(until([&] { return central == 3; }));
    ASSERT_EQ(alerts().size(), 1u);
    ASSERT_TRUE(driver().answerAlert("确定"));
    driver().wait(0.5);
    // Sign-in comes inside a navigation controller of its own, the same one the delegate holds in
    // baseLoginView.
    auto nav = std::dynamic_pointer_cast<KXNavigationController>(presented());
    ASSERT_TRUE(nav);
    EXPECT_TRUE(std::dynamic_pointer_cast<KXLoginV2ViewController>(nav->viewControllers().front()));
    EXPECT_EQ(delegate->baseLoginView, nav);
    // A sign-in that replaces the root dismisses the sign-in flow.
    delegate->loadContentView(true);
    EXPECT_EQ(delegate->baseLoginView, nullptr);
    EXPECT_EQ(presented(), nullptr);
}

// Code 918 leaves the session alone: after cancelling, the member is still signed in, unlike after
// -1. The first reply is answered with cancel, the second with confirm, which presents the upgrade
// screen.
TEST_F(SessionTest, NotAPaidMemberOffersTheUpgrade) {
    server->script(kCartPath, sandbox::Scripted::reply("918", "非正式会员"), 2);
    int calls = 0, central = 0;
    auto a = send(&calls, &central);
    ASSERT_TRUE(until([&] { return central == 1; }));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->message, "您还不是正式会员哦，升级正式会员享受无限优惠!");
    ASSERT_TRUE(driver().answerAlert("取消"));
    EXPECT_EQ(presented(), nullptr);
    EXPECT_TRUE(defaults().boolean(kIsLogin));
    auto b = send(&calls, &central);
    ASSERT_TRUE(until([&] { return central == 2; }));
    ASSERT_TRUE(driver().answerAlert("确定"));
    driver().wait(0.5);
    ASSERT_EQ(presented(), delegate->upgradeView);
    EXPECT_TRUE(std::dynamic_pointer_cast<KXUpdateToOfficialUserViewController>(
        delegate->upgradeView->viewControllers().front()));
    EXPECT_EQ(calls, 0);
}

// Sorts the stored keys into three groups: removed, kept, and set back to a default. Each gets a
// value beforehand, so its state afterwards shows what the sign-out did to it.
TEST_F(SessionTest, LocalSignOutClearsExactlyTheSession) {
    auto& d = defaults();
    const char* removed[] = {kUserInfo,
                             kLastStartCity,
                             kLastComeCity,
                             kUserLocation,
                             kUserAddress,
                             kHotelCheckOutDate,
                             kHotelCheckInDate,
                             kHotelCityInfoUpdate,
                             "kInvoiceTitles",
                             kRemoteNotificationUserInfo,
                             kToken,
                             "flightPhoneNumber"};
    // Keys already filled by the sign-in or the launch keep their value. The others get a filler,
    // because a key that was never set would pass the check for absence without proving anything.
    for (const char* k : removed)
        if (!d.object(k)) d.setString(k, "x");
    const char* kept[] = {kPhoneNumber,     "Guidance4.2.0", "BundleShortVersionString", kReviewed,
                          kIsShowRedpacket, kRedpacketCount, kIsSupportCarInsurance};
    for (const char* k : kept) d.setString(k, "keep");
    // Both cities start with a value other than the default, so the return to "深圳" can be seen.
    d.setString(kCurrentCity, "北京");
    d.setString(kHotelDefCity, "上海");
    d.setBool(kShoppingCarHasNew, true);
    auto card = fnd::AppFolders::documents() / "userinfo";
    std::filesystem::create_directories(card.parent_path());
    std::ofstream(card) << "card";
    int signals = 0;
    auto owner = std::make_shared<int>(0);
    fnd::NotificationCenter::defaultCenter().addObserver(owner, kLoginSuccNotification,
                                                         [&](const fnd::Notification&) { ++signals; });
    // The launch may have located already, so the count is compared with its value just before the
    // sign-out.
    int relocations = delegate->relocations;
    int calls = 0, central = 0;
    // A request still under way, so that the live count has something to fall from: above 0 before
    // the sign-out, 0 right after it.
    auto live = send(&calls, &central);
    ASSERT_GT(DVHttpManager::getInstantane().liveCount(), 0u);

    delegate->logoutFinished();

    for (const char* k : removed) EXPECT_FALSE(d.object(k).has_value()) << k;
    for (const char* k : kept) EXPECT_EQ(d.string(k), "keep") << k;
    EXPECT_FALSE(d.boolean(kIsLogin));
    EXPECT_FALSE(d.boolean(kShoppingCarHasNew));
    EXPECT_EQ(d.string(kCurrentCity), "深圳");
    EXPECT_EQ(d.string(kHotelDefCity), "深圳");
    EXPECT_FALSE(KXUserInfo::storedToken().has_value());
    EXPECT_FALSE(std::filesystem::exists(card));
    // The sign-out posts kLoginSuccNotification as well, and must do so exactly once.
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(delegate->relocations, relocations + 1);
    EXPECT_EQ(DVHttpManager::getInstantane().liveCount(), 0u);
    // An absolute count works here because the fixture resets ImageCache before each test.
    EXPECT_EQ(ImageCache::memoryClears(), 1);
    EXPECT_TRUE(tabs());  // the root stays
    fnd::NotificationCenter::defaultCenter().removeObserver(owner.get());
}

// The limit itself is already too much: a file of kDiskLimit - 1 bytes survives the sign-out, one
// of kDiskLimit bytes is removed.
TEST_F(ShellTestEnv, ImageDiskCacheIsClearedFromFiftyMebibytes) {
    launch();
    auto folder = ui::ImageLoader::shared().diskFolder();
    for (uint64_t size : {ImageCache::kDiskLimit - 1, ImageCache::kDiskLimit}) {
        SCOPED_TRACE(size);
        std::filesystem::create_directories(folder);
        { std::ofstream(folder / "blob"); }
        // Sets the length without writing the bytes, so the test need not produce a whole cache of
        // data.
        std::filesystem::resize_file(folder / "blob", size);
        delegate->logoutFinished();
        EXPECT_EQ(std::filesystem::exists(folder / "blob"), size < ImageCache::kDiskLimit);
    }
}

// Three goods in the cart are enough for checkHasNewRedpacket to light the dot on tab 3. The dot
// is put out first, so only this check can have lit it. The stored flag matters too, as the bar
// takes the dot from it when it is shown again.
TEST_F(SessionTest, CartCountSetsTheMineDot) {
    server->setCartQuantity(firstMember(), 3);
    tabs()->setStatusAtIndex(false, 3);
    delegate->checkHasNewRedpacket();
    ASSERT_TRUE(until([&] { return tabs()->items[3]->hasNew; }));
    EXPECT_TRUE(defaults().boolean(kShoppingCarHasNew));
}

// A reply handled centrally never reaches the page's own block, yet isShare must still go down.
// While it is up a tap on share does nothing, so a flag left standing would end sharing on this
// page.
TEST_F(SessionTest, SharePageIsNotLeftBusyByACentrallyHandledReply) {
    auto page = KXActiveWebViewController::create();
    page->needShare = true;
    page->linkUrl = server->baseUrl() + "/pages/help.html";
    tabs()->viewControllers[0]->pushViewController(page, false);
    driver().runLoop();
    ASSERT_NE(page->navigationItem()->rightBarButtonItem(), nullptr);
    // Scripted once only, so the second share gets the server's ordinary answer.
    server->script("/mall/v2/api/help/getExperienceUrl", sandbox::Scripted::reply("-1", "账号在其它地方登录"), 1);
    page->shareAction();
    EXPECT_TRUE(page->isShare);
    page->shareAction();  // a second tap while the request runs does nothing
    ASSERT_TRUE(until([&] { return !page->isShare; }));
    // Cancelling leaves the member signed out, so a new sign-in has to come before the next share.
    ASSERT_TRUE(driver().answerAlert("取消"));
    // The next share goes through and opens the sheet with the message followed by the link.
    signIn(firstMember());
    page->shareAction();
    ASSERT_TRUE(until([&] { return !page->isShare; }));
    auto& log = sdk::ServiceLog::entries();
    auto sheet =
        std::find_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("share.sheet ", 0) == 0; });
    ASSERT_NE(sheet, log.end());
    EXPECT_NE(sheet->find("inviter=100861 image=share_icon platforms=qq,wxsession,wxtimeline,sina"), std::string::npos)
        << *sheet;
}

// Here the share is ended by cancelling its request, with no reply at all. Both signs of being
// busy, isShare and the loading hub, have to go.
TEST_F(SessionTest, SigningOutDuringAShareLeavesThePageUsable) {
    auto page = KXActiveWebViewController::create();
    page->needShare = true;
    page->linkUrl = server->baseUrl() + "/pages/help.html";
    tabs()->viewControllers[0]->pushViewController(page, false);
    // The page has loaded (a condition moving the clock, such as hubShowing(), would run out its time).
    ASSERT_TRUE(driver().waitUntil([&] { return driver().isSettled() && !KXLoadHubView::isShowing(); }));
    // The delay keeps the request running while the checks below are made, so the sign-out finds
    // it live.
    server->script("/mall/v2/api/help/getExperienceUrl", sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    ASSERT_TRUE(driver().tap("分享"));
    EXPECT_TRUE(page->isShare);
    EXPECT_TRUE(KXLoadHubView::isShowing());
    delegate->logoutFinished();  // cancels every live request
    // Checked straight after the sign-out with no wait between, so the cancelling itself must
    // reset the page.
    EXPECT_FALSE(page->isShare);
    EXPECT_FALSE(hubShowing());

    // "分享" answers again.
    signIn(firstMember());
    // Emptied so that the sheet entry found below can only come from the second share.
    sdk::ServiceLog::clear();
    ASSERT_TRUE(driver().tap("分享"));
    EXPECT_TRUE(page->isShare);
    ASSERT_TRUE(until([&] { return !page->isShare; }));
    EXPECT_FALSE(hubShowing());
    auto& log = sdk::ServiceLog::entries();
    EXPECT_TRUE(
        std::any_of(log.begin(), log.end(), [](const std::string& e) { return e.rfind("share.sheet ", 0) == 0; }));
}
