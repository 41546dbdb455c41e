/*
 * Checks real-name registration and the agreement page that belongs to it, driving both through
 * the UI against the sandbox server. SetUp signs a member in and pushes the confirm screen over a
 * placeholder, so each test starts with two controllers on the stack and can tell from the stack
 * when a screen has closed. The fixture's listener counts how often the screen asks for the
 * member's data to be refreshed. The agreement page is reached through the checkbox link or pushed
 * directly, and reports consent through its own delegate.
 */
#include "SignInTestEnv.h"

#include "account/KXRealnameConfirmViewController.h"
#include "account/KXRealnameProtocolViewController.h"
#include "kit/PlaceholderScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextView.h"
#include "sandbox/lib/Scripted.h"

namespace {
// Stands in for the screen that opened the registration; one successful registration must call it
// exactly once.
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
        // The placeholder gives the confirm screen something to return to when it closes itself.
        nav = KXNavigationController::createWithRootViewController(std::make_shared<PlaceholderScreen>("账户安全"));
        app->setRoot(nav);
        screen = KXRealnameConfirmViewController::create();
        screen->delegate = listener;
        nav->pushViewController(screen, false);
        driver().wait(0.5);
    }
    // Replaces the text of one row. Fields are found by tag, 101 plus the row: the name in row 0
    // has tag 101, the number in row 1 has 102. The old text is deleted first, since a field keeps
    // what an earlier attempt typed; an empty text therefore just leaves the field blank.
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
    // Each case leaves out one value and fills the other, so the message shows which check fired.
    // Both are made on the screen, and no request is sent.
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
    // This number differs from the accepted one below only in its last digit, 5 instead of 4, and
    // it is the server that refuses it.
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
    // The test only types a name and a number; the certificate code "01" is added by the screen.
    EXPECT_EQ(sent.data.value("certificateCode", std::string()), "01");
    EXPECT_EQ(sent.data.value("realName", std::string()), "李娜");
    // The screen stays on the stack while the success toast shows and closes itself afterwards, so
    // the count goes from 2 to 1 only after the wait.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    driver().wait(3);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(listener->refreshes, 1);
    EXPECT_FALSE(hubShowing());
}

TEST_F(RealNameTest, AgreementBoxShowsTheLinkAndOpensTheAgreement) {
    // "用户协议" is the red, underlined part of the box's title.
    auto rich = screen->checkbox->attributedTitleForState(ui::ControlStateBit::Normal);
    ASSERT_TRUE(rich);
    EXPECT_EQ(rich->text, "我已阅读并同意用户协议");
    ASSERT_EQ(rich->runs.size(), 1u);
    // The range counts characters, not UTF-8 bytes: "我已阅读并同意" takes positions 0 to 6, and the link
    // covers the four from 7 to 10.
    EXPECT_EQ(rich->runs[0].location, 7u);
    EXPECT_EQ(rich->runs[0].length, 4u);
    EXPECT_TRUE(rich->runs[0].attributes.underline);
    EXPECT_EQ(rich->runs[0].attributes.color, gfx::Color::rgb255(255, 0, 0));
    EXPECT_TRUE(driver().findByText("我已阅读并同意用户协议"));

    // The second pass opens the agreement with the box already selected. The page asks again,
    // because its own isAgree is not taken from the box.
    for (int time = 0; time < 2; ++time) {
        ASSERT_TRUE(tapId("realname-agreement"));
        auto page = std::dynamic_pointer_cast<KXRealnameProtocolViewController>(nav->viewControllers().back());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title(), "用户协议");
        ASSERT_TRUE(until([&] { return !page->contentView->text().empty(); }));
        EXPECT_EQ(sent("/mall/v2/api/default/get_copywriting", "copywriting_key"), "user_agreement");
        // The agreement is shown as rich text: headings and paragraphs, no tags.
        EXPECT_EQ(page->contentView->text().rfind("锦葵坊用户协议\n", 0), 0u) << page->contentView->text();
        EXPECT_EQ(page->contentView->text().find('<'), std::string::npos);
        EXPECT_FALSE(page->contentView->editable);
        EXPECT_FALSE(hubShowing());
        if (time == 0) shot("signin-realname-agreement.png");

        // Back asks once; the answer closes the page.
        ASSERT_TRUE(tapId("back"));
        EXPECT_EQ(driver().alertText().find("您已阅读并同意保险条款") != std::string::npos, true);
        // The page must stay on top while the question is open; only the answer closes it.
        EXPECT_EQ(nav->topViewController(), page);
        ASSERT_TRUE(driver().answerAlert("确定"));
        driver().wait(1);
        EXPECT_TRUE(page->isAgree);
        EXPECT_EQ(nav->topViewController(), screen);
        EXPECT_TRUE(screen->checkbox->isSelected());
    }
}

TEST_F(RealNameTest, TheAgreementPageToldItsListenerAndGoesStraightBackOnceAgreed) {
    struct Listener : KXCheckInsuranceDelegate {
        int agreed = 0;
        void didAgreeInsurance() override { ++agreed; }
    };
    // Hides the fixture's listener of the same name, which counts something else.
    auto listener = std::make_shared<Listener>();
    auto page = KXRealnameProtocolViewController::create();
    // This is the title of a page created directly; opened from the checkbox, the same class shows
    // "用户协议".
    EXPECT_EQ(page->title(), "保险条款");
    page->delegate = listener;
    nav->pushViewController(page, false);
    driver().wait(1);
    ASSERT_TRUE(tapId("back"));
    ASSERT_TRUE(driver().answerAlert("确定"));
    driver().wait(1);
    EXPECT_EQ(listener->agreed, 1);

    // With consent already recorded, back closes the page without the question.
    page->isAgree = true;
    nav->pushViewController(page, false);
    driver().wait(1);
    ASSERT_TRUE(tapId("back"));
    driver().wait(1);
    EXPECT_FALSE(alertShown());
    EXPECT_EQ(nav->topViewController(), screen);
}

// A reply with status "0" shows the server's own message in an alert. Status "500" and a dropped
// connection both end in the same general toast, so the server's "系统繁忙" is not shown. In each case
// the text stays empty and the hub goes away.
TEST_F(RealNameTest, TheAgreementPageTellsOfAFailedLoad) {
    const char* path = "/mall/v2/api/default/get_copywriting";
    struct Case {
        sandbox::Scripted reply;
        const char* alert;  // nullptr: the toast
    };
    for (auto& c :
         {Case{sandbox::Scripted::reply("0", "协议维护中"), "协议维护中"},
          Case{sandbox::Scripted::reply("500", "系统繁忙"), nullptr}, Case{sandbox::Scripted::drop(), nullptr}}) {
        server->script(path, c.reply, 1);
        auto page = KXRealnameProtocolViewController::create();
        nav->pushViewController(page, false);
        ASSERT_TRUE(until([&] { return alertShown() || !toastText().empty(); }));
        if (c.alert)
            EXPECT_NE(driver().alertText().find(c.alert), std::string::npos);
        else
            EXPECT_EQ(toastText(), "网络出现问题,请稍后再试");
        EXPECT_TRUE(page->contentView->text().empty());
        EXPECT_FALSE(hubShowing());
        // Left in place, this round's alert or toast would end the next round's wait before its
        // own reply had arrived.
        ui::AlertView::removeAll();
        ui::Hud::hideAll();
        nav->popViewController(false);
        driver().wait(0.5);
    }
}
