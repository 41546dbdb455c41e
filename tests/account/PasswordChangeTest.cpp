/*
 * Drives the change-password screen as a member would, by filling fields and pressing buttons, and
 * checks the outcome on the screen and on the server. SetUp signs in and pushes the screen above a
 * placeholder, so a successful change shows as the navigation stack going from two screens back to
 * one. Input the screen rejects itself must not reach the server; a wrong old password is left for
 * the server to refuse.
 */
#include "SignInTestEnv.h"

#include "account/KXModiyPsdViewController.h"
#include "kit/PlaceholderScreen.h"

class PasswordChangeTest : public SignInTestEnv {
protected:
    std::shared_ptr<KXNavigationController> nav;
    std::shared_ptr<KXModiyPsdViewController> screen;

    void SetUp() override {
        // The base set-up has to come first, since signing in and setting the root use what it
        // prepares.
        SignInTestEnv::SetUp();
        signIn("100861");
        nav = KXNavigationController::createWithRootViewController(std::make_shared<PlaceholderScreen>("账户安全"));
        app->setRoot(nav);
        screen = KXModiyPsdViewController::create();
        nav->pushViewController(screen, false);
        driver().wait(0.5);
    }
    // Fields are found by their placeholder text, so a changed placeholder breaks these tests. The
    // confirmation is filled last and therefore keeps the focus.
    void fillForm(const std::string& oldPassword, const std::string& newPassword, const std::string& confirmation) {
        fill("请输入您的旧密码", oldPassword);
        fill("6-20位数字或者字母", newPassword);
        fill("请重复一遍新密码", confirmation);
    }
};

TEST_F(PasswordChangeTest, ChecksLengthsAndTheConfirmationBeforeSending) {
    struct Case {
        std::string oldPassword, newPassword, confirmation, message;
    };
    // One character over the limit of 20; the next test succeeds with exactly 20.
    const std::string twentyOne(21, 'a');
    // Each row stops at a different point: empty old password, new password of 3, then of 21
    // characters, and a confirmation that differs in case alone, so the comparison is
    // case-sensitive.
    for (const Case& c :
         {Case{"", "abcdef", "abcdef", "密码不能为空"}, Case{"12345", "abc", "abc", "密码长度不低于6位不超过20位"},
          Case{"vt123456", twentyOne, twentyOne, "密码长度不低于6位不超过20位"},
          Case{"vt123456", "abcdef", "ABCDEF", "俩次密码不一致,请重新输入"}}) {
        SCOPED_TRACE(c.message);
        fillForm(c.oldPassword, c.newPassword, c.confirmation);
        ASSERT_TRUE(tapId("modify-confirm"));
        EXPECT_NE(driver().alertText().find(c.message), std::string::npos) << driver().alertText();
        ASSERT_TRUE(driver().answerAlert("确定"));
    }
    EXPECT_TRUE(server->requestsTo("/user/modifyPassword.action").empty());
}

TEST_F(PasswordChangeTest, WrongOldPasswordShowsTheServerMessageAndRightOneCloses) {
    fillForm("wrong-old", "newpass1", "newpass1");
    ASSERT_TRUE(tapId("modify-confirm"));
    ASSERT_TRUE(until([&] { return !ui::AlertView::visibleAlerts().empty(); }));
    EXPECT_NE(driver().alertText().find("旧密码不正确"), std::string::npos);
    ASSERT_TRUE(driver().answerAlert("确定"));
    // A refusal keeps the screen open, so the form can be corrected and sent again below.
    EXPECT_EQ(nav->viewControllers().back(), screen);

    const std::string twenty(20, 'z');
    fill("请输入您的旧密码", "vt123456");
    fill("6-20位数字或者字母", twenty);
    fill("请重复一遍新密码", twenty);
    // Return on the confirmation submits.
    ASSERT_TRUE(driver().pressReturn());
    ASSERT_TRUE(until([&] { return nav->viewControllers().size() == 1; }));
    EXPECT_TRUE(sandbox::memberPasswordIs(*server, "100861", twenty));
    // Changing the password does not sign the member out: the stored token is still there.
    EXPECT_TRUE(KXUserInfo::storedToken().has_value());
    EXPECT_FALSE(hubShowing());
}

TEST_F(PasswordChangeTest, ReturnWalksThroughTheFields) {
    fill("请输入您的旧密码", "vt123456");
    ASSERT_TRUE(driver().pressReturn());
    // Return moves the focus from the old password to the field tagged 2, then to the
    // confirmation, tagged 3.
    auto second = std::dynamic_pointer_cast<ui::TextField>(screen->tableView->viewWithTag(2));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isFirstResponder());
    ASSERT_TRUE(driver().pressReturn());
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::TextField>(screen->tableView->viewWithTag(3))->isFirstResponder());
}

TEST_F(PasswordChangeTest, WithTheLastFieldFocusedAndTheFormSlidUpAllThreeAreSent) {
    fillForm("vt123456", "newpass1", "newpass1");
    // The confirmation keeps the focus; the form has slid up for it, past the first row.
    auto confirmation = std::dynamic_pointer_cast<ui::TextField>(screen->tableView->viewWithTag(3));
    ASSERT_TRUE(confirmation && confirmation->isFirstResponder());
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_EQ(screen->tableView->contentOffset().y, 80);
    ASSERT_TRUE(tapId("modify-confirm"));
    // If the old password were lost once its row had slid away, an alert would appear and the
    // screen would stay; the alert text is printed to show this.
    ASSERT_TRUE(until([&] { return nav->viewControllers().size() == 1; })) << driver().alertText();
    EXPECT_TRUE(sandbox::memberPasswordIs(*server, "100861", "newpass1"));
}
