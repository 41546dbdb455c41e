/*
 * Walks the two-step card purchase from the phone form to the cashier, with the sandbox server
 * issuing the text message codes and taking the orders. The first step gathers phone, code and
 * invitation code and pushes the second, which asks about insurance and identity and places the
 * order; the order's reply decides whether the cashier opens or an alert stops the buyer. Tests
 * needing the second step get there through reachSecondStep(), then compare what the screens hold
 * with the fields the server received. Scripted replies stand in where a test needs a fixed or
 * faulty answer.
 */
#include "support/AppTestEnv.h"

#include "account/CashierHandOver.h"
#include "account/KXCheckInsuranceViewController.h"
#include "account/membership/KXOnlineBuyCarSecondStepViewController.h"
#include "account/membership/KXOnlineBuyCardFirstStepViewController.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "kit/KXNavigationController.h"
#include "payment/KXPaymentViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "sandbox/lib/Context.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kBuyer = "13699990002";
constexpr const char* kOrderPath = "/order/buy_card_online.action";
}  // namespace

class CardPurchaseTest : public AppTestEnv {
protected:
    std::shared_ptr<KXOnlineBuyCardFirstStepViewController> first;
    void SetUp() override {
        AppTestEnv::SetUp();
        first = KXOnlineBuyCardFirstStepViewController::create();
        show(first);
    }
    // Fills in the first form as a user would, with the code read back from the sandbox, and
    // returns the second step. It returns a value, so it cannot use ASSERT macros, which need a
    // void function; on failure it gives null and the callers assert on that.
    std::shared_ptr<KXOnlineBuyCarSecondStepViewController> reachSecondStep() {
        typeInto("请输入手机号码", kBuyer);
        tapText("验证");
        // The form takes the code only once the send request's answer is handled.
        EXPECT_TRUE(untilSettled([&] { return sandbox::lastSmsCode(*server, kBuyer).has_value() && loadingDone(); }));
        // An absent code becomes an empty string instead of throwing, and the form's own alert
        // then shows up in the failure message below.
        typeInto("请输入验证码", sandbox::lastSmsCode(*server, kBuyer).value_or(""));
        typeInto("请输入邀请码", "VT2026");
        tapText("下一步");
        EXPECT_TRUE(untilSettled([&] { return top<KXOnlineBuyCarSecondStepViewController>() != nullptr; }))
            << alertMessage();
        return top<KXOnlineBuyCarSecondStepViewController>();
    }
    // Null while another screen is on top, which lets the tests poll it until the cashier arrives.
    std::shared_ptr<KXPaymentViewController> cashier() { return top<KXPaymentViewController>(); }
};

TEST_F(CardPurchaseTest, PhoneStepChecksInOrder) {
    struct Case {
        const char* phone;
        const char* code;
        const char* invite;
        const char* message;
    };
    // Each case has one bad field and good values in the others, so the message names the check
    // that stopped it. The fields are set directly and startAction() is called without the button.
    for (const Case& c : {Case{"1234", "123456", "VT2026", "请输入正确的手机号码"},
                          Case{kBuyer, "", "VT2026", "请输入验证码"}, Case{kBuyer, "123456", "", "请输入邀请码"}}) {
        first->mobilePhone = c.phone;
        first->validateCode = c.code;
        first->inviteCode = c.invite;
        first->startAction();
        EXPECT_EQ(alertMessage(), c.message);
        closeAlert();
    }
    // All three failures are found on the form itself, before the code check is sent to the
    // server.
    EXPECT_EQ(requestCount("/order/buy_card_online_check_sms_code.action"), 0u);
}

TEST_F(CardPurchaseTest, TheHelpButtonsRandomCodeFillsTheRowAndIsTheCodeSent) {
    typeInto("请输入手机号码", kBuyer);
    tapText("验证");
    ASSERT_TRUE(untilSettled([&] { return sandbox::lastSmsCode(*server, kBuyer).has_value() && loadingDone(); }));
    typeInto("请输入验证码", sandbox::lastSmsCode(*server, kBuyer).value_or(""));
    // Fixes the random code for one request, so the row, the request and the next step can be
    // compared with a known value.
    server->script("/mall/v2/api/users/rand_invitation_code",
                   sandbox::Scripted::withJson({{"status", 200}, {"code", 0}, {"data", {{"code", "JKF518"}}}}), 1);
    ASSERT_TRUE(tapId("invite-help"));
    ASSERT_TRUE(until([&] { return !ui::AlertView::visibleAlerts().empty(); }));
    ASSERT_TRUE(driver().answerAlert("获取随机邀请码"));
    ASSERT_TRUE(untilSettled([&] { return first->inviteCode == "JKF518"; }));
    // An empty string means the driver found nothing wrong with how the code is drawn in its row.
    EXPECT_EQ(driver().drawnTextFault("JKF518"), "");
    tapText("下一步");
    ASSERT_TRUE(untilSettled([&] { return top<KXOnlineBuyCarSecondStepViewController>() != nullptr; }))
        << alertMessage();
    EXPECT_EQ(sent("/order/buy_card_online_check_sms_code.action", "invitationCode"), "JKF518");
    EXPECT_EQ(top<KXOnlineBuyCarSecondStepViewController>()->inviteCode, "JKF518");
}

