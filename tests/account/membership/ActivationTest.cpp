/*
 * Walks through the activation of a membership card: card number and password, then phone and SMS
 * code, then personal data with or without insurance, ending on the gift page or at an alert. The
 * screens are driven by their visible texts, and the results are read from alerts, from the
 * requests the sandbox received and from the stored user. Each step needs the one before it, so
 * tests of the last screen first go through reachPersonalData. Replies that differ from the
 * sandbox's usual ones are scripted before the tap that sends the request.
 */
#include "support/AppTestEnv.h"

#include "account/CodeCountdown.h"
#include "account/KXCheckInsuranceViewController.h"
#include "account/KXSiRedPacketsViewController.h"
#include "account/membership/KXActivateV2InfoViewController.h"
#include "account/membership/KXActivateV2ValidateViewController.h"
#include "account/membership/KXActivateV2ViewController.h"
#include "account/membership/KXCardTypeListViewController.h"
#include "core/Constants.h"
#include "core/DVDateFormatrer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kCard = "880012345601";
constexpr const char* kCardPassword = "card123456";
constexpr const char* kNewPhone = "13699990001";
constexpr const char* kStepOne = "/user/activateUserStepOne.action";
constexpr const char* kStepTwo = "/user/activateUserStepTwo.action";
constexpr const char* kStepFourFive = "/user/activateUserStepFourAndFive.action";
}  // namespace

class ActivationTest : public AppTestEnv {
protected:
    std::shared_ptr<KXActivateV2ViewController> first;

    void SetUp() override {
        AppTestEnv::SetUp();
        first = KXActivateV2ViewController::create();
        show(first);
    }

    // The new-member gift page of a fresh session, on top of the sign-in flow.
    bool giftPageShown() const {
        // A gift page with another amount, or one without needClearCache, does not count as the
        // result of an activation.
        auto gift = top<KXSiRedPacketsViewController>();
        return gift && gift->needClearCache && gift->cashCard == std::optional<std::string>("2000");
    }

    // Walks the first two screens with the sandbox's card and SMS code.
    std::shared_ptr<KXActivateV2InfoViewController> reachPersonalData() {
        // Failures here are only recorded, because the ASSERT macros cannot be used in a function
        // that returns a value. The result is null if the last screen was not reached, so callers
        // assert on it before going on.
        typeInto("卡号", kCard);
        typeInto("初始密码", kCardPassword);
        tapText("下一步");
        EXPECT_TRUE(untilSettled([&] { return top<KXActivateV2ValidateViewController>() != nullptr; }));
        typeInto("请输入手机号码", kNewPhone);
        tapText("验证");
        // The form takes the code only once the send request's answer is handled.
        EXPECT_TRUE(
            untilSettled([&] { return sandbox::lastSmsCode(*server, kNewPhone).has_value() && loadingDone(); }));
        typeInto("请输入验证码", sandbox::lastSmsCode(*server, kNewPhone).value_or(""));
        tapText("下一步");
        EXPECT_TRUE(untilSettled([&] { return top<KXActivateV2InfoViewController>() != nullptr; })) << alertMessage();
        return top<KXActivateV2InfoViewController>();
    }
};

TEST_F(ActivationTest, CardChecksStopAtTheFirstFailureAndSendNothing) {
    struct Case {
        // Null and empty are different cases: a number never touched gives "请输入卡号", while an
        // emptied one is judged as a number that does not have 12 digits.
        const char* card;  // nullptr: never edited
        const char* password;
        const char* message;
    };
    // The limits are tried from just outside: 11 digits where 12 are needed, and passwords of 5
    // and 21 characters where 6 to 20 are allowed.
    const Case cases[] = {
        {nullptr, "card123456", "请输入卡号"},
        {"", "card123456", "会员卡号必须是12位数字"},
        {"88001234560", "card123456", "会员卡号必须是12位数字"},
        {kCard, "12345", "会员密码长度不低于6位不超过20位"},
        {kCard, "123456789012345678901", "会员密码长度不低于6位不超过20位"},
    };
    for (const auto& c : cases) {
        // The values are set on the screen directly, since typing could not bring a number back to
        // the never-edited state.
        first->cardNum = c.card ? std::optional<std::string>(c.card) : std::nullopt;
        first->passWord = c.password;
        first->startAction();
        EXPECT_EQ(alertMessage(), c.message) << (c.card ? c.card : "(none)") << " / " << c.password;
        // Closed in each round so that the next alertMessage() reads the new alert.
        closeAlert();
    }
    EXPECT_EQ(requestCount(kStepOne), 0u);
}

