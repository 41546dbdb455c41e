/*
 * Drives third-party sign-in through the app's own screens, from the QQ and WeChat buttons to the
 * binding form, the gift page or the signed-in tabs. Each test queues an SDK answer, taps the
 * button and waits for what follows: an unbound account brings up the binding screen, a bound one
 * sets kIsLogin and closes the sign-in. Results are read from the screens, from the stored
 * defaults and from the requests and bindings the sandbox holds.
 */
#include "SignInTestEnv.h"

#include "account/KXSiRedPacketsViewController.h"
#include "account/KXThirdpartyRegisterViewController.h"
#include "platform/services/QQAuth.h"
#include "platform/services/WeChatAuth.h"
#include "sandbox/lib/Scripted.h"

namespace {
const char* kUnboundQQOpenId = "0D2F4A6C8E1B3D5F7A9C1E3B5D7F9A11";
const char* kBoundWeixinOpenId = "oWx3u5Lx9kT2mN7pQ4rS6vY8zA1b";
const char* kUnboundWeixinOpenId = "oWx3u5Lx9kT2mN7pQ4rS6vY8zNEW";
const char* kBindPath = "/user/thirdpartyUserRegister.action";
}  // namespace

class ThirdPartySignInTest : public SignInTestEnv {
protected:
    void SetUp() override {
        SignInTestEnv::SetUp();
        presentSignIn();
        sdk::QQService::shared().installed = true;
        // The QQ button is made with the screen: present a fresh one now that QQ is "installed".
        delegate->loadContentView(false);
        delegate->loadLoginView();
        driver().wait(1);
        // The return address enters through the application delegate, so the way back from WeChat
        // runs through the app's own handling.
        sdk::WeChatAuth::setURLOpener([this](const std::string& url) { delegate->applicationOpenURL(url); });
    }
    // Null while another screen is on top, which makes it usable as a wait condition as well as an
    // accessor.
    std::shared_ptr<KXThirdpartyRegisterViewController> bindingScreen() const {
        return std::dynamic_pointer_cast<KXThirdpartyRegisterViewController>(topScreen());
    }
    // On the binding screen: phone, "验证", and the code once it came.
    std::string askBindingCode(const std::string& phone) {
        // Messages already sent to this phone are counted first, so that the code read below
        // belongs to this request and not to an earlier one.
        size_t before = smsCount(phone);
        fill("请输入手机号码", phone);
        EXPECT_TRUE(tapId("bind-validate"));
        std::string code = smsCode(phone, before + 1);
        // The button starts both the SMS and the registration check. registered stays -1 until the
        // check is answered, so on return callers can rely on 0 for a new phone or 1 for a known
        // one.
        EXPECT_TRUE(until([&] { return !bindingScreen()->isLoading && bindingScreen()->registered != -1; }));
        return code;
    }
};

TEST_F(ThirdPartySignInTest, UnboundQQAccountBindsANewPhoneAndGetsTheGiftPage) {
    sdk::TencentOAuth::scriptAnswer(sdk::QQAuthAnswer::authorized("qq-token-unbound", kUnboundQQOpenId));
    ASSERT_TRUE(tapId("login-qq"));
    ASSERT_TRUE(until([&] { return bindingScreen() != nullptr; }));
    auto screen = bindingScreen();
    EXPECT_EQ(screen->thirdpartyType, "01");
    EXPECT_EQ(screen->thirdpartyOpenid, kUnboundQQOpenId);
    driver().wait(1);
    // Starting without having asked for a code is stopped on the form itself. The alert has to be
    // answered before the form can be used again.
    ASSERT_TRUE(tapId("bind-start"));
    EXPECT_NE(driver().alertText().find("请先发送验证码"), std::string::npos);
    ASSERT_TRUE(driver().answerAlert("确定"));

    std::string code = askBindingCode(kNewPhone);
    EXPECT_EQ(screen->registered, 0);
    fill("请输入验证码", code);
    ASSERT_TRUE(tapId("bind-start"));
    // The code is filled in but the phone is new, so the form now insists on an invitation code as
    // well.
    EXPECT_NE(driver().alertText().find("请输入邀请码"), std::string::npos);
    ASSERT_TRUE(driver().answerAlert("确定"));
    fill("请输入邀请码", "8866");
    ASSERT_TRUE(tapId("bind-start"));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<KXSiRedPacketsViewController>(topScreen()) != nullptr; }));
    auto gift = std::dynamic_pointer_cast<KXSiRedPacketsViewController>(topScreen());
    EXPECT_TRUE(gift->needClearCache);
    EXPECT_EQ(gift->cashCard, std::string("100"));
    EXPECT_TRUE(defaults().boolean(kIsLogin));
    EXPECT_EQ(sandbox::thirdpartyBinding(*server, "01", kUnboundQQOpenId).empty(), false);
}