TEST_F(CardPurchaseTest, UpdatingTheLoginSignsInSavesAnnouncesAndDismissesTheSignIn) {
    auto presenter = ui::ViewController::create();
    show(presenter);
    auto step = KXOnlineBuyCardFirstStepViewController::create();
    auto modal = KXNavigationController::createWithRoot<KXNavigationController>(step);
    presenter->presentViewController(modal, false);
    driver().runLoop();
    int announced = 0;
    // This object serves as the observer's identity: it must live until removeObserver() gets the
    // same pointer. The callback holds a reference to the local counter, so it has to be removed
    // before the test returns.
    auto observer = std::make_shared<int>(0);
    fnd::NotificationCenter::defaultCenter().addObserver(observer, kLoginSuccNotification,
                                                         [&](const fnd::Notification&) { ++announced; });
    auto record = KXUserInfo::create();
    record->userId = "100861";
    record->token = "t-100861";
    record->mobilePhone = kBuyer;
    step->updateLoginWithUserInfo(record);
    EXPECT_TRUE(defaults().boolean(kIsLogin));
    ASSERT_TRUE(KXUserInfo::getUserInfo());
    EXPECT_EQ(KXUserInfo::getUserInfo()->userId, "100861");
    // Read straight after the call with no loop run in between, so the notification is posted
    // during updateLoginWithUserInfo() and exactly once. The dismissal below is waited for
    // instead.
    EXPECT_EQ(announced, 1);
    ASSERT_TRUE(untilSettled([&] { return presenter->presentedViewController() == nullptr; }));
    fnd::NotificationCenter::defaultCenter().removeObserver(observer.get());
}

TEST_F(CardPurchaseTest, InsuredPurchaseHandsTheCardOrderToTheCashier) {
    auto second = reachSecondStep();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->cellphoneNum, kBuyer);
    EXPECT_EQ(second->inviteCode, "VT2026");
    tapText("同意购买");
    EXPECT_EQ(alertMessage(), "请选择保险类型");
    closeAlert();
    tapText("请选择保险类型");
    // The sheet does not open at once, so the test waits until it has a superview before touching
    // its button.
    ASSERT_TRUE(untilSettled([&] { return second->pickerView->superview() != nullptr; }));
    // Done without turning the wheel takes the row it rests on, which gives PA001.
    ASSERT_TRUE(driver().tap(*second->pickerView->doneButton()));
    driver().wait(1);
    EXPECT_EQ(second->insuranceTypeCode, "PA001");
    EXPECT_EQ(sent("/insurance/getInsuranceTypeList.action", "data"), R"({"applicationType":"3"})");
    typeInto("请输入真实姓名", "王小明");
    typeInto("请输入证件号码", "11010519491231002X");
    tapText("同意购买");
    ASSERT_TRUE(untilSettled([&] { return cashier() != nullptr; })) << alertMessage();
    auto c = cashier();
    EXPECT_EQ(c->type, 5);
    // The same sum in two forms: 10000 cents for the cashier and the text "100.00" for the payment
    // order.
    EXPECT_EQ(c->amountMoney.cents(), 10000);
    EXPECT_EQ(c->alipayOrder->amount, "100.00");
    EXPECT_EQ(c->alipayOrder->productName, c->orderCode);
    EXPECT_EQ(c->alipayOrder->productDescription, "【锦葵坊】在线购卡: " + c->orderCode);
    EXPECT_EQ(sent(kOrderPath, "hasPolicy"), "1");
    EXPECT_EQ(sent(kOrderPath, "policyType"), "PA001");
    // Taken from the ID number typed above: digits 7 to 14 of 11010519491231002X are 19491231,
    // sent as 1949-12-31.
    EXPECT_EQ(sent(kOrderPath, "birthday"), "1949-12-31");
    EXPECT_FALSE(sentHas(kOrderPath, "sex"));  // the ID card carries it
    EXPECT_FALSE(KXUserInfo::getUserInfo());   // a purchase never signs in
}

