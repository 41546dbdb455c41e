/*
 * Tests the card purchase form that has everything on one page, from consent and field checks
 * through the text message code to the order and the cashier. Pressing buy first asks for consent,
 * then checks the fields in a fixed order, has the server check the code, and places the order; a
 * usable reply opens the cashier. fillValidForm() brings the form to the point where buy succeeds,
 * and the tests then script the order's reply or change one field. Request counts show how far a
 * try got, since an alert alone does not tell whether the server was asked.
 */
#include "support/AppTestEnv.h"

#include "account/CashierHandOver.h"
#include "account/CodeCountdown.h"
#include "account/KXCheckInsuranceViewController.h"
#include "account/membership/KXOnlineBuyCardViewController.h"
#include "core/DVDateFormatrer.h"
#include "kit/widgets/KXGetCheckView.h"
#include "payment/KXPaymentViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kSinglePageBuyer = "13699990003";
constexpr const char* kSinglePageOrder = "/order/buy_card_online.action";
constexpr const char* kSinglePageSms = "/order/buy_card_online_send_sms.action";
constexpr const char* kSinglePageId = "11010519491231002X";
}  // namespace

class SinglePagePurchaseTest : public AppTestEnv {
protected:
    std::shared_ptr<KXOnlineBuyCardViewController> form;

    void SetUp() override {
        AppTestEnv::SetUp();
        form = KXOnlineBuyCardViewController::create();
        show(form);
    }

    std::shared_ptr<ui::Button> sendButton() const { return form->getCheckView->sendCheck; }

    void typePhone(const std::string& phone) {
        ASSERT_TRUE(driver().tap(*form->getCheckView->textField));
        ASSERT_TRUE(driver().typeText(phone));
    }

    // Asks the sandbox for a code and answers the form's code field with it.
    void typeSentCode() {
        typePhone(kSinglePageBuyer);
        ASSERT_TRUE(tapText("获取验证码"));
        // The countdown starts once the server has accepted the send request, so a running
        // countdown means that the sandbox holds a code to read.
        ASSERT_TRUE(untilSettled([&] { return form->countdown->isRunning(); })) << alertMessage();
        typeInto("手机收到的验证码", sandbox::lastSmsCode(*server, kSinglePageBuyer).value_or(""));
    }

    // A form whose code the sandbox sent.
    void fillValidForm() {
        typeSentCode();
        // The remaining fields are set directly, which is enough for the checks and avoids moving
        // the focus through the rows.
        form->nameField->setText("王小明");
        form->cardIdField->setText(kSinglePageId);
        form->inviteField->setText("VT2026");
        // Agrees just when the box is not yet ticked, so a form that has already agreed is left as
        // it is.
        if (!form->isAgree) form->agreeProtocol();
    }

    std::shared_ptr<KXPaymentViewController> cashier() { return top<KXPaymentViewController>(); }
};

TEST_F(SinglePagePurchaseTest, ConsentComesFirstAndReadingTheTermsCanGiveIt) {
    EXPECT_EQ(form->title(), "获取会员卡");
    ASSERT_TRUE(tapText("立即购买"));
    EXPECT_EQ(alertMessage(), KXOnlineBuyCardViewController::kConsentMessage);
    ASSERT_TRUE(driver().answerAlert("取消"));
    EXPECT_EQ(nav->topViewController(), form);

    ASSERT_TRUE(tapText("立即购买"));
    ASSERT_TRUE(driver().answerAlert("阅读"));
    driver().wait(0.5);
    auto terms = top<KXCheckInsuranceViewController>();
    ASSERT_TRUE(terms);
    EXPECT_FALSE(terms->isAgree);
    // The terms page holds its delegate weakly; locking it gives the form, which is told of the
    // consent directly instead of through scrolling.
    auto listener = terms->delegate.lock();
    ASSERT_TRUE(listener);
    listener->didAgreeInsurance();  // as the page does once read to the end
    EXPECT_TRUE(form->isAgree);
    EXPECT_TRUE(form->agreeBtn->isSelected());
    // Consent given by reading does not carry on with the purchase; the user has to press buy
    // again.
    EXPECT_EQ(requestCount(kSinglePageOrder), 0u);

    nav->popViewController(false);
    driver().wait(0.5);
    ASSERT_TRUE(tapText("同意"));  // the check flips back
    EXPECT_FALSE(form->isAgree);
    EXPECT_FALSE(form->agreeBtn->isSelected());
    ASSERT_TRUE(tapText("保险条款"));
    driver().wait(0.5);
    ASSERT_TRUE(top<KXCheckInsuranceViewController>());
}

