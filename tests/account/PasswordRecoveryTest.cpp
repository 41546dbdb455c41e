/*
 * Walks through password recovery on the screen: a phone number is sent, a code arrives by text
 * message, and the code together with a new password completes the reset. The password form stays
 * hidden until the server accepts the phone, so tests that need it call askCode and then wait for
 * it to appear. Checks run in two layers, first on the screen and then on the server, and the
 * recorded requests show which layer refused.
 */
#include "SignInTestEnv.h"

#include "account/KXForgetViewController.h"
#include "kit/PlaceholderScreen.h"
#include "kit/widgets/KXGetCheckView.h"
#include "platform/ui/Button.h"

namespace {
const char* kFirstPath = "/user/findPasswordFirst.action";
const char* kSecondPath = "/user/findPasswordSecond.action";
}  // namespace

class PasswordRecoveryTest : public SignInTestEnv {
protected:
    std::shared_ptr<KXNavigationController> nav;
    std::shared_ptr<KXForgetViewController> screen;

    void SetUp() override {
        SignInTestEnv::SetUp();
        nav = KXNavigationController::createWithRootViewController(std::make_shared<PlaceholderScreen>("登录"));
        app->setRoot(nav);
        screen = KXForgetViewController::create();
        nav->pushViewController(screen, false);
        driver().wait(0.5);
    }
    // Uses EXPECT because an ASSERT returns without a value and cannot be used in a function that
    // returns a string. The text is read before the alert is answered, while it is still up.
    std::string alertAfter(const char* buttonId) {
        EXPECT_TRUE(tapId(buttonId));
        EXPECT_TRUE(until([&] { return !ui::AlertView::visibleAlerts().empty(); }));
        std::string text = driver().alertText();
        EXPECT_TRUE(driver().answerAlert("确定"));
        return text;
    }
    std::string askCode(const std::string& phone) {
        // Counted before the button is pressed, so that smsCode waits for the new message and does
        // not pick up an earlier one.
        size_t before = smsCount(phone);
        fill("请输入手机号码", phone);
        EXPECT_TRUE(tapId("forget-send"));
        return smsCode(phone, before + 1);
    }
    void fillPasswords(const std::string& code, const std::string& password, const std::string& confirmation) {
        fill("请输入验证码", code);
        fill("6-20位数字或者字母", password);
        fill("请重复一遍新密码", confirmation);
    }
};

TEST_F(PasswordRecoveryTest, PhoneIsCheckedHereAndByTheServer) {
    // Ten digits, one short, so the screen refuses it and nothing is sent. The eleven-digit number
    // below passes that check and is refused by the server as unregistered.
    fill("请输入手机号码", "1380013800");
    EXPECT_NE(alertAfter("forget-send").find("请填写正确的手机号码"), std::string::npos);
    EXPECT_TRUE(server->requestsTo(kFirstPath).empty());
    fill("请输入手机号码", "13600000001");
    EXPECT_NE(alertAfter("forget-send").find("该手机号码尚未注册"), std::string::npos);
    EXPECT_TRUE(screen->tableview->isHidden());
    EXPECT_TRUE(screen->getCheckView->textField->isEnabled());
}

TEST_F(PasswordRecoveryTest, SentCodeRevealsTheFormAndCountsDownOnTheClock) {
    askCode(kKnownPhone);
    ASSERT_TRUE(until([&] { return !screen->tableview->isHidden(); }));
    auto button = screen->getCheckView->sendCheck;
    EXPECT_FALSE(screen->tijiaoBtn->isHidden());
    EXPECT_FALSE(screen->getCheckView->textField->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    // The countdown starts at 120: one second later it reads 119, after 119 seconds it reads 1,
    // and at 120 the button is enabled again.
    EXPECT_EQ(button->currentTitle(), "120s后重发");
    driver().wait(1);
    EXPECT_EQ(button->currentTitle(), "119s后重发");
    driver().wait(118);
    EXPECT_EQ(button->currentTitle(), "1s后重发");
    driver().wait(1);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "重发验证码");
    // The phone stays locked even when a new code can be requested.
    EXPECT_FALSE(screen->getCheckView->textField->isEnabled());
}

TEST_F(PasswordRecoveryTest, NewPasswordIsCheckedThenSetWithTheCode) {
    std::string code = askCode(kKnownPhone);
    ASSERT_TRUE(until([&] { return !screen->tableview->isHidden(); }));
    struct Case {
        std::string code, password, confirmation, message;
    };
    // Each row passes the checks before the one it tests: codes of 5 and 7 digits, an empty
    // password, lengths 5 and 21, then a mismatch. "123456" need not be the real code, as none of
    // these rows is sent.
    for (const Case& c :
         {Case{"12345", "abcdef", "abcdef", "验证码不正确"}, Case{"1234567", "abcdef", "abcdef", "验证码不正确"},
          Case{"123456", "", "", "新密码不能为空"}, Case{"123456", "abcde", "abcde", "密码格式不符号要求"},
          Case{"123456", std::string(21, 'a'), std::string(21, 'a'), "密码格式不符号要求"},
          Case{"123456", "abcdef", "abcdeg", "两次密码不一致"}}) {
        SCOPED_TRACE(c.message);
        fillPasswords(c.code, c.password, c.confirmation);
        EXPECT_NE(alertAfter("forget-submit").find(c.message), std::string::npos);
    }
    EXPECT_TRUE(server->requestsTo(kSecondPath).empty());

    // Six digits satisfy the screen's own check, so this wrong code gets as far as the server.
    fillPasswords(code == "000000" ? "111111" : "000000", "newpass1", "newpass1");
    EXPECT_NE(alertAfter("forget-submit").find("手机验证码不正确，请重新填写"), std::string::npos);

    fillPasswords(code, "newpass1", "newpass1");
    ASSERT_TRUE(tapId("forget-submit"));
    ASSERT_TRUE(until([&] { return driver().alertText().find("找回成功，请重新登录") != std::string::npos; }));
    EXPECT_EQ(server->requestsTo(kSecondPath).back().field("mobile"), kKnownPhone);
    // The screen remains beneath the success alert and closes once the alert is answered.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    ASSERT_TRUE(driver().answerAlert("确定"));
    driver().wait(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(sandbox::memberPasswordIs(*server, "100861", "newpass1"));
    EXPECT_FALSE(hubShowing());
}
