// At the window the outside services ask the person: the simulator's host with its window sheets,
// the road to each service walked as the walks walk it, and the sheets answered as a mouse answers
// them (a tap on their buttons).
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppHost.h"
#include "app/Script.h"
#include "app/WindowSheets.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Driver.h"
#include "platform/ui/Window.h"
#include "support/GuideWalk.h"
#include "support/TempDir.h"

namespace window_sheets_test {

using testsupport::kPastTheGuide;

// A membership card bought before sign-in, at the cashier.
const char* const kToTheCashier = R"(
tap_at 200 555
wait_idle
tap_id earn-5
wait_idle
tap_id login-more
wait_idle
answer "没有会员卡购买"
wait_idle
tap "请输入手机号码"
type "13655550303"
tap "验证"
wait_idle
tap "请输入验证码"
type_sms 13655550303
tap "请输入邀请码"
type "VT2026"
tap "下一步"
wait_for "个人信息"
tap "保险类型"
wait_idle
pick 1
tap_id sheet.done
wait_for "人寿出行险"
tap "请输入真实姓名"
type "林晓"
tap "请输入证件号码"
type "110108198803074520"
drag 160 150 160 450
wait_idle
tap "同意购买"
wait_for "支付方式"
expect "还需支付:¥100.00"
)";

// Returns walk lines that sign phone in by text message from the mine tab and end once the home
// shows "特惠专区". The text starts and ends with a newline, so it can follow kPastTheGuide and be
// followed by further lines. The same phone goes to the number field and to type_sms.
std::string signedIn(const std::string& phone) {
    // The raw string ends inside the type line, right after its opening quote, and the next one
    // begins with the closing quote. For 13800138000 the walk reads: type "13800138000".
    return R"(
tap_at 280 555
wait_for "登录/注册"
tap "登录/注册"
wait_for "开始"
tap "请输入手机号码"
type ")" + phone +
           R"("
tap_id login-validate
wait_idle
tap "请输入验证码"
type_sms )" +
           phone + R"(
tap_id login-start
wait_for "特惠专区"
)";
}

}  // namespace window_sheets_test

using namespace window_sheets_test;

// Runs the simulator in the test's own process. A test may call endApp and startApp again to begin
// a new first run; the host and driver are then new ones, so no view or window may be kept across
// the restart.
class WindowSheetsTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::unique_ptr<AppHost> host;
    // Built on the host's window, so it must go before the host does; declared after it, it is
    // also destroyed first.
    std::unique_ptr<testing::Driver> drv;

    // If startApp fails here, gtest skips the test body but still calls TearDown, so endApp has to
    // cope with a driver that was never made.
    void SetUp() override { startApp(); }
    void TearDown() override { endApp(); }

    // The simulator as `make run` starts it, on the manual clock.
    void startApp() {
        AppHostOptions options;
        options.firstRun = true;
        options.manualClock = true;
        options.startSandbox = &startEmbeddedSandbox;
        // Changes the options, so it has to come before the host is built from them. The tests
        // wait for the sheets this sets up.
        windowsheets::askAtWindow(options);
        host = std::make_unique<AppHost>(options);
        std::string error;
        // On failure this leaves startApp at once, with error in the message and drv still null.
        ASSERT_TRUE(host->prepare(testsupport::sourceDir(), error)) << error;
        host->launch();
        drv = std::make_unique<testing::Driver>(host->window());
        drv->waitIdle();
    }
    void endApp() {
        // What the last step set moving comes to rest first, as it would before a member quits.
        if (drv) drv->waitIdle();
        // The driver works on the host's window, so it is dropped while the host still exists.
        // Resetting an empty pointer does nothing, so endApp can also run when nothing was
        // started.
        drv.reset();
        host.reset();
    }
    testing::Driver& driver() { return *drv; }

    // Runs walk lines; a failed step fails the test with the walk's log.
    bool walk(const std::string& lines) {
        std::istringstream in(lines);
        std::ostringstream log;
        WalkScript script(driver(), dir.path() / "shots", log);
        int failures = script.run(in);
        // EXPECT, because ASSERT needs a function returning void. A caller that cannot go on after
        // a failed step wraps the call in ASSERT_TRUE.
        EXPECT_EQ(failures, 0) << log.str();
        return failures == 0;
    }
    // Looked up anew on each call and null while no sheet is up, so tests can poll it in waitUntil
    // for a sheet to come or go.
    std::shared_ptr<ui::View> sheet() { return windowsheets::shown(driver().window()); }
    // The text a view of the sheet shows, when a member sees it whole.
    std::string seen(const std::string& id) {
        // Problems come back in angle brackets, so they match no expected label and the failed
        // comparison itself says what was wrong.
        auto v = driver().findByTestId(id);
        if (!v || !driver().isVisible(*v)) return "<not shown>";
        if (auto problem = driver().checkDrawnText(*v); !problem.empty()) return "<" + problem + ">";
        return testing::Driver::textOf(*v).value_or("");
    }
    // Reads the stored sign-in flag instead of the screen.
    bool signedInNow() { return fnd::UserDefaults::standard().boolean(kIsLogin); }
};