TEST_F(SinglePagePurchaseTest, ChecksStopAtTheFirstFailureInOrder) {
    struct Case {
        const char *phone, *code, *name, *id, *invite, *message;
    };
    // The two wrong codes have 5 and 7 digits, either side of the six that pass, and leave the
    // later fields empty as well, so their message also shows that the code is checked before the
    // name. The refused ID differs from the valid one in its last character: 1 where the check
    // digit works out as X.
    const Case cases[] = {
        {"", "123456", "王小明", kSinglePageId, "VT2026", "手机号码不能为空"},
        {kSinglePageBuyer, "12345", "", "", "", "验证码不正确"},
        {kSinglePageBuyer, "1234567", "", "", "", "验证码不正确"},
        {kSinglePageBuyer, "123456", "", kSinglePageId, "VT2026", "真实姓名不能为空"},
        {kSinglePageBuyer, "123456", "王小明", "", "VT2026", "证件号码不能为空"},
        {kSinglePageBuyer, "123456", "王小明", "110105194912310021", "VT2026", "身份证号码不正确"},
        {kSinglePageBuyer, "123456", "王小明", kSinglePageId, "", "邀请码不能为空"},
    };
    // Consent is checked before any field, so without this every case would end at the consent
    // alert.
    form->agreeProtocol();
    for (const Case& c : cases) {
        form->getCheckView->textField->setText(c.phone);
        form->authcodeField->setText(c.code);
        form->nameField->setText(c.name);
        form->cardIdField->setText(c.id);
        form->inviteField->setText(c.invite);
        ASSERT_TRUE(tapText("立即购买"));
        EXPECT_EQ(alertMessage(), c.message) << c.code << "/" << c.name << "/" << c.id;
        closeAlert();
    }
    EXPECT_EQ(requestCount(kSinglePageOrder), 0u);
    EXPECT_FALSE(form->isLoading);
}

TEST_F(SinglePagePurchaseTest, ResidentIdPurchaseReachesTheCashierUnderTheOrderName) {
    // Five rows suffice for a resident ID; another document type adds two more, for sex and
    // birthday.
    EXPECT_EQ(form->tableView->numberOfRowsInSection(0), 5);
    typeSentCode();
    typeInto("您的真实姓名", "王小明");
    typeInto("请使用有效证件购买平安保险", kSinglePageId);
    typeInto("填写邀请码", "VT2026");
    ASSERT_TRUE(tapText("同意"));
    ASSERT_TRUE(tapText("立即购买"));
    ASSERT_TRUE(untilSettled([&] { return cashier() != nullptr; })) << alertMessage();
    auto c = cashier();
    EXPECT_EQ(c->type, 5);
    // The name comes from the order in the reply, and the order code travels separately as the
    // trade number. The two-step purchase shows the order code as the product name instead.
    EXPECT_EQ(c->alipayOrder->productName, "锦葵坊会员卡");
    EXPECT_EQ(c->alipayOrder->tradeNO, c->orderCode);
    EXPECT_EQ(c->alipayOrder->amount, "100.00");
    EXPECT_EQ(c->amountMoney.cents(), 10000);
    EXPECT_FALSE(form->isLoading);
    EXPECT_EQ(sent(kSinglePageOrder, "phone"), kSinglePageBuyer);
    EXPECT_EQ(sent(kSinglePageOrder, "name"), "王小明");
    EXPECT_EQ(sent(kSinglePageOrder, "idCardType"), "01");
    EXPECT_EQ(sent(kSinglePageOrder, "idCardNum"), kSinglePageId);
    EXPECT_EQ(sent(kSinglePageOrder, "invitationCode"), "VT2026");
    // The code, price, product and insurance fields stay home; the ID number carries sex and birthday.
    for (const char* key : {"sex", "birthday", "checkCode", "cardPrice", "productSkuCode", "hasPolicy", "policyType"})
        EXPECT_FALSE(sentHas(kSinglePageOrder, key)) << key;
    // The purchase leaves the buyer signed out, even though the phone number was confirmed by a
    // code.
    EXPECT_FALSE(KXUserInfo::getUserInfo());
}