TEST_F(ActivationTest, TypingAndDeletingTheNumberCountsAsEdited) {
    typeInto("卡号", "8");
    // Leaves an empty text that has been edited, so the message is the one about 12 digits and not
    // the request to enter a number.
    ASSERT_TRUE(driver().deleteBackward());
    typeInto("初始密码", kCardPassword);
    tapText("下一步");
    EXPECT_EQ(alertMessage(), "会员卡号必须是12位数字");
}

TEST_F(ActivationTest, RefusedCardShowsTheServersMessageAndStays) {
    typeInto("卡号", kCard);
    // Long enough to pass the form's own length check, so this refusal comes from the server.
    typeInto("初始密码", "wrong-password");
    tapText("下一步");
    ASSERT_TRUE(untilSettled([&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), "卡号或密码错误");
    EXPECT_FALSE(first->isLoading);
    EXPECT_EQ(nav->topViewController(), first);
    EXPECT_EQ(sent(kStepOne, "memberCardNumber"), kCard);
}

TEST_F(ActivationTest, CentrallyHandledReplyLeavesNoScreenBusy) {
    // Both statuses are dealt with outside the screen. The screen only has to stop loading and
    // must not add an alert of its own.
    for (const char* status : {"918", "-1"}) {
        server->script(kStepOne, sandbox::Scripted::reply(status, "x"), 1);
        first->cardNum = kCard;
        first->passWord = kCardPassword;
        size_t before = requestCount(kStepOne);
        first->startAction();
        ASSERT_TRUE(untilSettled([&] { return !first->isLoading; })) << status;
        // Exactly one more request: the attempt really went out and was not repeated.
        EXPECT_EQ(requestCount(kStepOne), before + 1);
        EXPECT_FALSE(alertShown()) << status;
    }
    // The calls of both rounds in order: the upgrade notice for "918", then the sign-in prompt for
    // "-1", each followed by a dismiss.
    EXPECT_EQ(seam->calls, (std::vector<std::string>{"showUpGrade", "dismiss", "loginOther:YES", "dismiss"}));
}

TEST_F(ActivationTest, PhoneStepCountsDownOnTheButtonForTwoMinutes) {
    typeInto("卡号", kCard);
    typeInto("初始密码", kCardPassword);
    tapText("下一步");
    ASSERT_TRUE(untilSettled([&] { return top<KXActivateV2ValidateViewController>() != nullptr; }));
    auto screen = top<KXActivateV2ValidateViewController>();
    EXPECT_EQ(screen->title(), "验证手机号码");

    tapText("验证");
    EXPECT_EQ(alertMessage(), "手机号码不能为空");
    closeAlert();

    typeInto("请输入手机号码", kNewPhone);
    tapText("验证");
    ASSERT_TRUE(untilSettled([&] { return screen->countdown && screen->countdown->isRunning(); }))
        << alertMessage() << " " << screen->mobilePhone << " " << sent(kStepTwo, "mobilePhone");
    // The screen holds its button and field weakly, so they have to be locked, and the button is
    // checked before use.
    auto button = screen->codeBtn.lock();
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isEnabled());
    // The number is locked together with the button, so it cannot be changed while its code is on
    // the way.
    EXPECT_FALSE(screen->phoneField.lock()->isEnabled());
    driver().wait(1);
    EXPECT_EQ(button->currentTitle(), "120");
    // 1 + 118 = 119 seconds after the countdown was seen running, the button is still disabled;
    // one more second completes the two minutes and brings its title back.
    driver().wait(118);
    EXPECT_FALSE(button->isEnabled());
    driver().wait(1);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "验证");
    EXPECT_EQ(sent(kStepTwo, "mobilePhone"), kNewPhone);
    EXPECT_EQ(sent(kStepTwo, "memberCardNumber"), kCard);
}

