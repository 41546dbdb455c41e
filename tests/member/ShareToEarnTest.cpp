#include "member/MemberPagesTestEnv.h"

#include "HttpKit/Share/KXShareInfoReq.h"
#include "member/KXShareGetPointViewController.h"
#include "platform/services/LaunchServices.h"
#include "platform/services/ServiceLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "sandbox/lib/Scripted.h"

// Share to earn.
class ShareToEarnTest : public MemberPagesTestEnv {
protected:
    static constexpr const char* kShare = "/mall/v2/api/help/getExperienceUrl";

    void SetUp() override {
        MemberPagesTestEnv::SetUp();
        sdk::ServiceLog::clear();
    }
};

TEST_F(ShareToEarnTest, ShareToEarnSendsOneRequestWithTheSignedInMember) {
    signIn("100861");
    show(ui::ViewController::create());
    auto page = KXShareGetPointViewController::create();
    nav->pushViewController(page, false);
    driver().wait(0.5);
    EXPECT_EQ(driver().drawnTextFault("分享赚现金券"), "");
    EXPECT_EQ(driver().drawnTextFault("邀请好友，一起省钱"), "");
    // Laid out on the 320-point design and scaled to the screen; the steps' texts take what they need.
    const double k = page->view()->bounds().width() / 320;
    EXPECT_GE(page->scrollView->contentSize().height, KXShareGetPointViewController::kDesignHeight * k);
    EXPECT_GT(page->scrollView->contentSize().height, page->shareBtn->frame().maxY());
    EXPECT_DOUBLE_EQ(page->shareBtn->frame().width(), 280 * k);
    ASSERT_TRUE(tapText("立即分享"));
    ASSERT_TRUE(tapText("立即分享"));
    untilSettled([&] { return !page->shareRequest->inFlight() && loadingDone(); });
    EXPECT_EQ(requestCount(kShare), 1u);
    EXPECT_EQ(sent(kShare, "type"), "3");
    EXPECT_EQ(sent(kShare, "user_id"), "100861");
    EXPECT_FALSE(server->lastRequest(kShare)->hasField("price"));
    EXPECT_TRUE(sdk::SocialService::shared().isShareSheetOpen());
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

// Every line of the page reads whole, the steps' two-line texts included, on both screen widths,
// from its top to its foot.
TEST_F(ShareToEarnTest, EveryStepReadsWholeOnBothScreenWidths) {
    for (const gfx::Size& screen : kScreens) {
        SCOPED_TRACE(screen.width);
        reopenOn(screen);
        signIn("100861");
        show(ui::ViewController::create());
        auto page = KXShareGetPointViewController::create();
        nav->pushViewController(page, false);
        driver().wait(0.5);
        for (const char* step : {"点击下方“立即分享”，把您的专属邀请链接发给好友", "好友打开链接，填写手机号完成注册",
                                 "注册成功后，100现金券自动存入您的账户"})
            EXPECT_EQ(driver().drawnTextFault(step), "") << step;
        EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
        // The page's foot: the note and the button below the steps.
        auto& scroll = *page->scrollView;
        scroll.setContentOffset({0, std::max(0.0, scroll.contentSize().height - scroll.bounds().height())});
        driver().wait(0.5);
        EXPECT_EQ(driver().drawnTextFault("现金券可在商城购物时抵扣现金使用，1现金券抵1元。"), "");
        EXPECT_EQ(driver().drawnTextFault("立即分享"), "");
        EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
    }
}
