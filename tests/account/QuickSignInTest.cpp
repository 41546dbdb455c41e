/*
 * Drives the phone-and-code sign-in screen through its UI against the sandbox server, then checks
 * what the member sees, what was sent and what was stored. SetUp brings the screen up; askCode
 * takes a phone as far as a delivered code, and most tests go on from there by filling fields and
 * tapping test ids. The screen's `registered` value carries the phone check's answer into the
 * later steps: 1 for a known phone, 0 for a new one, -1 while there is no answer. A scripted reply
 * has to be in place before the tap that sends its request.
 */
#include <chrono>

#include "SignInTestEnv.h"

#include "account/KXLoginV2CodeCell.h"
#include "account/KXSiRedPacketsViewController.h"
#include "account/SessionStart.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"

namespace {
const char* kCheckPath = "/user/experienceUserRegisterCheck.action";
const char* kSmsPath = "/user/experienceUserLoginSendSMS.action";
const char* kLoginPath = "/user/experienceUserLogin.action";
}  // namespace

class QuickSignInTest : public SignInTestEnv {
protected:
    void SetUp() override {
        // The fatal assertion below keeps a test body from running without a sign-in screen, so
        // the tests can use loginScreen() without a null check.
        SignInTestEnv::SetUp();
        presentSignIn();
        ASSERT_TRUE(loginScreen());
    }
    // Types the phone, taps "验证" and waits for the code to be sent.
    std::string askCode(const std::string& phone) {
        // Counting first keeps an older code for the same phone from being taken for the new one:
        // with 1 message already sent, message 2 is asked for.
        size_t before = smsCount(phone);
        fill("请输入手机号码", phone);
        EXPECT_TRUE(tapId("login-validate"));
        std::string code = smsCode(phone, before + 1);
        // The code and the phone check are separate requests and either may finish last, so both
        // are waited for. A failed check leaves `registered` at -1 and would run the second wait
        // out; a test that scripts such a failure has to tap "验证" itself.
        EXPECT_TRUE(until([&] { return !loginScreen()->isLoading; }));
        EXPECT_TRUE(until([&] { return loginScreen()->registered != -1; }));
        return code;
    }
    std::shared_ptr<ui::Button> codeButton() { return loginScreen()->codeCell()->codeBtn; }
};

TEST_F(QuickSignInTest, KnownPhoneSignsInAndLeavesByThePhoneStoredBefore) {
    struct Case {
        std::optional<std::string> storedPhone;
        bool rebuildsRoot;
    };
    // All rounds sign in the same phone. No stored phone or a different one rebuilds the root; the
    // same one keeps it.
    for (const Case& c :
         {Case{std::nullopt, true}, Case{std::string("13700000000"), true}, Case{std::string(kKnownPhone), false}}) {
        SCOPED_TRACE(c.storedPhone.value_or("none"));
        if (c.storedPhone)
            defaults().setString(kPhoneNumber, *c.storedPhone);
        else
            defaults().remove(kPhoneNumber);
        // The rounds share one application. Without this reset, the wait for kIsLogin below would
        // pass at once on the previous round's value.
        defaults().setBool(kIsLogin, false);
        // The first round still has the screen from SetUp; a finished sign-in closes it, so later
        // rounds load it again.
        if (!loginScreen()) {
            delegate->loadLoginView();
            driver().wait(1);
        }
        // Roots are compared by identity: another object after the sign-in means the root was
        // rebuilt.
        auto rootBefore = app->window().rootViewController();
        driver().wait(61);  // the server sends a phone one code a minute
        std::string code = askCode(kKnownPhone);
        EXPECT_EQ(loginScreen()->registered, 1);
        EXPECT_EQ(driver().findByText("请输入邀请码"), nullptr);
        fill("请输入验证码", code);
        int notices = 0;
        auto token = std::make_shared<int>(0);
        // The observer writes to this round's local counter, so it is removed again before the
        // round ends.
        fnd::NotificationCenter::defaultCenter().addObserver(token, kLoginSuccNotification,
                                                             [&](const fnd::Notification&) { ++notices; });
        ASSERT_TRUE(tapId("login-start"));
        ASSERT_TRUE(until([&] { return defaults().boolean(kIsLogin); }));
        driver().wait(1);
        // A rebuilt root's mall home loads its page; once the app settles no hub is left.
        ASSERT_TRUE(driver().waitIdle()) << driver().busyReason();
        EXPECT_EQ(notices, 1);
        EXPECT_TRUE(KXUserInfo::storedToken().has_value());
        EXPECT_EQ(defaults().string(kPhoneNumber), std::string(kKnownPhone));
        EXPECT_EQ(KXUserInfo::getUserInfo()->userId, std::string("100861"));
        EXPECT_FALSE(signInShown());
        EXPECT_EQ(app->window().rootViewController() != rootBefore, c.rebuildsRoot);
        // The member never saw the invitation row: no invitation code is sent.
        EXPECT_FALSE(server->lastRequest(kLoginPath)->data.contains("invitationCode"));
        EXPECT_FALSE(hubShowing());
        fnd::NotificationCenter::defaultCenter().removeObserver(token.get());
        delegate->baseLoginView = nullptr;
    }
}