TEST_F(SinglePagePurchaseTest, OtherDocumentAsksSexAndBirthdayAndSendsThem) {
    KXCardType passport;
    passport.certifacateCode = "02";
    passport.certifacateName = "护照";
    form->didSelectCardtype(passport);
    EXPECT_EQ(form->tableView->numberOfRowsInSection(0), 7);
    EXPECT_EQ(form->cardTpyeLab->text(), "护照");

    // The birthday row shows this date until one is picked, so its text is what the test taps to
    // open the date picker.
    ASSERT_TRUE(tapText("1980-01-01"));
    ASSERT_TRUE(form->datePicker);
    driver().wait(0.5);
    form->datePicker->setDate(*dateFromString(std::string("1990-01-18")));
    ASSERT_TRUE(driver().tap(*form->datePicker->doneButton()));
    // The form scrolls back from above the sheet before its rows are tapped again.
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_EQ(form->birthday, "1990-01-18");

    typeSentCode();
    form->nameField->setText("周杰");
    form->cardIdField->setText("E12345678");
    form->inviteField->setText("VT2026");
    form->agreeProtocol();
    struct Case {
        int row;
        const char *shown, *letter;
    };
    // Row 1 comes first so that the wheel has to move for it, and the second pass has to move it
    // back to row 0. The letter sent follows the row: 1 gives F, 0 gives M.
    for (const Case& c : {Case{1, "女", "F"}, Case{0, "男", "M"}}) {
        ASSERT_TRUE(tapText("性别"));
        driver().wait(0.5);
        auto sheet = form->pickerView();
        ASSERT_TRUE(driver().pickRow(*sheet->pickerView(), c.row));
        ASSERT_TRUE(driver().tap(*sheet->doneButton()));
        driver().wait(0.5);
        EXPECT_EQ(form->sexLab->text(), c.shown);
        // sent() reads the latest request, so the count proves that this pass placed an order of
        // its own and is not reading the one before.
        size_t before = requestCount(kSinglePageOrder);
        driver().scroll(*form->tableView, 0, 100);  // seven rows push the button below the fold
        ASSERT_TRUE(tapText("立即购买"));
        ASSERT_TRUE(untilSettled([&] { return cashier() != nullptr; })) << alertMessage();
        EXPECT_EQ(requestCount(kSinglePageOrder), before + 1);
        EXPECT_EQ(sent(kSinglePageOrder, "sex"), c.letter);
        EXPECT_EQ(sent(kSinglePageOrder, "birthday"), "1990-01-18");
        EXPECT_EQ(sent(kSinglePageOrder, "idCardType"), "02");
        // Returns to the same form with its fields kept; the second order goes out with the code
        // that was already checked.
        nav->popViewController(false);
        driver().wait(0.5);
    }
}