TEST_F(ThirdPartySignInTest, WrongBindingCodeKeepsTheForm) {
    sdk::TencentOAuth::scriptAnswer(sdk::QQAuthAnswer::authorized("qq-token-unbound", kUnboundQQOpenId));
    ASSERT_TRUE(tapId("login-qq"));
    ASSERT_TRUE(until([&] { return bindingScreen() != nullptr; }));
    driver().wait(1);
    std::string code = askBindingCode(kKnownPhone);
    EXPECT_EQ(bindingScreen()->registered, 1);
    // A known phone belongs to a member already, so the form has no invitation row.
    EXPECT_EQ(driver().findByText("请输入邀请码"), nullptr);
    // Uses "111111" if the real code happens to be "000000", so the code sent is wrong in either
    // case.
    fill("请输入验证码", code == "000000" ? "111111" : "000000");
    ASSERT_TRUE(tapId("bind-start"));
    ASSERT_TRUE(until([&] { return !ui::AlertView::visibleAlerts().empty(); }));
    // The refusal must not sign anyone in, and the form has to stay usable: not loading, progress
    // hidden and the phone number still in place.
    EXPECT_FALSE(defaults().boolean(kIsLogin));
    EXPECT_FALSE(bindingScreen()->isLoading);
    EXPECT_EQ(bindingScreen()->mobilePhone, kKnownPhone);
    EXPECT_FALSE(hubShowing());
}

TEST_F(ThirdPartySignInTest, AFailedCheckNeverAddsTheInvitationRowToTheBinding) {
    sdk::TencentOAuth::scriptAnswer(sdk::QQAuthAnswer::authorized("qq-token-unbound", kUnboundQQOpenId));
    ASSERT_TRUE(tapId("login-qq"));
    ASSERT_TRUE(until([&] { return bindingScreen() != nullptr; }));
    driver().wait(1);
    // A success status other than 200 is no answer either.
    server->script("/user/experienceUserRegisterCheck.action",
                   sandbox::Scripted::withJson({{"status", "0"}, {"data", "0"}}), 1);
    // These steps are spelled out because askBindingCode waits for registered to leave -1, and
    // after a failed check it never does.
    fill("请输入手机号码", kNewPhone);
    ASSERT_TRUE(tapId("bind-validate"));
    smsCode(kNewPhone);
    // The request reaching the sandbox is not its answer reaching the screen: wait for the toast.
    ASSERT_TRUE(until([&] {
        return !bindingScreen()->isLoading && !server->requestsTo("/user/experienceUserRegisterCheck.action").empty() &&
               !ui::Hud::visibleHuds().empty();
    }));
    driver().wait(1);
    // The reply does carry data, but without status 200 it must not count as "not registered".
    // Otherwise the form would ask for an invitation on the strength of a failed check.
    EXPECT_EQ(bindingScreen()->registered, -1);
    EXPECT_EQ(driver().findByText("请输入邀请码"), nullptr);
    EXPECT_FALSE(hubShowing());
    driver().wait(2.5);  // the failure's toast leaves on its own
    EXPECT_TRUE(ui::Hud::visibleHuds().empty());
}