TEST_F(QuickSignInTest, NewPhoneNeedsAnInvitationCodeAndGetsTheGiftPage) {
    // The stored phone differs from the one signing in, which is why the gift page is told to
    // clear the cache further down; with the same phone needClearCache would be false.
    defaults().setString(kPhoneNumber, kKnownPhone);
    std::string code = askCode(kNewPhone);
    EXPECT_EQ(loginScreen()->registered, 0);
    fill("请输入验证码", code);
    shot("signin-new-phone.png");
    // The invitation row takes its room from the footer: the other ways in stay on screen.
    ASSERT_TRUE(driver().waitIdle());
    for (const char* text : {"请输入邀请码", "开始", "微信登录", "更多"})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    // Without an invitation code the screen itself refuses: a toast appears and no sign-in request
    // goes out. That is why exactly one request is expected at the end.
    ASSERT_TRUE(tapId("login-start"));
    EXPECT_EQ(toastText(), "请输入邀请码");
    EXPECT_TRUE(server->requestsTo(kLoginPath).empty());
    fill("请输入邀请码", "8866");
    ASSERT_TRUE(tapId("login-start"));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<KXSiRedPacketsViewController>(topScreen()) != nullptr; }));
    auto gift = std::dynamic_pointer_cast<KXSiRedPacketsViewController>(topScreen());
    EXPECT_TRUE(gift->needClearCache);
    EXPECT_EQ(gift->cashCard, std::string("100"));
    EXPECT_TRUE(defaults().boolean(kIsLogin));
    EXPECT_EQ(defaults().string(kPhoneNumber), std::string(kNewPhone));
    auto sent = server->requestsTo(kLoginPath);
    ASSERT_EQ(sent.size(), 1u);
    // The fallback 99 makes a missing loginFlag fail here instead of passing for the expected 0.
    EXPECT_EQ(sent[0].data.value("loginFlag", 99), 0);
    EXPECT_EQ(sent[0].data.value("invitationCode", std::string()), "8866");
}

// "开始" looks at the phone first and then at whether a code was sent, so a typed code alone is not
// enough. Toasts are hidden between the steps so that each check reads a fresh one.
TEST_F(QuickSignInTest, StartChecksTheFormInOrder) {
    ASSERT_TRUE(tapId("login-start"));
    EXPECT_EQ(toastText(), "请输入正确的手机号码");
    ui::Hud::hideAll();
    fill("请输入手机号码", kKnownPhone);
    fill("请输入验证码", "123456");
    ASSERT_TRUE(tapId("login-start"));
    EXPECT_EQ(toastText(), "请先发送验证码");
    ui::Hud::hideAll();
    // "验证" reports a malformed phone with an alert, where "开始" uses a toast. Nothing in this test
    // gets as far as sending a code.
    fill("请输入手机号码", "12345");
    ASSERT_TRUE(tapId("login-validate"));
    EXPECT_EQ(driver().alertText().find("请输入正确的手机号码") != std::string::npos, true);
    ASSERT_TRUE(driver().answerAlert("确定"));
    EXPECT_TRUE(server->requestsTo(kSmsPath).empty());
}

