/*
 * Drives the upgrade prompts on a navigation stack whose root is a plain view controller and
 * checks which screen ends up on top. A test pushes one prompt over that root, then acts through
 * button texts or, for the share link, by calling the handler directly. The stack's size and its
 * front or top controller tell whether a prompt popped itself, stayed, or gave way to the upgrade
 * form.
 */
#include "member/Screens.h"
#include "support/AppTestEnv.h"

#include "account/membership/KXExperienceLeakViewController.h"
#include "account/membership/KXUpdateToOfficialUserViewController.h"
#include "account/membership/KXVipUpdateViewController.h"
#include "platform/ui/Button.h"

namespace {
struct TipListener : KXVipUpdateViewControllerDelegate {
    int continues = 0;
    void didSelectContinue(KXVipUpdateViewController&) override { ++continues; }
};
}  // namespace

class UpgradePromptsTest : public AppTestEnv {
protected:
    std::shared_ptr<ui::ViewController> payingScreen = std::make_shared<ui::ViewController>();
    void SetUp() override {
        AppTestEnv::SetUp();
        show(payingScreen);
    }
    void push(const std::shared_ptr<ui::ViewController>& vc) {
        nav->pushViewController(vc, false);
        driver().wait(0.5);
    }
};

TEST_F(UpgradePromptsTest, TipPageWithoutContinueCancelsAndTellsTheListener) {
    auto tip = KXVipUpdateViewController::create();
    auto listener = std::make_shared<TipListener>();
    tip->canContinue = false;
    tip->delegate = listener;
    push(tip);
    EXPECT_EQ(tip->title(), "体验会员");
    ASSERT_TRUE(tapText("取消"));
    driver().wait(0.5);
    // Cancelling is reported through didSelectContinue too, and one tap must count once.
    EXPECT_EQ(listener->continues, 1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(nav->topViewController(), payingScreen);
}

TEST_F(UpgradePromptsTest, TipPageOpensTheUpgradeFormAndKeepsFlagsPerBusiness) {
    auto tip = KXVipUpdateViewController::create();
    push(tip);
    ASSERT_TRUE(tapText("立即升级"));
    driver().wait(1);
    EXPECT_TRUE(top<KXUpdateToOfficialUserViewController>());
    // After their own update 1, 2 and 5 read back true, while 3 stays false even though
    // updateTipsShowStatus has just run with it.
    for (int64_t type : {1, 2, 3, 5}) {
        tip->curType = type;
        tip->updateTipsShowStatus();
        EXPECT_EQ(KXVipUpdateViewController::isShowWithBusnessType(type), type != 3) << type;
    }
}

TEST_F(UpgradePromptsTest, ShortageNoticeLeavesTheStackWhenItOpensTheUpgradeForm) {
    auto notice = KXExperienceLeakViewController::create();
    push(notice);
    EXPECT_TRUE(driver().findByText("亲, 您的现金券不足"));
    EXPECT_TRUE(nav->isNavigationBarHidden());
    ASSERT_TRUE(tapText("立即升级"));
    driver().wait(1);
    ASSERT_TRUE(top<KXUpdateToOfficialUserViewController>());
    // Root plus form makes 2; a notice still lying under the form would make it 3.
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->viewControllers().front(), payingScreen);
    EXPECT_FALSE(nav->isNavigationBarHidden());
}

TEST_F(UpgradePromptsTest, ShortageNoticeCancelAndShareLink) {
    registerMemberScreens();  // share to earn is the member centre's
    auto notice = KXExperienceLeakViewController::create();
    push(notice);
    // An unknown link name must leave the notice on top, which shows that the later move is due to
    // the name "share".
    notice->didSelectLinkWithURL("other");
    driver().wait(0.5);
    EXPECT_EQ(nav->topViewController(), notice);
    notice->didSelectLinkWithURL("share");
    ASSERT_TRUE(driver().waitForText("分享赚现金券"));
    EXPECT_TRUE(driver().findByTestId("shareToEarn"));
    // The page's own back item, not the platform's "‹ 返回".
    EXPECT_FALSE(driver().findByTextContaining("返回"));
    auto back = driver().findByTestId("back");
    ASSERT_TRUE(back);
    ASSERT_TRUE(driver().tap(*back));
    // Back from the share page the notice has to be there again, as its own cancel button is what
    // leads to the root.
    ASSERT_TRUE(driver().waitForText("取消"));
    ASSERT_TRUE(tapText("取消"));
    driver().wait(1);
    EXPECT_EQ(nav->topViewController(), payingScreen);
}