TEST_F(CardPurchaseTest, ReadingTheTermsToTheEndAgreesOnTheForm) {
    auto second = reachSecondStep();
    ASSERT_TRUE(second);
    // Starts from an unticked box, so a tick at the end can come from nothing but the reading.
    second->agreeTranscationBtn->setSelected(false);
    second->checkProtocol();
    driver().wait(0.5);
    auto terms = top<KXCheckInsuranceViewController>();
    ASSERT_TRUE(terms);
    EXPECT_FALSE(terms->isAgree);
    ASSERT_TRUE(untilSettled([&] { return !terms->webView->html().empty(); }));  // the card's terms link
    EXPECT_FALSE(KXLoadHubView::isShowing());
    auto& web = *terms->webView;
    // Content twice the view's height leaves one view height to scroll. The first 0.6 stops short
    // of the end and agrees to nothing; the second brings the sum to 1.2, beyond the end, and the
    // form is ticked.
    web.setContentSize({web.bounds().width(), 2 * web.bounds().height()});
    driver().scroll(web, 0, web.bounds().height() * 0.6);
    EXPECT_FALSE(second->agreeInsurance);
    driver().scroll(web, 0, web.bounds().height() * 0.6);  // past the end
    EXPECT_TRUE(second->agreeInsurance);
    EXPECT_TRUE(second->agreeTranscationBtn->isSelected());
    EXPECT_EQ(top<KXCheckInsuranceViewController>(), terms);  // the page stays until back
}

TEST_F(CardPurchaseTest, UninsuredPurchaseWithAPassportSendsSexTheCommonWay) {
    auto second = reachSecondStep();
    ASSERT_TRUE(second);
    KXCardType passport;
    passport.certifacateCode = "02";
    passport.certifacateName = "护照";
    second->didSelectCardtype(passport);
    // With a passport the form has six rows; the sex has to be asked for, since the document
    // number does not carry it.
    EXPECT_EQ(second->tableView->numberOfRowsInSection(0), 6);
    second->sex = 1;
    // This button places the order without insurance, and it goes through although no name or
    // document number was entered.
    tapText("我不需要保险");
    ASSERT_TRUE(untilSettled([&] { return cashier() != nullptr; })) << alertMessage();
    EXPECT_EQ(sent(kOrderPath, "sex"), "M");
    EXPECT_EQ(sent(kOrderPath, "hasPolicy"), "0");
    // Without insurance both policy fields are still sent, each as "0", while the birthday is left
    // out.
    EXPECT_EQ(sent(kOrderPath, "policyType"), "0");
    EXPECT_FALSE(sentHas(kOrderPath, "birthday"));
}

TEST_F(CardPurchaseTest, NonNumericAmountStopsTheHandOver) {
    auto second = reachSecondStep();
    ASSERT_TRUE(second);
    // The reply reports success and carries an order, so the amount "abc" is the one thing that
    // can stop the hand-over.
    server->script(kOrderPath, sandbox::Scripted::withJson(
                                   {{"status", "200"},
                                    {"data", {{"orderId", "1"}, {"orderCode", "BCX"}, {"orderActualAmount", "abc"}}}}));
    tapText("我不需要保险");
    ASSERT_TRUE(untilSettled([&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), CashierHandOver::kAmountInvalidMessage);
    EXPECT_FALSE(cashier());
    EXPECT_FALSE(second->isLoading);
}

TEST_F(CardPurchaseTest, UninsuredPurchaseGoesOnOnlyWithStatus200) {
    auto second = reachSecondStep();
    ASSERT_TRUE(second);
    // A status of "0" counts as a refusal here just as "500" does, and the server's own message is
    // shown for both.
    for (const char* status : {"0", "500"}) {
        SCOPED_TRACE(status);
        server->script(kOrderPath, sandbox::Scripted::reply(status, "今日购卡名额已满"), 1);
        tapText("我不需要保险");
        ASSERT_TRUE(untilSettled([&] { return alertShown(); }));
        EXPECT_EQ(alertMessage(), "今日购卡名额已满");
        EXPECT_FALSE(cashier());
        // The loading flag and the hub must both be released after a refusal, or the next pass
        // could not place its order.
        EXPECT_FALSE(second->isLoading);
        EXPECT_FALSE(hubShowing());
        closeAlert();
    }
}