TEST_F(ActivationTest, WrongCodeShowsTheServersMessage) {
    typeInto("卡号", kCard);
    typeInto("初始密码", kCardPassword);
    tapText("下一步");
    ASSERT_TRUE(untilSettled([&] { return top<KXActivateV2ValidateViewController>() != nullptr; }));
    // With no code entered the form stops by itself; the second attempt below gets as far as the
    // server.
    tapText("下一步");
    EXPECT_EQ(alertMessage(), "请输入验证码");
    closeAlert();
    // No SMS was requested in this test, so the server answers that a code must be fetched first.
    typeInto("请输入验证码", "000000");
    tapText("下一步");
    ASSERT_TRUE(untilSettled([&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), "请先获取验证码");
    EXPECT_NE(top<KXActivateV2ValidateViewController>(), nullptr);
}

TEST_F(ActivationTest, InsuredActivationSignsInAndOpensTheGiftPage) {
    auto form = reachPersonalData();
    ASSERT_TRUE(form);
    // Five rows for an identity card, as its number already contains the birthday. The passport
    // test gets a sixth row for the date.
    EXPECT_EQ(form->tableView->numberOfRowsInSection(0), 5);
    EXPECT_TRUE(driver().findByText("平安意外险"));
    int posted = 0;
    auto token = fnd::NotificationCenter::defaultCenter().addObserver(kLoginSuccNotification, [&](auto&) { ++posted; });

    tapText("同意激活");
    EXPECT_EQ(alertMessage(), "真实姓名不能为空");
    closeAlert();
    typeInto("请输入真实姓名", "张三");
    // Only the last character is wrong. The weighted sum of the first 17 digits is 167, and 167
    // mod 11 = 2 calls for the check character X, so the ending 1 is refused and the corrected
    // number below passes.
    typeInto("请输入证件号码", "110105194912310021");
    tapText("同意激活");
    EXPECT_EQ(alertMessage(), "身份证号码不正确");
    closeAlert();

    // The field is found by the text it now shows, then emptied with one delete for each of its 18
    // characters.
    auto idField = std::dynamic_pointer_cast<ui::TextField>(driver().findByText("110105194912310021"));
    ASSERT_TRUE(idField);
    driver().tap(*idField);
    driver().deleteBackward(18);
    driver().typeText("11010519491231002X");
    tapText("男");
    tapText("同意激活");
    ASSERT_TRUE(untilSettled([&] { return giftPageShown(); })) << alertMessage();
    EXPECT_EQ(posted, 1);
    // Follows the tapped 男, not the number: its seventeenth digit is 2, and an even digit there
    // stands for female.
    EXPECT_EQ(sent(kStepFourFive, "gender"), "M");
    // Taken from digits 7 to 14 of the identity number: 19491231 becomes 1949-12-31.
    EXPECT_EQ(sent(kStepFourFive, "birthday"), "1949-12-31");
    EXPECT_EQ(sent(kStepFourFive, "isBuyPolicy"), "1");
    EXPECT_EQ(sent(kStepFourFive, "policyType"), "0");
    // Typed on the first screen and sent again here, so the screens have to pass it along.
    EXPECT_EQ(sent(kStepFourFive, "password"), kCardPassword);
    auto stored = KXUserInfo::getUserInfo();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->mobilePhone.value_or(""), kNewPhone);
    EXPECT_EQ(fnd::UserDefaults::standard().string(kPhoneNumber).value_or(""), kNewPhone);
    token.reset();
}

TEST_F(ActivationTest, TermsTickOpensTheCardsInsuranceTerms) {
    auto form = reachPersonalData();
    ASSERT_TRUE(form);
    tapText("我已同意保险条款");
    auto terms = top<KXCheckInsuranceViewController>();
    ASSERT_TRUE(terms);
    EXPECT_TRUE(form->agreeTranscationBtn->isSelected());
    EXPECT_NE(terms->insuranceProvision.find("平安意外伤害保险条款"), std::string::npos);
    EXPECT_TRUE(terms->delegate.expired());  // the form answers nothing of the page
    // The form already has the text of the terms, so opening the page must not fetch it.
    EXPECT_EQ(requestCount("/mall/v2/api/enterprise/getInsurance"), 0u);
}