TEST_F(SinglePagePurchaseTest, AnswersThatStopTheHandOver) {
    struct Case {
        sandbox::Scripted script;
        std::string message;
    };
    // Three different stops: a successful reply whose amount is no number, a refusal with the
    // server's text, and a dropped connection with the general network message.
    const Case cases[] = {
        {sandbox::Scripted::withJson(
             {{"status", "200"}, {"data", {{"orderId", "1"}, {"orderCode", "BCX"}, {"orderActualAmount", "abc"}}}}),
         CashierHandOver::kAmountInvalidMessage},
        {sandbox::Scripted::reply("300", "邀请码无效"), "邀请码无效"},
        {sandbox::Scripted::drop(), "网络请求出现异常"},
    };
    // Filled in once for all the cases: a stopped order leaves the fields as they were, so buy can
    // be pressed again.
    fillValidForm();
    for (const auto& c : cases) {
        server->script(kSinglePageOrder, c.script, 1);
        ASSERT_TRUE(tapText("立即购买"));
        ASSERT_TRUE(untilSettled([&] { return alertShown(); })) << c.message;
        EXPECT_EQ(alertMessage(), c.message);
        EXPECT_FALSE(cashier());
        // The form must be free again after each stop, or the next press of buy would not send the
        // next order.
        EXPECT_FALSE(form->isLoading);
        closeAlert();
    }
    // A fractional amount reaches the cashier exactly.
    server->script(
        kSinglePageOrder,
        sandbox::Scripted::withJson(
            {{"status", "200"},
             {"data",
              {{"orderId", "9"}, {"orderCode", "BC9"}, {"orderName", "会员卡"}, {"orderActualAmount", "199.9"}}}}),
        1);
    ASSERT_TRUE(tapText("立即购买"));
    ASSERT_TRUE(untilSettled([&] { return cashier() != nullptr; })) << alertMessage();
    // "199.9" is padded to two decimals for the payment order and becomes 19990 cents for the
    // cashier.
    EXPECT_EQ(cashier()->alipayOrder->amount, "199.90");
    EXPECT_EQ(cashier()->amountMoney.cents(), 19990);
    EXPECT_EQ(cashier()->alipayOrder->productName, "会员卡");
}

TEST_F(SinglePagePurchaseTest, CentrallyHandledReplyLeavesTheFormFree) {
    fillValidForm();
    // Replies with these two statuses are dealt with outside the form, so it shows no alert of its
    // own, yet it still has to end its loading state.
    for (const char* status : {"918", "-1"}) {
        server->script(kSinglePageOrder, sandbox::Scripted::reply(status, "x"), 1);
        size_t before = requestCount(kSinglePageOrder);
        ASSERT_TRUE(tapText("立即购买"));
        ASSERT_TRUE(untilSettled([&] { return !form->isLoading; })) << status;
        // isLoading is also false before the tap, so the count is what proves that the order
        // really went out.
        EXPECT_EQ(requestCount(kSinglePageOrder), before + 1) << status;
        EXPECT_FALSE(alertShown()) << status;
    }
    EXPECT_EQ(nav->topViewController(), form);
}

