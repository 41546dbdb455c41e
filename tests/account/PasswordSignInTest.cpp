/*
 * Covers signing in with a phone or card number and a password, from the empty-field checks to the
 * way the app leaves the screen. Each test opens the screen through openPasswordSignIn, submits,
 * and then looks at the alert, the stored login flag and whether the loading state has ended. A
 * phone number stored earlier matters twice: it prefills the name field, and it decides whether
 * the root screen is replaced after success. A card that is not yet active leads to the activation
 * screen instead.
 */
#include "SignInTestEnv.h"

#include "account/KXAccountLoginViewController.h"
#include "account/KXSiRedPacketsViewController.h"
#include "account/membership/KXActivateV2ViewController.h"

namespace {
const char* kPasswordLoginPath = "/user/loginUser.action";
}  // namespace

class PasswordSignInTest : public SignInTestEnv {
protected:
    // Takes the route a user takes: the sign-in screen, its "more" button, then the account entry.
    // The result is null if another screen is on top, so callers check it before going on.
    std::shared_ptr<KXAccountLoginViewController> openPasswordSignIn() {
        presentSignIn();
        EXPECT_TRUE(tapId("login-more"));
        EXPECT_TRUE(driver().answerAlert("帐号登录"));
        driver().wait(1);
        return std::dynamic_pointer_cast<KXAccountLoginViewController>(topScreen());
    }
};

TEST_F(PasswordSignInTest, PrefillsTheStoredPhoneAndChecksEmptyFields) {
    // Must be stored before the screen opens, or there is nothing to prefill.
    defaults().setString(kPhoneNumber, kKnownPhone);
    auto screen = openPasswordSignIn();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(driver().findByText(kKnownPhone));
    struct Case {
        std::string name, password, message;
    };
    for (const Case& c : {Case{"", "x", "手机号码或卡号不能为空"}, Case{kKnownPhone, "", "密码不能为空"}}) {
        fill("请输入手机号码或卡号", c.name);
        fill("密码", c.password);
        ASSERT_TRUE(tapId("account-login"));
        EXPECT_NE(driver().alertText().find(c.message), std::string::npos) << driver().alertText();
        ASSERT_TRUE(driver().answerAlert("确定"));
    }
    EXPECT_TRUE(server->requestsTo(kPasswordLoginPath).empty());
}

TEST_F(PasswordSignInTest, WrongPasswordShowsTheServerMessage) {
    auto screen = openPasswordSignIn();
    ASSERT_TRUE(screen);
    fill("请输入手机号码或卡号", kKnownPhone);
    fill("密码", "wrong-pass");
    ASSERT_TRUE(tapId("account-login"));
    ASSERT_TRUE(until([&] { return !ui::AlertView::visibleAlerts().empty(); }));
    EXPECT_NE(driver().alertText().find("用户名或密码错误"), std::string::npos);
    EXPECT_FALSE(defaults().boolean(kIsLogin));
    // A refusal has to end the loading state as well as show the message.
    EXPECT_FALSE(screen->isLoading);
    EXPECT_FALSE(hubShowing());
}

TEST_F(PasswordSignInTest, RightPasswordLeavesByThePhoneStoredBeforeAndNeverShowsTheGift) {
    // The first pass has no stored phone and expects a new root screen; the second has the same
    // phone stored and expects the root to stay.
    for (bool samePhone : {false, true}) {
        SCOPED_TRACE(samePhone);
        if (samePhone)
            defaults().setString(kPhoneNumber, kKnownPhone);
        else
            defaults().remove(kPhoneNumber);
        // Clears the flag left by the pass before; otherwise the wait below would end at once,
        // before the new sign-in had finished.
        defaults().setBool(kIsLogin, false);
        auto screen = openPasswordSignIn();
        ASSERT_TRUE(screen);
        auto rootBefore = app->window().rootViewController();
        // In the second pass the stored number is already in the field.
        if (!samePhone) fill("请输入手机号码或卡号", kKnownPhone);
        fill("密码", "vt123456");
        // Return on the password field sends.
        ASSERT_TRUE(driver().pressReturn());
        ASSERT_TRUE(until([&] { return defaults().boolean(kIsLogin); }));
        driver().wait(1);
        EXPECT_FALSE(signInShown());
        EXPECT_EQ(app->window().rootViewController() != rootBefore, !samePhone);
        EXPECT_EQ(KXUserInfo::getUserInfo()->userId, std::string("100861"));
        EXPECT_TRUE(KXUserInfo::storedToken().has_value());
        delegate->baseLoginView = nullptr;
    }
}

