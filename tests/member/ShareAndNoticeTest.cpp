/*
 * Tests two pages that meet around cash coupons: sharing to earn them, and the notice shown when a
 * member has too few. A small shell with a recording tab container is installed as the shared app
 * shell, so a page that switches tabs leaves its index in a list the test can read. The share test
 * follows one request from the button to the share sheet and to a refusal. The notice tests push
 * the page onto stacks of different depth, tap its buttons and check both the stack and the
 * recorded tabs.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Share/KXShareInfoReq.h"
#include "kit/AppShell.h"
#include "kit/TabContainer.h"
#include "local/merchant/BusinessMapViewController.h"
#include "mine/KXNormalLeakViewController.h"
#include "member/KXShareGetPointViewController.h"
#include "platform/services/LaunchServices.h"
#include "platform/services/ServiceLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "sandbox/lib/Scripted.h"
#include "support/AppTestEnv.h"

namespace {

// Keeps every selection in order instead of only the last, so a test can tell one switch from two.
// Before any selection the current index reads as 0.
struct NoticeTabs : TabContainer {
    std::vector<uint64_t> selected;
    void setTabbarShow(bool) override {}
    void setCurrentSelectIndex(uint64_t index) override { selected.push_back(index); }
    uint64_t currentSelectIndex() const override { return selected.empty() ? 0 : selected.back(); }
    void setStatusAtIndex(bool, uint64_t) override {}
};

// Returns the same container on each call, so the test and the page look at one list.
struct NoticeShell : AppShell {
    std::shared_ptr<NoticeTabs> tabs = std::make_shared<NoticeTabs>();
    std::shared_ptr<TabContainer> tabContainer() override { return tabs; }
};

}  // namespace

// Share to earn and the not-enough-coupons notice.
class ShareAndNoticeTest : public AppTestEnv {
protected:
    static constexpr const char* kShare = "/mall/v2/api/help/getExperienceUrl";
    std::shared_ptr<NoticeShell> shell = std::make_shared<NoticeShell>();

    void SetUp() override {
        AppTestEnv::SetUp();
        // Comes after the base set-up and before any page is built, so pages find this shell when
        // they ask for the shared one.
        AppShell::setShared(shell);
        sdk::ServiceLog::clear();
    }
    void TearDown() override {
        // Removed before the base tears down, so the shared shell does not carry over into the
        // next test.
        AppShell::setShared(nullptr);
        AppTestEnv::TearDown();
    }
    // Scrolls the notice to its buttons, as a member does on a small screen.
    void toNoticeButtons() {
        auto go = driver().findByTestId("normalLeak.go");
        ASSERT_TRUE(go);
        // The button sits in the white panel and the panel in the scroll view, hence two steps up.
        // Another view between them would make the cast fail.
        auto scroller = std::dynamic_pointer_cast<ui::ScrollView>(go->superview()->superview());
        ASSERT_TRUE(scroller);
        // The furthest offset is the content's height less the visible height: 700 in 568 gives
        // 132. Content shorter than the screen would give a negative offset, so 0 is the floor.
        scroller->setContentOffset({0, std::max(0.0, scroller->contentSize().height - scroller->bounds().height())});
        driver().wait(0.1);
    }
};

TEST_F(ShareAndNoticeTest, ShareToEarnSendsOneRequestWithTheSignedInMember) {
    signIn("100861");
    show(ui::ViewController::create());
    auto page = KXShareGetPointViewController::create();
    nav->pushViewController(page, false);
    driver().wait(0.5);
    EXPECT_EQ(driver().drawnTextFault("分享赚现金券"), "");
    EXPECT_EQ(driver().drawnTextFault("邀请好友，一起省钱"), "");
    // Laid out on the 320-point design and scaled to the screen.
    const double k = page->view()->bounds().width() / 320;
    EXPECT_DOUBLE_EQ(page->scrollView->contentSize().height, KXShareGetPointViewController::kDesignHeight * k);
    // On a screen 375 points wide k is 1.171875, so the button is 328.125 wide.
    EXPECT_DOUBLE_EQ(page->shareBtn->frame().width(), 280 * k);
    ASSERT_TRUE(tapText("立即分享"));
    // The second tap comes before the first request has been waited for; the count of 1 below
    // shows that it sends nothing.
    ASSERT_TRUE(tapText("立即分享"));
    untilSettled([&] { return !page->shareRequest->inFlight() && loadingDone(); });
    EXPECT_EQ(requestCount(kShare), 1u);
    EXPECT_EQ(sent(kShare, "type"), "3");
    EXPECT_EQ(sent(kShare, "user_id"), "100861");
    EXPECT_FALSE(server->lastRequest(kShare)->hasField("price"));
    EXPECT_TRUE(sdk::SocialService::shared().isShareSheetOpen());
    // The flag is down again once the request has ended, although the sheet is still open.
    EXPECT_FALSE(page->isShare);
    // The member id is the signed-in one whatever the caller set.
    page->shareRequest->user_id = std::string("999999");
    page->shareAction();
    untilSettled([&] { return !page->shareRequest->inFlight() && loadingDone(); });
    EXPECT_EQ(sent(kShare, "user_id"), "100861");
    // A refusal is the server's message; the button works again.
    server->script(kShare, sandbox::Scripted::reply("500", "活动已结束"), 1);
    page->shareAction();
    untilSettled([&] { return !page->shareRequest->inFlight() && loadingDone(); });
    EXPECT_EQ(alertMessage(), "活动已结束");
    EXPECT_FALSE(page->isShare);
    EXPECT_FALSE(hubShowing());
}

TEST_F(ShareAndNoticeTest, TheNoticeExplainsAndGoesToTheEarnTab) {
    show(ui::ViewController::create());
    // A second page under the notice makes the stack three deep, so ending at one controller
    // proves a return to the root and not a single pop.
    nav->pushViewController(ui::ViewController::create(), false);
    auto notice = KXNormalLeakViewController::create();
    nav->pushViewController(notice, false);
    driver().wait(0.5);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(driver().drawnTextFault("亲, 您的现金券不足"), "");
    EXPECT_EQ(driver().drawnTextFault(KXNormalLeakViewController::kBody), "");
    shot("coupon-notice.png");
    // The page scrolls to the white panel's end, which is never above the screen's bottom edge.
    auto go = driver().findByTestId("normalLeak.go");
    ASSERT_TRUE(go);
    auto scroller = std::dynamic_pointer_cast<ui::ScrollView>(go->superview()->superview());
    ASSERT_TRUE(scroller);
    // The panel's lower edge sets the scroll height, so nothing scrolls beyond it.
    EXPECT_DOUBLE_EQ(scroller->contentSize().height, go->superview()->frame().maxY());
    EXPECT_GE(go->superview()->frame().maxY(), notice->view()->bounds().height());
    scroller->setContentOffset({0, scroller->contentSize().height - scroller->bounds().height()});
    driver().wait(0.1);
    for (const char* text : {"取消", "去赚现金券"}) EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    ASSERT_TRUE(tapText("去赚现金券"));
    driver().wait(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The whole list is compared: tab 2 was selected, and only once.
    EXPECT_EQ(shell->tabs->selected, (std::vector<uint64_t>{2}));
    EXPECT_FALSE(nav->isNavigationBarHidden());
}

TEST_F(ShareAndNoticeTest, InsideTheMapTabTheMapSelectsTheEarnTabWhenShownAgain) {
    auto map = BusinessMapViewController::create();
    // The map gets the recording container directly, so a selection it makes lands in the same
    // list as one made through the shell.
    map->baseViewController = shell->tabs;
    show(map);
    auto notice = KXNormalLeakViewController::create();
    nav->pushViewController(notice, false);
    driver().wait(0.5);
    toNoticeButtons();
    ASSERT_TRUE(tapText("去赚现金券"));
    driver().wait(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(shell->tabs->selected, (std::vector<uint64_t>{2}));
    // Checked after the map is back on screen: its mark is down, so a later return would not
    // select the tab again.
    EXPECT_FALSE(map->isNormalLeakViewController);
    // Cancel only pops.
    nav->pushViewController(KXNormalLeakViewController::create(), false);
    driver().wait(0.5);
    toNoticeButtons();
    ASSERT_TRUE(tapText("取消"));
    driver().wait(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // Still the one selection from the first part; cancelling added none.
    EXPECT_EQ(shell->tabs->selected.size(), 1u);
}