TEST_F(QuickSignInTest, WrongCodeIsRefusedAndTheMemberStaysSignedOut) {
    std::string code = askCode(kKnownPhone);
    // The wrong code must differ from the real one: a real "000000" is answered with "111111", any
    // other with "000000".
    fill("请输入验证码", code == "000000" ? "111111" : "000000");
    ASSERT_TRUE(tapId("login-start"));
    ASSERT_TRUE(until([&] { return !toastText().empty(); }));
    EXPECT_FALSE(defaults().boolean(kIsLogin));
    EXPECT_FALSE(KXUserInfo::storedToken().has_value());
    EXPECT_TRUE(signInShown());
    EXPECT_FALSE(loginScreen()->isLoading);
    EXPECT_FALSE(hubShowing());
}

// The countdown covers 60 seconds in all: "60" at the start, "59" after 1, "1" after 58 more, and
// after the last one the button is enabled with its own title again.
TEST_F(QuickSignInTest, CodeButtonCountsDownOnTheClock) {
    askCode(kKnownPhone);
    auto button = codeButton();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "60");
    driver().wait(1);
    EXPECT_EQ(button->currentTitle(), "59");
    // Tapping while counting sends nothing.
    size_t sent = server->requestsTo(kSmsPath).size();
    // The tap's result is left unchecked; only the unchanged request count matters.
    tapId("login-validate");
    EXPECT_EQ(server->requestsTo(kSmsPath).size(), sent);
    driver().wait(58);
    EXPECT_EQ(button->currentTitle(), "1");
    driver().wait(1);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "验证");
}