TEST_F(WindowSheetsTest, EachPaymentAppNamesTheAmountAndPaysCancelsOrFailsAsThePersonChooses) {
    // way is the cashier's label to tap and service the name the sheet must show. cancelled and
    // failed are looked for in the alert after each refusal, and dismiss is the button that closes
    // that alert.
    struct Case {
        const char* way;
        const char* service;
        const char* cancelled;
        const char* failed;
        const char* dismiss;
    };
    // 银联 words a cancelled and a failed payment alike, so its row cannot tell the two answers
    // apart; the other two rows can.
    const Case cases[] = {
        {"支付宝支付", "支付宝", "您已经取消支付宝支付", "订单支付失败", "确定"},
        {"银联支付", "银联", "支付失败", "支付失败", "知道了"},
        {"微信支付", "微信支付", "您已取消微信支付", "微信支付失败", "知道了"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // SetUp has already started an app, but every way gets a fresh one: the way before it
        // ended in a bought card, and the road to the cashier begins at the guide.
        endApp();
        startApp();
        ASSERT_TRUE(walk(std::string(kPastTheGuide) + kToTheCashier + "tap \"" + c.way + "\"\nwait_idle\n"));
        // Nothing is answered before the person chooses.
        for (const auto& step :
             {std::pair{windowsheets::kCancelId, c.cancelled}, std::pair{windowsheets::kFailId, c.failed}}) {
            // Cancel comes first, then fail. Both leave the order unpaid and lead back to "支付方式",
            // so one cashier serves both refusals and the payment after the loop.
            const std::string button = step.first, outcome = step.second;
            ASSERT_TRUE(driver().tapTestId("payment.checkOut"));
            ASSERT_TRUE(driver().waitUntil([&] { return sheet() != nullptr; }));
            driver().waitIdle();
            EXPECT_EQ(seen(windowsheets::kServiceId), c.service);
            EXPECT_EQ(seen(windowsheets::kDetailId), "付款 ¥100.00");
            EXPECT_EQ(driver().alertText(), "");
            ASSERT_TRUE(driver().tapTestId(button));
            // The answer reaches the app after the tap, so the alert is waited for. The outcome
            // only has to occur within the alert's text.
            ASSERT_TRUE(driver().waitUntil([&] { return driver().alertText().find(outcome) != std::string::npos; }))
                << driver().alertText();
            EXPECT_EQ(sheet(), nullptr);
            ASSERT_TRUE(driver().answerAlert(c.dismiss));
            // The cashier must be back and at rest before payment.checkOut is tapped again.
            ASSERT_TRUE(walk("wait_for \"支付方式\"\nwait_idle\n"));
        }
        ASSERT_TRUE(driver().tapTestId("payment.checkOut"));
        ASSERT_TRUE(driver().waitUntil([&] { return sheet() != nullptr; }));
        ASSERT_TRUE(driver().tapTestId(windowsheets::kGoId));
        EXPECT_TRUE(walk("wait_for \"恭喜您购卡成功！请注意查收短信\"\n"));
    }
}

TEST_F(WindowSheetsTest, QQAndWeChatSignInAskThePersonAndSignInOnlyWhenAuthorised) {
    struct Case {
        const char* button;
        const char* service;
        const char* userId;
    };
    const Case cases[] = {{"login-qq", "QQ", "100861"}, {"login-weixin", "微信", "100862"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        endApp();
        startApp();
        // Opens the sign-in screen from the earn tab without signing in; "开始" shows that it is up.
        ASSERT_TRUE(walk(std::string(kPastTheGuide) + "tap_at 200 555\nwait_idle\ntap_id earn-5\nwait_for \"开始\"\n"));
        for (const char* refusal : {windowsheets::kCancelId, windowsheets::kFailId}) {
            ASSERT_TRUE(driver().tapTestId(c.button));
            ASSERT_TRUE(driver().waitUntil([&] { return sheet() != nullptr; }));
            EXPECT_EQ(seen(windowsheets::kServiceId), c.service);
            // For the first case this is "锦葵坊 请求使用你的QQ帐号登录".
            EXPECT_EQ(seen(windowsheets::kDetailId), std::string("锦葵坊 请求使用你的") + c.service + "帐号登录");
            ASSERT_TRUE(driver().tapTestId(refusal));
            driver().waitIdle();
            EXPECT_EQ(sheet(), nullptr);
            EXPECT_FALSE(signedInNow());
            // An empty result means the text is drawn without fault: the sign-in screen is still
            // there for the next tap on the same button.
            EXPECT_EQ(driver().drawnTextFault("开始"), "");
        }
        ASSERT_TRUE(driver().tapTestId(c.button));
        ASSERT_TRUE(driver().waitUntil([&] { return sheet() != nullptr; }));
        ASSERT_TRUE(driver().tapTestId(windowsheets::kGoId));
        // The user id is read only once the flag is set. It differs between the two services, so a
        // sign-in through the wrong one would show.
        ASSERT_TRUE(driver().waitUntil([&] { return signedInNow(); }));
        EXPECT_EQ(KXUserInfo::getUserInfo()->userId, c.userId);
    }
}

TEST_F(WindowSheetsTest, TheCodeCameraReadsATypedTextOrAHeldCodePicture) {
    ASSERT_TRUE(
        walk(std::string(kPastTheGuide) + signedIn("13800138000") +
             "tap \"更多\"\nwait_for \"扫一扫\"\ntap \"扫一扫\"\nwait_for \"对准二维码到框内，即可自动扫描\"\n"));
    ASSERT_TRUE(driver().waitUntil([&] { return sheet() != nullptr; }));
    driver().waitIdle();
    for (const char* caption : {"商品码", "会员码", "球桌一", "球桌二", "运单", "世界之窗"})
        EXPECT_EQ(driver().drawnTextFault(caption), "") << caption;
    EXPECT_EQ(driver().drawnTextFault("对准二维码到框内，即可自动扫描"), "");

    // A typed text is drawn as a code and held up: this one leads nowhere.
    ASSERT_TRUE(driver().tapTestId(windowsheets::kCameraTextId));
    // The tap before this puts the typing into the sheet's text field; the hold button then shows
    // the result to the reader.
    ASSERT_TRUE(driver().typeText("hello"));
    ASSERT_TRUE(driver().tapTestId(windowsheets::kCameraHoldId));
    EXPECT_TRUE(walk("wait_for \"无法识别的二维码\"\n"));

    // The printed table code opens the table; the camera's sheet goes with the reader.
    ASSERT_TRUE(driver().tapTestId(std::string(windowsheets::kCameraPicturePrefix) + "code-table-900101"));
    // The picture's id is the prefix plus its name, and code-table-900101 must open "1号台".
    EXPECT_TRUE(walk("wait_for \"确认开台\"\nexpect \"1号台\"\n"));
    EXPECT_TRUE(driver().waitUntil([&] { return sheet() == nullptr; }));
}

TEST_F(WindowSheetsTest, ThePhotoLibraryOffersSamplePhotosAndAShareAsksHowItEnds) {
    // The member signed in here needs a paid order that still waits for its comment, or "去评价"
    // would not appear under "已付款".
    ASSERT_TRUE(walk(std::string(kPastTheGuide) + signedIn("13600136000") + R"(
tap_at 280 555
wait_for "我的订单"
tap "我的订单"
wait_for "商家订单"
tap "商家订单"
wait_for "桌球订单"
wait_idle
tap "发现订单"
wait_for "去付款"
wait_idle
tap "已付款"
wait_for "去评价"
wait_idle
tap "去评价"
wait_for "提交评价"
wait_idle
tap_id comment.text
type "锅底很香，毛肚新鲜，服务热情。"
)"));
    // Put away without a choice: no photo.
    ASSERT_TRUE(walk("tap_id comment.photo.add\nanswer \"从手机相册选择\"\n"));
    ASSERT_TRUE(driver().waitUntil([&] { return sheet() != nullptr; }));
    EXPECT_EQ(driver().drawnTextFault("选择照片"), "");
    for (const char* photo : {"banner.png", "guide-1.png", "parcel.png", "scratch.png"})
        EXPECT_NE(driver().findByTestId(std::string(windowsheets::kPhotoPrefix) + photo), nullptr) << photo;
    ASSERT_TRUE(driver().tapTestId(windowsheets::kPhotoCancelId));
    driver().waitIdle();
    EXPECT_EQ(sheet(), nullptr);
    // comment.photo.0 is the first photo attached to the comment. Its absence shows that the
    // cancelled choice added nothing, and its arrival below shows that parcel.png was taken.
    EXPECT_EQ(driver().findByTestId("comment.photo.0"), nullptr);

    ASSERT_TRUE(walk("tap_id comment.photo.add\nanswer \"从手机相册选择\"\n"));
    ASSERT_TRUE(driver().waitUntil([&] { return sheet() != nullptr; }));
    ASSERT_TRUE(driver().tapTestId(std::string(windowsheets::kPhotoPrefix) + "parcel.png"));
    ASSERT_TRUE(driver().waitUntil([&] { return driver().findByTestId("comment.photo.0") != nullptr; }));
    EXPECT_EQ(sheet(), nullptr);

    // The share to Weibo after the comment: failed, then shared.
    ASSERT_TRUE(walk("tap \"提交评价\"\nwait_gone \"提交评价\"\nwait_idle\n"));
    // The failed share comes first, because share.weibo must still be there to tap for the second
    // round.
    for (const auto& step :
         {std::pair{windowsheets::kFailId, "分享失败"}, std::pair{windowsheets::kGoId, "分享成功"}}) {
        const std::string button = step.first, toast = step.second;
        ASSERT_TRUE(driver().tapTestId("share.weibo"));
        ASSERT_TRUE(driver().waitUntil([&] { return sheet() != nullptr; }));
        // A share puts the service's name in the detail line and "分享到" in the service line, unlike
        // the payment sheets.
        EXPECT_EQ(seen(windowsheets::kServiceId), "分享到");
        EXPECT_EQ(seen(windowsheets::kDetailId), "新浪微博");
        ASSERT_TRUE(driver().tapTestId(button));
        // Waiting for the toast to go keeps it from lingering into the next round.
        EXPECT_TRUE(walk(std::string("wait_for \"") + toast + "\"\nwait_gone \"" + toast + "\"\n"));
    }
}

// 用户反馈 in the settings and 客服QQ on the mine tab hand a chat to the QQ app: its stand-in shows
// with whom, and the person goes back to the app where they were.
TEST_F(WindowSheetsTest, AChatHandedToQQShowsWithWhomAndGoesBack) {
    ASSERT_TRUE(walk(std::string(kPastTheGuide) + signedIn("13800138000") +
                     "tap_at 280 555\nwait_for \"我的订单\"\ntap_id mine-setting\nwait_for \"用户反馈\"\nwait_idle\n"));
    ASSERT_TRUE(driver().tap("用户反馈"));
    ASSERT_TRUE(driver().waitUntil([&] { return sheet() != nullptr; }));
    driver().waitIdle();
    EXPECT_EQ(seen(windowsheets::kServiceId), "QQ");
    EXPECT_EQ(seen(windowsheets::kDetailId), "与客服QQ 800012306 会话");
    EXPECT_EQ(seen(windowsheets::kGoId), "返回锦葵坊");
    // A chat has nothing to refuse, so going back is the only button looked for and "取消" must be
    // absent.
    EXPECT_EQ(driver().findByTestId(windowsheets::kCancelId), nullptr);
    EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
    ASSERT_TRUE(driver().tapTestId(windowsheets::kGoId));
    driver().waitIdle();
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(driver().drawnTextFault("用户反馈"), "");

    ASSERT_TRUE(walk("back\nwait_for \"我的订单\"\nwait_idle\n"));
    ASSERT_TRUE(walk("scroll_to \"客服QQ\"\nwait_idle\ntap \"客服QQ\"\n"));
    ASSERT_TRUE(driver().waitUntil([&] { return sheet() != nullptr; }));
    EXPECT_EQ(seen(windowsheets::kServiceId), "QQ");
    // rfind from position 0 tests for a prefix: it gives 0 when the text starts with "与客服QQ " and
    // npos otherwise. The number after it is left open here.
    EXPECT_EQ(seen(windowsheets::kDetailId).rfind("与客服QQ ", 0), 0u) << seen(windowsheets::kDetailId);
    // Puts the sheet away without a button, as the window's Escape does; the sheet must be gone at
    // once, with no wait between.
    EXPECT_TRUE(windowsheets::cancel(driver().window()));
    EXPECT_EQ(sheet(), nullptr);
}