TEST_F(ActivationTest, DecliningTheInsuranceSendsOnlyTheCardData) {
    auto form = reachPersonalData();
    ASSERT_TRUE(form);
    // Name and number are still empty. Declining skips the checks that "同意激活" would run on them.
    tapText("我不需要保险");
    ASSERT_TRUE(untilSettled([&] { return giftPageShown(); })) << alertMessage();
    EXPECT_EQ(sent(kStepFourFive, "gender"), "F");  // 女, the initial choice
    EXPECT_EQ(sent(kStepFourFive, "certificateCode"), "01");
    EXPECT_EQ(sent(kStepFourFive, "activeType"), "0");
    // The policy and name fields must be absent from the request altogether, not merely empty.
    EXPECT_FALSE(sentHas(kStepFourFive, "isBuyPolicy"));
    EXPECT_FALSE(sentHas(kStepFourFive, "policyType"));
    EXPECT_FALSE(sentHas(kStepFourFive, "realName"));
}

TEST_F(ActivationTest, SuccessWithoutAMemberRecordIsAFailure) {
    auto form = reachPersonalData();
    ASSERT_TRUE(form);
    // Status 200, but data is a plain string where a member record is expected. Without a record
    // there is nobody to sign in, so nothing may be stored and the form has to become usable
    // again.
    server->script(kStepFourFive, sandbox::Scripted::withJson({{"status", "200"}, {"data", "ok"}}));
    tapText("我不需要保险");
    ASSERT_TRUE(untilSettled([&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), KXActivateV2InfoViewController::kActivationFailedMessage);
    EXPECT_FALSE(giftPageShown());
    EXPECT_FALSE(KXUserInfo::getUserInfo());
    EXPECT_FALSE(form->isLoading);
}

TEST_F(ActivationTest, DocumentTypeListMarksTheCurrentTypeAndAddsTheBirthdayRow) {
    auto form = reachPersonalData();
    ASSERT_TRUE(form);
    tapText("证件类型");
    // The list is filled by a request after the screen appears, so the wait covers its four
    // entries as well as the screen.
    ASSERT_TRUE(untilSettled([&] {
        auto list = top<KXCardTypeListViewController>();
        return list && list->cardList.size() == 4;
    }));
    auto list = top<KXCardTypeListViewController>();
    EXPECT_EQ(list->title(), "选择证件类型");
    EXPECT_EQ(sent("/user/queryCertifacate.action", "applicationType"), "1");
    auto checked = list->tableView->cellForRowAtIndexPath(ui::IndexPath::make(0, 0));
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->accessoryType, ui::TableViewCellAccessoryType::Checkmark);
    EXPECT_EQ(list->tableView->cellForRowAtIndexPath(ui::IndexPath::make(1, 0))->accessoryType,
              ui::TableViewCellAccessoryType::None);

    tapText("护照");
    driver().wait(1);
    EXPECT_EQ(nav->topViewController(), form);
    EXPECT_EQ(form->cardInfo.certifacateCode.value_or(""), "02");
    // A passport number says nothing about the birthday, so choosing this type adds a row for it.
    EXPECT_EQ(form->tableView->numberOfRowsInSection(0), 6);
    EXPECT_TRUE(driver().findByText("出生日期"));

    // A passport needs no ID check; the picked birthday is sent.
    form->userName = "John";
    // This would be refused as an identity number; it is accepted because the type is now a
    // passport.
    form->idNum = "E12345678";
    tapText("出生日期");
    ASSERT_TRUE(form->datePicker);
    EXPECT_EQ(timeDescription(form->datePicker->date()), "1980-01-01");
    // Setting the date only moves the picker; the form is checked for it after the done button is
    // tapped.
    form->datePicker->setDate(*dateFromString(std::string("1990-05-06")));
    ASSERT_TRUE(driver().tap(*form->datePicker->doneButton()));
    driver().wait(1);
    EXPECT_TRUE(driver().findByText("1990-05-06"));
    tapText("同意激活");
    ASSERT_TRUE(untilSettled([&] { return giftPageShown(); })) << alertMessage();
    EXPECT_EQ(sent(kStepFourFive, "birthday"), "1990-05-06");
    EXPECT_EQ(sent(kStepFourFive, "certificateCode"), "02");
}