TEST_F(ThirdPartySignInTest, UnboundWeixinAccountBindsAKnownPhoneWithoutTheGiftPage) {
    sdk::WeChatAuth::scriptAnswer(
        sdk::WeChatAuthAnswer::authorized(sandbox::issueWechatCode(*server, kUnboundWeixinOpenId)));
    ASSERT_TRUE(tapId("login-weixin"));
    ASSERT_TRUE(until([&] { return bindingScreen() != nullptr; }));
    EXPECT_EQ(bindingScreen()->thirdpartyType, "02");
    driver().wait(1);
    // Kept for comparison: a finished sign-in replaces the window's root, so closing the presented
    // screen alone would not be enough.
    auto rootBefore = app->window().rootViewController();
    std::string code = askBindingCode(kKnownPhone);
    fill("请输入验证码", code);
    ASSERT_TRUE(tapId("bind-start"));
    ASSERT_TRUE(until([&] { return defaults().boolean(kIsLogin); }));
    driver().wait(1);
    EXPECT_FALSE(signInShown());
    EXPECT_NE(app->window().rootViewController(), rootBefore);
    EXPECT_EQ(KXUserInfo::getUserInfo()->userId, std::string("100861"));
    EXPECT_EQ(server->requestsTo(kBindPath).size(), 1u);
}

TEST_F(ThirdPartySignInTest, BoundAccountsSignInAtOnce) {
    struct Case {
        const char* button;
        std::string userId;
    };
    for (const Case& c : {Case{"login-qq", "100861"}, Case{"login-weixin", "100862"}}) {
        SCOPED_TRACE(c.button);
        // Cleared in each round, or the wait for kIsLogin below would be met at once by the
        // sign-in of the round before.
        defaults().setBool(kIsLogin, false);
        // The first round uses the screen presented in SetUp. The second finds none, because the
        // previous round dropped baseLoginView, and presents a new one.
        if (!loginScreen()) {
            delegate->loadLoginView();
            driver().wait(1);
        }
        if (std::string(c.button) == "login-qq")
            sdk::TencentOAuth::scriptAnswer(
                sdk::QQAuthAnswer::authorized("qq-token-100861", "B7C61E0F5A3D4C2E9F1A8B6D3C2E1F00"));
        else
            sdk::WeChatAuth::scriptAnswer(
                sdk::WeChatAuthAnswer::authorized(sandbox::issueWechatCode(*server, kBoundWeixinOpenId)));
        ASSERT_TRUE(tapId(c.button));
        ASSERT_TRUE(until([&] { return defaults().boolean(kIsLogin); }));
        driver().wait(1);
        EXPECT_FALSE(signInShown());
        EXPECT_EQ(KXUserInfo::getUserInfo()->userId, c.userId);
        // Makes loginScreen() return null, which is what the next round looks at.
        delegate->baseLoginView = nullptr;
    }
}

TEST_F(ThirdPartySignInTest, RefusedAuthorisationStaysOnTheSignIn) {
    sdk::TencentOAuth::scriptAnswer(sdk::QQAuthAnswer::cancelled());
    sdk::WeChatAuth::scriptAnswer(sdk::WeChatAuthAnswer::refused());
    ASSERT_TRUE(tapId("login-qq"));
    ASSERT_TRUE(tapId("login-weixin"));
    // A refusal produces nothing to wait for, so a fixed time passes in which a wrong push or
    // request would show up.
    driver().wait(2);
    EXPECT_EQ(topScreen(), loginScreen());
    EXPECT_FALSE(defaults().boolean(kIsLogin));
    EXPECT_TRUE(server->requestsTo("/user/thirdpartyUserLogin.action").empty());
}