TEST_F(QuickSignInTest, ASecondValidateWhileTheCodeIsOnItsWayDoesNothing) {
    // The 300 ms delay holds the first reply back, so the second tap lands while the screen is
    // still loading. The last argument limits the script to one request.
    server->script(kSmsPath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    fill("请输入手机号码", kKnownPhone);
    ASSERT_TRUE(tapId("login-validate"));
    EXPECT_TRUE(loginScreen()->isLoading);
    ASSERT_TRUE(tapId("login-validate"));
    ASSERT_TRUE(until([&] { return !loginScreen()->isLoading; }));
    // One "验证" sends both a code request and a phone check, so both are counted to show that the
    // second tap added neither.
    EXPECT_EQ(server->requestsTo(kSmsPath).size(), 1u);
    EXPECT_EQ(server->requestsTo(kCheckPath).size(), 1u);
    EXPECT_FALSE(codeButton()->isEnabled());  // counting down
}

// A failed check must stay apart from "new phone": `registered` keeps -1, not 0, and the
// invitation row stays away. The code is delivered all the same, because its request does not
// depend on the check.
TEST_F(QuickSignInTest, FailedCheckDecidesNothingAboutThePhone) {
    server->script(kCheckPath, sandbox::Scripted::reply("500", "系统繁忙"), 1);
    fill("请输入手机号码", kNewPhone);
    ASSERT_TRUE(tapId("login-validate"));
    std::string code = smsCode(kNewPhone);
    ASSERT_TRUE(until([&] { return toastText() == "系统繁忙"; }));
    EXPECT_EQ(loginScreen()->registered, -1);
    EXPECT_EQ(driver().findByText("请输入邀请码"), nullptr);
    // Signing in then goes with "no answer"; the server decides the phone is new and asks for the code.
    ASSERT_TRUE(until([&] { return !loginScreen()->isLoading; }));
    fill("请输入验证码", code);
    // Clears the old toast so that the wait for "请输入邀请码" sees only what the sign-in brings.
    ui::Hud::hideAll();
    ASSERT_TRUE(tapId("login-start"));
    ASSERT_TRUE(until([&] { return server->requestsTo(kLoginPath).size() == 1; }));
    EXPECT_EQ(server->requestsTo(kLoginPath)[0].data.value("loginFlag", 99), -1);
    ASSERT_TRUE(until([&] { return toastText() == "请输入邀请码"; }));
    EXPECT_FALSE(defaults().boolean(kIsLogin));
}

TEST_F(QuickSignInTest, CentrallyHandledCodeRepliesNeverLeaveTheScreenBusy) {
    for (const char* status : {"-1", "918"}) {
        SCOPED_TRACE(status);
        server->script(kSmsPath, sandbox::Scripted::reply(status, "x"), 1);
        fill("请输入手机号码", kKnownPhone);
        ASSERT_TRUE(tapId("login-validate"));
        ASSERT_TRUE(until([&] { return !ui::AlertView::visibleAlerts().empty(); }));
        // Checked without waiting: loading must already be over when the alert shows. The button
        // is still enabled because a refused code request starts no countdown, which also lets the
        // next round tap it.
        EXPECT_FALSE(loginScreen()->isLoading);
        EXPECT_TRUE(codeButton()->isEnabled());
        ui::AlertView::removeAll();
        // The phone check sent beside the code may still be answering; the next round types after it.
        ASSERT_TRUE(driver().waitIdle()) << driver().busyReason();
        ASSERT_TRUE(ui::AlertView::visibleAlerts().empty());
    }
}

TEST_F(QuickSignInTest, CentrallyHandledSignInReplyLeavesTheScreenReady) {
    std::string code = askCode(kKnownPhone);
    // The scripted reply takes the place of the server's own handling, so the code is not used up
    // and the second "开始" can still sign in with it.
    server->script(kLoginPath, sandbox::Scripted::reply("918", "x"), 1);
    fill("请输入验证码", code);
    ASSERT_TRUE(tapId("login-start"));
    ASSERT_TRUE(until([&] { return !ui::AlertView::visibleAlerts().empty(); }));
    EXPECT_FALSE(loginScreen()->isLoading);
    EXPECT_FALSE(hubShowing());
    ASSERT_TRUE(driver().answerAlert("取消"));
    // "开始" works again.
    ASSERT_TRUE(tapId("login-start"));
    ASSERT_TRUE(until([&] { return defaults().boolean(kIsLogin); }));
}

TEST_F(QuickSignInTest, SuccessWithoutATokenStoresNoSession) {
    std::string code = askCode(kKnownPhone);
    // The token sits only in the user record and there is no login result. A session takes its
    // token from the login result, so this reply is refused although its status is 200.
    fnd::Value reply = {{"status", "200"},
                        {"data", {{"user", {{"userId", "100861"}, {"mobilePhone", kKnownPhone}, {"token", "t"}}}}}};
    server->script(kLoginPath, sandbox::Scripted::withJson(reply), 1);
    fill("请输入验证码", code);
    ASSERT_TRUE(tapId("login-start"));
    ASSERT_TRUE(until([&] { return !loginScreen()->isLoading && !toastText().empty(); }));
    EXPECT_EQ(toastText(), SessionStart::kRefusedMessage);
    EXPECT_FALSE(defaults().boolean(kIsLogin));
    EXPECT_EQ(KXUserInfo::getUserInfo(), nullptr);
    EXPECT_TRUE(signInShown());
}

TEST_F(QuickSignInTest, InvitationHelpOffersARandomCode) {
    // A new phone is used because the invitation row, with its help button, comes up only when the
    // check answers 0.
    askCode(kNewPhone);
    ASSERT_TRUE(driver().findByTestId("invite-help"));
    ASSERT_TRUE(tapId("invite-help"));
    ASSERT_TRUE(until([&] { return !ui::AlertView::visibleAlerts().empty(); }));
    EXPECT_EQ(ui::AlertView::visibleAlerts().back()->title, "邀请码是加入锦葵坊的凭证");
    ASSERT_TRUE(driver().answerAlert("获取随机邀请码"));
    // The random code arrives after the alert is answered. It has to reach both the screen's
    // inviteCode and the text on display.
    ASSERT_TRUE(until([&] { return !loginScreen()->inviteCode.value_or("").empty(); }));
    EXPECT_TRUE(driver().findByText(*loginScreen()->inviteCode));
    EXPECT_FALSE(hubShowing());
}
