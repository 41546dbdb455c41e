#include "SignInTestEnv.h"

#include "account/KXRealnameConfirmViewController.h"
#include "kit/PlaceholderScreen.h"
#include "platform/ui/Button.h"

namespace {
struct RefreshCounter : GetUserInfoDelegate {
    int refreshes = 0;
    void updateUserInfo() override { ++refreshes; }
};
const char* kRealNamePath = "/user/authentication.action";
}  // namespace

class RealNameTest : public SignInTestEnv {
protected:
    std::shared_ptr<KXNavigationController> nav;
    std::shared_ptr<KXRealnameConfirmViewController> screen;
    std::shared_ptr<RefreshCounter> listener = std::make_shared<RefreshCounter>();

    void SetUp() override {
        SignInTestEnv::SetUp();
        signIn("100861");
        nav = KXNavigationController::createWithRootViewController(std::make_shared<PlaceholderScreen>("账户安全"));
        app->setRoot(nav);
        screen = KXRealnameConfirmViewController::create();
        screen->delegate = listener;
        nav->pushViewController(screen, false);
        driver().wait(0.5);
    }
    void type(int row, const std::string& text) {
        auto field = std::dynamic_pointer_cast<ui::TextField>(screen->tableview->viewWithTag(101 + row));
        ASSERT_TRUE(field);
        ASSERT_TRUE(driver().tap(*field));
        while (field->hasText()) field->deleteBackward();
        if (!text.empty()) {
            ASSERT_TRUE(driver().typeText(text));
        }
    }
};

TEST_F(RealNameTest, NameAndNumberMustBeGiven) {
    struct Case {
        std::string name, number, message;
    };
    for (const Case& c : {Case{"", "440304198503123214", "真实姓名不能为空"}, Case{"张伟", "", "证件号码不能为空"}}) {
        type(0, c.name);
        type(1, c.number);
        ASSERT_TRUE(tapId("realname-confirm"));
        EXPECT_NE(driver().alertText().find(c.message), std::string::npos);
        ASSERT_TRUE(driver().answerAlert("确定"));
    }
    EXPECT_TRUE(server->requestsTo(kRealNamePath).empty());
}

TEST_F(RealNameTest, RefusalShowsTheServerMessageAndSuccessClosesAfterTheToast) {
    type(0, "李娜");
    type(1, "440304198503123215");
    ASSERT_TRUE(tapId("realname-confirm"));
    ASSERT_TRUE(until([&] { return !toastText().empty(); }));
    EXPECT_EQ(toastText(), "身份证号码不正确");
    EXPECT_FALSE(screen->isLoading);
    driver().wait(3);

    type(1, "440304198503123214");
    ASSERT_TRUE(tapId("realname-confirm"));
    ASSERT_TRUE(until([&] { return toastText() == "实名登记成功"; }));
    auto sent = server->requestsTo(kRealNamePath).back();
    EXPECT_EQ(sent.data.value("certificateCode", std::string()), "01");
    EXPECT_EQ(sent.data.value("realName", std::string()), "李娜");
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    driver().wait(3);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(listener->refreshes, 1);
    EXPECT_FALSE(hubShowing());
}

TEST_F(RealNameTest, AgreementBoxOpensTheTermsAndStaysSelected) {
    ASSERT_TRUE(tapId("realname-agreement"));
    driver().wait(1);
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_EQ(nav->viewControllers().back()->title(), "用户协议");
    EXPECT_TRUE(screen->checkbox->isSelected());
}