TEST_F(PasswordSignInTest, UnactivatedCardOffersActivation) {
    // The reply is scripted, so the card number and password typed below need not exist in the
    // sandbox.
    server->script(kPasswordLoginPath, sandbox::Scripted::reply("-90010", "该卡暂未激活"), 1);
    auto screen = openPasswordSignIn();
    ASSERT_TRUE(screen);
    fill("请输入手机号码或卡号", "8800900001");
    fill("密码", "123456");
    ASSERT_TRUE(tapId("account-login"));
    ASSERT_TRUE(until([&] { return !ui::AlertView::visibleAlerts().empty(); }));
    EXPECT_NE(driver().alertText().find("该卡暂未激活,您可以立刻激活"), std::string::npos);
    ASSERT_TRUE(driver().answerAlert("激活"));
    driver().wait(1);
    EXPECT_NE(topScreen(), screen);
    EXPECT_FALSE(defaults().boolean(kIsLogin));
}

// A card of the club's stock never activated, signed in with its initial password: the sandbox
// answers that it is not active yet, and "激活" opens card activation with nothing filled in.
TEST_F(PasswordSignInTest, AStockCardsInitialPasswordLeadsToAnEmptyActivationForm) {
    auto screen = openPasswordSignIn();
    ASSERT_TRUE(screen);
    fill("请输入手机号码或卡号", "880012345601");
    fill("密码", "card123456");
    ASSERT_TRUE(tapId("account-login"));
    ASSERT_TRUE(until([&] { return !ui::AlertView::visibleAlerts().empty(); }));
    // The server's text is only that the card is not active; the offer to activate it at once is
    // added on the app's side.
    EXPECT_EQ(driver().alertText().find("该卡暂未激活,您可以立刻激活") != std::string::npos, true)
        << driver().alertText();
    EXPECT_FALSE(screen->isLoading);
    ASSERT_TRUE(driver().answerAlert("激活"));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<KXActivateV2ViewController>(topScreen()) != nullptr; }));
    driver().wait(1);
    auto activation = std::dynamic_pointer_cast<KXActivateV2ViewController>(topScreen());
    EXPECT_FALSE(activation->cardNum);
    EXPECT_FALSE(activation->passWord);
    // Both fields show their placeholders, whole: nothing typed at sign-in came along.
    for (const char* placeholder : {"卡号", "初始密码"}) {
        std::shared_ptr<ui::TextField> field;
        // Goes through all text fields and keeps one that is visible, since a field with the same
        // placeholder may exist off screen.
        for (auto& f : driver().findAll<ui::TextField>())
            if (f->placeholder == placeholder && driver().isVisible(*f)) field = f;
        ASSERT_TRUE(field) << placeholder;
        EXPECT_EQ(field->text(), "") << placeholder;
        EXPECT_EQ(driver().drawnTextFault(placeholder), "") << placeholder;
    }
    // The card number typed at sign-in must not turn up anywhere on the activation screen.
    EXPECT_FALSE(driver().findByText("880012345601"));
    EXPECT_FALSE(defaults().boolean(kIsLogin));
    EXPECT_FALSE(hubShowing());
}

TEST_F(PasswordSignInTest, CentrallyHandledReplyLeavesTheScreenReady) {
    server->script(kPasswordLoginPath, sandbox::Scripted::reply("918", "x"), 1);
    auto screen = openPasswordSignIn();
    ASSERT_TRUE(screen);
    fill("请输入手机号码或卡号", kKnownPhone);
    fill("密码", "vt123456");
    ASSERT_TRUE(tapId("account-login"));
    ASSERT_TRUE(until([&] { return server->requestsTo(kPasswordLoginPath).size() == 1; }));
    // Waits for the request first: isLoading is also false before anything is sent, so checking it
    // alone could pass too early.
    ASSERT_TRUE(until([&] { return !screen->isLoading; }));
    EXPECT_FALSE(hubShowing());
}
