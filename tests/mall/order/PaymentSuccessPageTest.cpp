/*
 * Checks the page shown after a mall payment: its texts about the saving, the share that sends it
 * and the way back. openWith() builds the stack that leads to the page, a press on the share
 * button starts the request, and shareDone() waits for its end before results are read. isShare
 * has to be false again once a share is over, also after a refusal, so that the member can press
 * once more.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "HttpKit/Share/KXShareInfoReq.h"
#include "core/Money.h"
#include "mall/order/KXPaymentSuccViewController.h"
#include "platform/services/LaunchServices.h"
#include "platform/services/ServiceLog.h"
#include "sandbox/lib/Scripted.h"
#include "support/AppTestEnv.h"

// The mall payment success page as the cashier leaves it: the saving and its share.
class PaymentSuccessPageTest : public AppTestEnv {
protected:
    static constexpr const char* kShare = "/mall/v2/api/help/getExperienceUrl";
    std::shared_ptr<KXPaymentSuccViewController> page;

    void TearDown() override {
        page.reset();
        AppTestEnv::TearDown();
    }
    // The page is third on the stack, above a root and a plain controller in the cashier's place,
    // so a return to the root differs from one step back. The log is static and is emptied first,
    // so shareEvents() counts only this page's presses.
    void openWith(int64_t pointCents) {
        sdk::ServiceLog::clear();
        show(ui::ViewController::create());
        nav->pushViewController(ui::ViewController::create(), false);
        page = KXPaymentSuccViewController::create();
        page->orderCode = "MO202612140001";
        page->point = Money::fromCents(pointCents);
        page->price = Money::fromCents(1500000);
        nav->pushViewController(page, false);
        driver().wait(0.5);
    }
    void shareDone() {
        // The request must exist as well as be finished, as there is none before the press takes
        // effect.
        untilSettled([&] { return page->getShareInfoReq && !page->getShareInfoReq->inFlight(); });
    }
    size_t shareEvents() {
        const auto& log = sdk::ServiceLog::entries();
        return static_cast<size_t>(std::count_if(log.begin(), log.end(), [](const std::string& e) {
            return e.find("v430_shangchengzhifuchenggong_fenxiang_jishu") != std::string::npos;
        }));
    }
};

TEST_F(PaymentSuccessPageTest, TheSavingIsWholeYuanAndTheShareSendsTheExactCoupons) {
    signIn("100861");
    openWith(3580);
    EXPECT_EQ(driver().drawnTextFault("支付成功"), "");
    EXPECT_EQ(driver().drawnTextFault("付款成功，您的包裹整装待发！"), "");
    EXPECT_EQ(driver().drawnTextFault("锦葵坊又帮您省了35元，告诉我的小伙伴们让他们也来省！"), "");
    EXPECT_EQ(driver().drawnTextFault(KXPaymentSuccViewController::kReminder), "");
    shot("payment-success.png");
    // Another exchange holds the loading indicator meanwhile; the page never takes it down.
    KXLoadHubView::show();
    ASSERT_TRUE(tapText("立即分享"));
    // This press falls into the running share: it logs a second event but sends no second request.
    ASSERT_TRUE(tapText("立即分享"));
    shareDone();
    EXPECT_EQ(requestCount(kShare), 1u);
    EXPECT_EQ(sent(kShare, "price"), "35.8");
    EXPECT_EQ(sent(kShare, "type"), "0");
    EXPECT_EQ(sent(kShare, "user_id"), "100861");
    EXPECT_EQ(shareEvents(), 2u);
    EXPECT_TRUE(sdk::SocialService::shared().isShareSheetOpen());
    EXPECT_TRUE(KXLoadHubView::isShowing());
    // The sheet closed, a further press shares again.
    sdk::SocialService::shared().closeShareSheet();
    EXPECT_FALSE(page->isShare);
    KXLoadHubView::dismiss();
    // Back goes to the root, not to the cashier below.
    page->backToRootViewController();
    driver().wait(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(PaymentSuccessPageTest, SharePricesAreExactDecimals) {
    // The share price drops trailing zeros, while the saving drops the fraction without rounding:
    // 1250 cents give 12.5 and 12, 99 cents give 0.99 and 0.
    for (auto [cents, text, saved] : std::vector<std::tuple<int64_t, const char*, const char*>>{
             {12000, "120", "120"}, {1250, "12.5", "12"}, {5, "0.05", "0"}, {99, "0.99", "0"}}) {
        auto p = KXPaymentSuccViewController::create();
        p->point = Money::fromCents(cents);
        EXPECT_EQ(p->sharePrice(), text);
        EXPECT_EQ(p->saveText(), std::string("锦葵坊又帮您省了") + saved + "元，告诉我的小伙伴们让他们也来省！");
    }
}

TEST_F(PaymentSuccessPageTest, WithoutAMemberNoEventAndARefusalLetsTheMemberTryAgain) {
    openWith(1000);
    // The script covers one request, so the last press of this test gets the server's normal
    // reply.
    server->script(kShare, sandbox::Scripted::reply("500", "活动已结束"), 1);
    ASSERT_TRUE(tapText("立即分享"));
    shareDone();
    EXPECT_EQ(shareEvents(), 0u);
    // Without a signed-in member the field is left out, not sent empty.
    EXPECT_FALSE(server->lastRequest(kShare)->hasField("user_id"));
    EXPECT_EQ(alertMessage(), "活动已结束");
    EXPECT_FALSE(page->isShare);
    closeAlert();
    // Centrally handled answers end the share too.
    for (const char* status : {"-1", "918"}) {
        server->script(kShare, sandbox::Scripted::reply(status, "会话"), 1);
        ASSERT_TRUE(tapText("立即分享"));
        shareDone();
        EXPECT_FALSE(page->isShare) << status;
    }
    ASSERT_TRUE(tapText("立即分享"));
    shareDone();
    EXPECT_TRUE(sdk::SocialService::shared().isShareSheetOpen());
    EXPECT_FALSE(hubShowing());
}