TEST_F(SinglePagePurchaseTest, SendButtonCountsDownTwoMinutesAfterTheCodeIsSent) {
    ASSERT_TRUE(tapText("获取验证码"));  // an empty phone sends nothing
    driver().wait(0.5);
    EXPECT_EQ(requestCount(kSinglePageSms), 0u);

    typePhone(kSinglePageBuyer);
    // Refuses one request; the next press reaches the sandbox's normal answer.
    server->script(kSinglePageSms, sandbox::Scripted::reply("300", "发送太频繁"), 1);
    ASSERT_TRUE(tapText("获取验证码"));
    ASSERT_TRUE(untilSettled([&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), "发送太频繁");
    closeAlert();
    // A refused send must not start the countdown, or the user would wait two minutes for a code
    // that was not sent.
    EXPECT_TRUE(sendButton()->isEnabled());
    EXPECT_FALSE(form->countdown->isRunning());

    ASSERT_TRUE(tapText("获取验证码"));
    ASSERT_TRUE(untilSettled([&] { return form->countdown->isRunning(); })) << alertMessage();
    EXPECT_EQ(sent(kSinglePageSms, "phoneMob"), kSinglePageBuyer);
    EXPECT_FALSE(sendButton()->isEnabled());
    driver().wait(1);
    // The count starts at 120, so one second later the title reads 119.
    EXPECT_EQ(sendButton()->currentTitle(), "119s后重发");
    // 1 + 118 = 119 seconds have passed, leaving one. The second after that completes the 120, and
    // the button is enabled under its first title.
    driver().wait(118);
    EXPECT_FALSE(sendButton()->isEnabled());
    EXPECT_EQ(sendButton()->currentTitle(), "1s后重发");
    driver().wait(1);
    EXPECT_TRUE(sendButton()->isEnabled());
    EXPECT_EQ(sendButton()->currentTitle(), "获取验证码");
    EXPECT_FALSE(KXLoadHubView::isShowing());
}

TEST_F(SinglePagePurchaseTest, ReturnKeyWalksTheFieldsThenBuys) {
    ASSERT_TRUE(driver().tap(*form->authcodeField));
    // Return moves the focus through the name, ID number and invitation fields in the order they
    // are filled in.
    for (auto next : {form->nameField, form->cardIdField, form->inviteField}) {
        ASSERT_TRUE(driver().pressReturn());
        EXPECT_TRUE(next->isFirstResponder());
    }
    // On the last field Return gives up the focus and acts as the buy button. The box was not
    // ticked, so the purchase stops at the consent alert.
    ASSERT_TRUE(driver().pressReturn());
    EXPECT_FALSE(form->inviteField->isFirstResponder());
    EXPECT_EQ(alertMessage(), KXOnlineBuyCardViewController::kConsentMessage);
}

// The order carries no code, so the server sells only to a phone whose code it has checked: the
// form checks the code first, and places the order only once the check has passed.
TEST_F(SinglePagePurchaseTest, TheCodeIsCheckedBeforeTheOrder) {
    constexpr const char* kCheckPath = "/order/buy_card_online_check_sms_code.action";
    fillValidForm();
    std::string code = form->authcodeField->text();
    // Picks a code that is sure to differ from the one sent, whichever that was. It keeps six
    // digits, so it passes the form's length check and is refused by the server, even though the
    // message is the same for both.
    form->authcodeField->setText(code == "000000" ? "111111" : "000000");
    ASSERT_TRUE(tapText("立即购买"));
    ASSERT_TRUE(untilSettled([&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), "验证码不正确");
    closeAlert();
    EXPECT_EQ(requestCount(kSinglePageOrder), 0u);
    EXPECT_FALSE(form->isLoading);

    // The wrong try did not use up the sent code; it is still accepted now.
    form->authcodeField->setText(code);
    ASSERT_TRUE(tapText("立即购买"));
    ASSERT_TRUE(untilSettled([&] { return cashier() != nullptr; })) << alertMessage();
    EXPECT_EQ(sent(kCheckPath, "phoneMob"), kSinglePageBuyer);
    EXPECT_EQ(sent(kCheckPath, "checkCode"), code);
    EXPECT_EQ(sent(kCheckPath, "invitationCode"), "VT2026");
    auto check = server->lastRequest(kCheckPath), order = server->lastRequest(kSinglePageOrder);
    ASSERT_TRUE(check && order);
    // Sequence numbers give the order in which the server received the two requests.
    EXPECT_LT(check->sequence, order->sequence);

    // The checked code serves a second try; the code itself is used up on the server.
    nav->popViewController(false);
    driver().wait(0.5);
    ASSERT_TRUE(tapText("立即购买"));
    ASSERT_TRUE(untilSettled([&] { return cashier() != nullptr; })) << alertMessage();
    // Three presses of buy made two checks, the wrong code and the right one; the third press
    // skipped the check. Orders number two as well, because the first press never got that far.
    EXPECT_EQ(requestCount(kCheckPath), 2u);
    EXPECT_EQ(requestCount(kSinglePageOrder), 2u);
}
