/*
 * Drives the in-store payment screens against the sandbox server, from the member's QR code or
 * typed amount through to the payment result. In one flow the code page polls for the merchant's
 * bill, the confirmation checks it and the cashier takes the cash; in the other the member's own
 * entry creates the order. Both end on a result page that polls the order's status unless the bill
 * needs no cashier. The tests steer by scripting replies per path, and judge by what is on top,
 * what is seen and how many requests went out. Time is the app's manual clock, so a wait is what
 * lets polls, replies and page changes happen.
 */
#include "HttpKit/Local/BusinessdetailInfo.h"
#include "MerchantTestEnv.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "local/merchant/PostCommentViewController.h"
#include "local/order/ConfirmOrderViewController.h"
#include "local/order/ConfirmPayViewController.h"
#include "local/order/PaySuccessViewController.h"
#include "local/order/QRCodeEncoderViewController.h"
#include "payment/KXPaymentViewController.h"
#include "platform/foundation/Crypto.h"
#include "platform/gfx/QRCode.h"
#include "platform/services/PayStandIn.h"
#include "platform/testing/PaymentProcessor.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "sandbox/lib/routes/Payment.h"
#include "shell/KXAppDelegate.h"

namespace localpay_test {

// Each path marks one step: the code page asks for the latest order, the confirmation checks it,
// the pay page creates one, and the result page asks for the status. Counting requests per path
// therefore tells which page acted.
constexpr const char* kLatestPath = "/o2o/ordercentre/vtrorder/GetLatestOrder";
constexpr const char* kCheckPath = "/o2o/ordercentre/vtrorder/CheckOrder";
constexpr const char* kCreatePath = "/o2o/ordercentre/vtrorder/Create";
constexpr const char* kStatusPath = "/o2o/ordercentre/OrderCommon/GetOrderStatus";
// Must match the name the sandbox gives merchant 1001, since the tests look for it on a page
// filled from that merchant's reply.
constexpr const char* kMerchantName = "蜀香老火锅(福田车公庙店)";

// Starts each test with a signed-in member, an empty wallet and connected payment services.
class LocalPayTest : public MerchantTestEnv {
protected:
    // Polls, glides and toasts run on the app's manual clock: waits let it run on while replies arrive.
    bool until(const std::function<bool()>& cond) { return driver().waitUntil(cond, 120); }
    // Waits half a second more once the condition holds or time runs out, so that page glides can
    // end before the next tap. The result is that of the condition; it is not looked at again
    // after the extra wait.
    bool untilSettled(const std::function<bool()>& cond) {
        bool ok = until(cond);
        driver().wait(0.5);
        return ok;
    }
    // The base set-up comes first because the sign-in and the wallet call need its server.
    void SetUp() override {
        MerchantTestEnv::SetUp();
        signInHere(kMember);
        // An empty wallet: the cashier offers the outside pay ways the tests pay with.
        sandbox::setWalletCents(*server, kMember, 0);
        // The wallet app answers through the app's URL handling.
        delegate = KXAppDelegate::create();
        ui::Application::shared().delegate = delegate;
        testing::connectPaymentServices();
    }
    // Undoes SetUp in reverse. The application's delegate is cleared before the fixture drops its
    // own reference, so the application is not left pointing at it.
    void TearDown() override {
        testing::disconnectPaymentServices();
        ui::Application::shared().delegate = nullptr;
        delegate.reset();
        MerchantTestEnv::TearDown();
    }
    std::shared_ptr<KXAppDelegate> delegate;
    // The sandbox's merchant bills the member; the order centre's number of the new order.
    void merchantBills(const std::string& amount, const std::string& coupon) {
        // The values go into the query as they are, so callers pass plain digits such as "12.5". A
        // failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(sendPost("/sandbox/local/merchant-order?member=" + std::string(kMember) +
                             "&merId=1001&amount=" + amount + "&coupon=" + coupon));
    }
    // The condition stores the page as it looks for it, so the last look is what gets returned.
    // After a timeout that is null with a failure recorded, which is why callers assert the result
    // before using it.
    std::shared_ptr<KXPaymentViewController> cashierOnTop() {
        std::shared_ptr<KXPaymentViewController> c;
        EXPECT_TRUE(untilSettled([&] { return (c = top<KXPaymentViewController>()) != nullptr; }));
        return c;
    }
    void payAtCashier() {
        // The page can be on top before its pay ways have loaded, so the row itself is waited for,
        // as well as the end of loading.
        ASSERT_TRUE(untilSettled([&] { return driver().findByText("支付宝支付") != nullptr && loadingDone(); }));
        ASSERT_TRUE(tapText("支付宝支付"));
        // The wallet's answer is chosen before the checkout tap, so that it is in place when the
        // payment is asked for.
        sdk::PayStandIn::choose(sdk::PayAnswer::pay());
        ASSERT_TRUE(tapId("payment.checkOut"));
    }
    // Works like cashierOnTop, but also waits for loading to end, so the texts can be checked
    // straight away.
    std::shared_ptr<PaySuccessViewController> resultOnTop() {
        std::shared_ptr<PaySuccessViewController> r;
        EXPECT_TRUE(untilSettled([&] { return (r = top<PaySuccessViewController>()) != nullptr && loadingDone(); }));
        return r;
    }
    std::shared_ptr<BusinessdetailInfo> merchant() {
        // The reply is written out as text and parsed again because the model reads a different
        // value type from the one the test's JSON uses.
        auto reply = detailReply("1001");
        return BusinessdetailInfo::fromDictionary(fnd::Value::parse(reply["data"].dump()));
    }
};

TEST_F(LocalPayTest, ThePayCodeCarriesTheMemberAndItsSeparatorsStayInsideTheValues) {
    // The "<bad>" marker keeps text that fails to decode apart from a code that is merely empty.
    auto decoded = [](const std::string& b64) { return fnd::crypto::base64Decode(b64).value_or("<bad>"); };
    EXPECT_EQ(decoded(QRCodeEncoderViewController::createQRCodeString().value_or("")),
              "vantoria&name=张伟&us_id=100861&card_no=8800100861&phone_no=13800138000");
    // createQRCodeString takes no user, so a change reaches it only once it is saved. With an
    // empty real name the phone number stands in as the name.
    auto user = KXUserInfo::getUserInfo();
    user->realName = "";
    user->saveData();
    EXPECT_EQ(decoded(QRCodeEncoderViewController::createQRCodeString().value_or("")),
              "vantoria&name=13800138000&us_id=100861&card_no=8800100861&phone_no=13800138000");
    // A name cannot add a piece of its own to what the merchant's scanner reads.
    user->realName = "张&card_no=1";
    user->saveData();
    // Inside a value "&" becomes "%26" and "=" becomes "%3D", while the Chinese character stays as
    // it is. Splitting at "&" thus still gives five pieces, with one card_no.
    EXPECT_EQ(decoded(QRCodeEncoderViewController::createQRCodeString().value_or("")),
              "vantoria&name=张%26card_no%3D1&us_id=100861&card_no=8800100861&phone_no=13800138000");
    user->number = "";
    user->saveData();
    // With the number empty there is no code at all, rather than a code with an empty piece, and
    // the page tells the member to sign in again.
    EXPECT_FALSE(QRCodeEncoderViewController::createQRCodeString());
    show(QRCodeEncoderViewController::create());
    EXPECT_EQ(alertMessage(), "用户登录信息不完整，请重新登录");
}

TEST_F(LocalPayTest, AMerchantOrderOpensOnceIsConfirmedOnceAndEndsPaid) {
    auto code = QRCodeEncoderViewController::create();
    show(code);
    EXPECT_TRUE(seen("请将此二维码提供给商户扫描后买单"));
    // Four modules of white around the code the merchant scans, which reads back as the member.
    const auto drawn = gfx::readQRCodes(code->QRImageView->image());
    // Must hold before front() is used below, which needs at least one code.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(fnd::crypto::base64Decode(drawn.front()).value_or("<bad>"),
              "vantoria&name=张伟&us_id=100861&card_no=8800100861&phone_no=13800138000");
    EXPECT_TRUE(keepsQuietZone(code->QRImageView->image(), 4));
    // The first question goes out 3 s after the code is shown, not at once.
    driver().wait(2.5);
    EXPECT_EQ(requestCount(kLatestPath), 0u);
    ASSERT_TRUE(until([&] { return requestCount(kLatestPath) == 1; }));
    // Billed only after the first question has gone out, so a later question may be needed to find
    // the order; the code cannot rely on asking once.
    merchantBills("45", "5");
    std::shared_ptr<ConfirmOrderViewController> confirm;
    ASSERT_TRUE(untilSettled([&] { return (confirm = top<ConfirmOrderViewController>()) != nullptr; }));
    // Opened once, and the code asks no more.
    const size_t asked = requestCount(kLatestPath);
    driver().wait(10);
    EXPECT_EQ(requestCount(kLatestPath), asked);
    // A second opening of the confirmation would make this three.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    for (const char* text : {"消费商家 蜀香老火锅(福田车公庙店)", "￥45.00", "5"}) EXPECT_TRUE(seen(text)) << text;

    // Two quick taps check the order once.
    ASSERT_TRUE(tapId("confirmorder.confirm"));
    // The result of this tap is left unchecked, because the button may no longer take taps. The
    // request count below is what shows that the order was checked once.
    tapId("confirmorder.confirm");
    auto cashier = cashierOnTop();
    ASSERT_TRUE(cashier);
    EXPECT_EQ(requestCount(kCheckPath), 1u);
    EXPECT_EQ(sent(kCheckPath, "Coupon"), "5");
    EXPECT_EQ(sent(kCheckPath, "CardNo"), "8800100861");
    EXPECT_EQ(cashier->type, 8);
    EXPECT_EQ(cashier->O2OpayType, 2);
    // The bill of "45" and "5" reaches the cashier as "45.00" and "5.00", while the result page
    // further on shows the coupons as a plain 5.
    EXPECT_EQ(cashier->amountMoney.text(), "45.00");
    EXPECT_EQ(cashier->point.text(), "5.00");
    // Stops the test here if there is no order, as the next lines read through it.
    ASSERT_TRUE(cashier->alipayOrder);
    EXPECT_EQ(cashier->alipayOrder->amount.value_or(""), "45.00");
    EXPECT_EQ(cashier->alipayOrder->productName.value_or(""),
              "【锦葵坊】O2O商家订单: " + confirm->orderInfo->C2B_Order_Number.value_or("?"));

    payAtCashier();
    auto result = resultOnTop();
    ASSERT_TRUE(result);
    ASSERT_TRUE(until([&] { return seen("支付成功"); }));
    for (const char* text : {"您在蜀香老火锅(福田车公庙店)共消费了", "45.00元现金 + 5现金券"})
        EXPECT_TRUE(seen(text)) << text;
    // Two numbers belong to one order: the cashier's product name carries the C2B number, but the
    // status is asked by the O2O number. The "?" makes a missing number fail the comparison.
    EXPECT_EQ(sent(kStatusPath, "OrderNo"), confirm->orderInfo->O2O_Order_Number.value_or("?"));
    EXPECT_FALSE(hubShowing());
    // The member leads on to the comment with the order.
    ASSERT_TRUE(tapId("payresult.confirm"));
    std::shared_ptr<PostCommentViewController> comment;
    ASSERT_TRUE(untilSettled([&] { return (comment = top<PostCommentViewController>()) != nullptr; }));
    // The comment page gets the bill as the result page holds it: cash with two decimals, coupons
    // as a count, and the O2O number as the order id.
    EXPECT_EQ(comment->MerId, "1001");
    EXPECT_EQ(comment->money, "45.00");
    EXPECT_EQ(comment->coupon, "5");
    EXPECT_EQ(comment->orderType, "1");
    EXPECT_EQ(comment->orderId, result->O2O_OrderNo);
}

// Nothing is tapped between the bill and the result: with no cash to pay, the code page leads to
// the result without a confirmation or a cashier.
TEST_F(LocalPayTest, AnOrderOfCouponsOnlyShowsPaidWithoutACashier) {
    show(QRCodeEncoderViewController::create());
    merchantBills("0", "8");
    auto result = resultOnTop();
    ASSERT_TRUE(result);
    EXPECT_TRUE(seen("付款成功"));
    EXPECT_TRUE(seen("8现金券"));
    EXPECT_EQ(requestCount(kStatusPath), 0u);
    EXPECT_FALSE(top<KXPaymentViewController>());
}

TEST_F(LocalPayTest, ThePayCodeOpensNoConfirmationForAnOrderBelowZero) {
    nlohmann::ordered_json order = {{"UserId", kMember},
                                    {"MerchantId", "1001"},
                                    {"MerchantsName", kMerchantName},
                                    {"O2O_Order_Number", "O2O202601010009"},
                                    {"C2B_Order_Number", "C2B202601010009"},
                                    {"C2B_Order_ID", "9"},
                                    {"Coupon", "5"},
                                    {"Amount", "-45.00"},
                                    {"Is_Coupon", "0"}};
    // Given without a count, the script answers every question on this path until clearScripts. A
    // count of 1, as in later tests, covers a single request.
    server->script(kLatestPath, sandbox::Scripted::withJson({{"Result", 1}, {"Data", order}}));
    show(QRCodeEncoderViewController::create());
    // Asked twice: the bad answer is let go and the code goes on asking.
    ASSERT_TRUE(until([&] { return requestCount(kLatestPath) >= 2; }));
    // Gives the latest answer time to arrive and open a page, so that the checks below do not pass
    // merely by being early.
    driver().wait(0.5);
    EXPECT_FALSE(top<ConfirmOrderViewController>());
    EXPECT_FALSE(top<PaySuccessViewController>());
    EXPECT_FALSE(driver().findByTextContaining("-45"));
    // Coupons that are not a whole count are as bad.
    order["Amount"] = "45.00";
    order["Coupon"] = "-5";
    server->clearScripts();
    server->script(kLatestPath, sandbox::Scripted::withJson({{"Result", 1}, {"Data", order}}));
    const size_t asked = requestCount(kLatestPath);
    // Two more questions are waited for because one may already have been under way when the
    // script was swapped. If 3 had been asked, the test waits for the 5th.
    ASSERT_TRUE(until([&] { return requestCount(kLatestPath) >= asked + 2; }));
    driver().wait(0.5);
    EXPECT_FALSE(top<ConfirmOrderViewController>());
    // A bill that reads opens the confirmation.
    server->clearScripts();
    // With the scripts cleared the sandbox answers for itself again, so the code page, still
    // asking, finds this bill.
    merchantBills("45", "5");
    std::shared_ptr<ConfirmOrderViewController> confirm;
    ASSERT_TRUE(untilSettled([&] { return (confirm = top<ConfirmOrderViewController>()) != nullptr; }));
    EXPECT_TRUE(seen("￥45.00"));
}

TEST_F(LocalPayTest, ACheckThatSaysNoOrFailsNeverOpensTheCashier) {
    // One way for the check to fail and the message it must show. Result 1 is not enough to go on:
    // with IsSucc 0 the order is still refused. A Remark from the server is shown as it came, and
    // an HTTP error reads the same as a dropped connection.
    struct Case {
        sandbox::Scripted reply;
        std::string toast;
    };
    const Case cases[] = {
        {sandbox::Scripted::withJson({{"Result", 1}, {"Data", {{"IsSucc", 0}}}}), "订单异常，请稍后再试"},
        {sandbox::Scripted::withJson({{"Result", 0}, {"Remark", "订单不存在"}}), "订单不存在"},
        {sandbox::Scripted::http(500), "无法连接服务器，请稍后再试"},
        {sandbox::Scripted::drop(), "无法连接服务器，请稍后再试"},
    };
    show(QRCodeEncoderViewController::create());
    merchantBills("12.5", "0");
    ASSERT_TRUE(untilSettled([&] { return top<ConfirmOrderViewController>() != nullptr; }));
    for (const auto& c : cases) {
        // Clears the toast of the round before. The last two cases share a message, so an old
        // toast could otherwise end the wait and pass the check.
        ui::Hud::hideAll();
        server->script(kCheckPath, c.reply, 1);
        ASSERT_TRUE(tapId("confirmorder.confirm"));
        ASSERT_TRUE(untilSettled([&] { return loadingDone() && !toast().empty() && toast() != "<none>"; }));
        EXPECT_EQ(toast(), c.toast);
        EXPECT_FALSE(top<KXPaymentViewController>());
        // The next round taps this same button, so a failed check has to enable it again.
        EXPECT_TRUE(top<ConfirmOrderViewController>()->affirmButton->isEnabled());
    }
    // Replies the shell handles (-1, 918) end the check too; the shell hides the indicator.
    for (const char* status : {"-1", "918"}) {
        SCOPED_TRACE(status);
        // Emptied so that a call found below belongs to this round's reply.
        shell->calls.clear();
        const size_t before = requestCount(kCheckPath);
        server->script(kCheckPath, sandbox::Scripted::reply(status, "请重新登录"), 1);
        ASSERT_TRUE(tapId("confirmorder.confirm"));
        // Waits on the shell's call, not on a toast, because the shell and not the page handles
        // these replies.
        ASSERT_TRUE(untilSettled([&] { return requestCount(kCheckPath) == before + 1 && !shell->calls.empty(); }));
        EXPECT_EQ(shell->calls.back(), "dismiss");
        EXPECT_FALSE(hubShowing());
        EXPECT_FALSE(top<KXPaymentViewController>());
        EXPECT_TRUE(top<ConfirmOrderViewController>()->affirmButton->isEnabled());
    }
    // And it works again.
    ASSERT_TRUE(tapId("confirmorder.confirm"));
    auto cashier = cashierOnTop();
    ASSERT_TRUE(cashier);
    // The billed "12.5" is written with two decimals here. The scripts were each good for one
    // request, so this check got the sandbox's own answer.
    EXPECT_EQ(cashier->amountMoney.text(), "12.50");
    EXPECT_TRUE(cashier->point.isZero());
}

TEST_F(LocalPayTest, ThePayResultPollsWhileShownAndGivesUpWithARetry) {
    // Makes a real unpaid order in the sandbox. The bill call does not hand back its number, so
    // the number is fetched below with the same kind of request the app uses.
    merchantBills("25", "3");
    auto order = replyOf([] {
        auto r = GetOrderInfoRequest::create();
        local::prepareOrderCentreForm(*r, GetOrderInfoRequest::kPath);
        r->UId = kMember;
        return r;
    }());
    const std::string orderNo = text(order["Data"], "O2O_Order_Number");
    // The page is filled by hand, without a cashier, so the order stays unpaid and the polling has
    // something to wait for.
    auto result = PaySuccessViewController::create();
    result->merId = "1001";
    result->storeName = kMerchantName;
    result->money = "25.00";
    result->coupon = "3";
    result->O2O_OrderNo = orderNo;
    result->orderType = "1";
    show(result);
    // The first question at once, then one every 1.5 s.
    ASSERT_TRUE(untilSettled([&] { return requestCount(kStatusPath) >= 1 && seen("订单未支付"); }));
    EXPECT_TRUE(seen("25.00元现金 + 3现金券"));
    const size_t first = requestCount(kStatusPath);
    // Uses the driver's own wait with a limit of 1.5 s, since the 120 s of until() would also
    // accept a much slower poll.
    EXPECT_TRUE(driver().waitUntil([&] { return requestCount(kStatusPath) >= first + 1; }, 1.5));
    // A failed answer keeps the text and the polling.
    server->script(kStatusPath, sandbox::Scripted::http(500), 1);
    // Slightly longer than one interval of 1.5 s, so the failing answer falls within this wait.
    driver().wait(1.6);
    EXPECT_TRUE(seen("订单未支付"));

    // Away from the page nothing is asked; back on it the polling takes up again.
    nav->pushViewController(KXMallViewBaseController::create(), false);
    ASSERT_TRUE(driver().waitIdle()) << driver().busyReason();  // a question sent before leaving is answered
    const size_t away = requestCount(kStatusPath);
    // At one question every 1.5 s, 6 s would hold four of them, so an unchanged count means the
    // polling has paused.
    driver().wait(6);
    EXPECT_EQ(requestCount(kStatusPath), away);
    nav->popViewController(false);
    ASSERT_TRUE(until([&] { return requestCount(kStatusPath) > away; }));

    // It stops after a bounded wait and offers to ask again.
    ASSERT_TRUE(until([&] { return seen("暂未查询到付款结果，请稍后重新查询"); }));
    EXPECT_TRUE(seen("重新查询"));
    const size_t stopped = requestCount(kStatusPath);
    driver().wait(6);
    EXPECT_EQ(requestCount(kStatusPath), stopped);
    // A Result of 1 is enough to count as paid, even without Data.
    server->script(kStatusPath, sandbox::Scripted::withJson({{"Result", 1}}), 1);
    ASSERT_TRUE(tapText("重新查询"));
    ASSERT_TRUE(untilSettled([&] { return seen("付款成功"); }));
    EXPECT_FALSE(driver().isVisible(*result->retryButton));
    const size_t paid = requestCount(kStatusPath);
    // Long enough for three more questions if the page were still polling after the payment.
    driver().wait(5);
    EXPECT_EQ(requestCount(kStatusPath), paid);
    EXPECT_FALSE(hubShowing());
}

TEST_F(LocalPayTest, AResultWithNothingInCashOrPaidByCardShowsPaidAtOnce) {
    // money and coupon are optional because a missing one drops its part of the amount line: no
    // money with "8" reads "8现金券", and "30" with "2" reads "30.00元现金 + 2现金券".
    struct Case {
        std::optional<std::string> money, coupon;
        bool memberPay;
        std::string amount;
    };
    const Case cases[] = {{"0.00", std::nullopt, false, "0.00元现金"},
                          {std::nullopt, "8", false, "8现金券"},
                          {"30", "2", true, "30.00元现金 + 2现金券"}};
    for (const auto& c : cases) {
        auto result = PaySuccessViewController::create();
        result->money = c.money;
        result->coupon = c.coupon;
        result->memberPay = c.memberPay;
        result->payType = c.memberPay ? 3 : 2;
        // The number stands for no order in the sandbox, which does not matter here as the status
        // is not asked.
        result->O2O_OrderNo = "O2O0";
        show(result);
        EXPECT_TRUE(seen("付款成功")) << c.amount;
        EXPECT_TRUE(seen(c.amount)) << c.amount;
        // Checked with no wait after show, as an unpaid result would ask its first question at
        // once.
        EXPECT_EQ(requestCount(kStatusPath), 0u);
    }
}

TEST_F(LocalPayTest, PayingAfterConsumptionMakesOneOrderWithExactAmounts) {
    std::vector<std::string> notices;
    ScreenRegistry::shared().add(screens::kNormalLeak, [&](const fnd::Value& params) {
        notices.push_back(params.value("pushType", std::string("<none>")));
        return KXMallViewBaseController::create();
    });
    auto pay = ConfirmPayViewController::create();
    pay->setBusinessdetailInfo(merchant());
    show(pay);
    EXPECT_TRUE(seen(kMerchantName));
    EXPECT_TRUE(seen("请消费后买单"));

    // Nothing worth an order.
    fill("请输入消费金额", "0");
    // A blank coupon field counts as none, so 0 and blank together are refused before a request is
    // sent.
    fill("请输入消费现金券", "");
    ASSERT_TRUE(tapId("confirmpay.confirm"));
    EXPECT_EQ(toast(), "请输入有效金额或现金券");
    EXPECT_EQ(requestCount(kCreatePath), 0u);

    // Not enough coupons: the paid member's notice, marked as a merchant payment.
    fill("请输入消费金额", "20");
    fill("请输入消费现金券", "99999");
    ASSERT_TRUE(tapId("confirmpay.confirm"));
    ASSERT_TRUE(untilSettled([&] { return !notices.empty(); }));
    EXPECT_EQ(notices, std::vector<std::string>{"O2O"});
    // Takes the notice off again, so the fields filled next are those of the pay page beneath it.
    nav->popToRootViewController(false);
    driver().wait(0.5);

    // Two quick taps make one order; the spaces go; the cashier gets the exact amount.
    fill("请输入消费金额", " 88.5 ");
    fill("请输入消费现金券", "");
    const size_t before = requestCount(kCreatePath);
    ASSERT_TRUE(tapId("confirmpay.confirm"));
    tapId("confirmpay.confirm");
    auto cashier = cashierOnTop();
    ASSERT_TRUE(cashier);
    EXPECT_EQ(requestCount(kCreatePath), before + 1);
    // The typed " 88.5 " is sent trimmed but not reformatted, and the blank coupon field is sent
    // as "0". Only the cashier shows 88.50.
    EXPECT_EQ(sent(kCreatePath, "Amount"), "88.5");
    EXPECT_EQ(sent(kCreatePath, "Coupon"), "0");
    EXPECT_EQ(sent(kCreatePath, "MerId"), "1001");
    EXPECT_EQ(sent(kCreatePath, "UserName"), "张伟");
    EXPECT_EQ(cashier->amountMoney.text(), "88.50");
    EXPECT_EQ(cashier->alipayOrder->amount.value_or(""), "88.50");
    payAtCashier();
    ASSERT_TRUE(resultOnTop());
    ASSERT_TRUE(until([&] { return seen("支付成功"); }));
    EXPECT_TRUE(seen("88.50元现金"));
    nav->popToRootViewController(false);
    driver().wait(0.5);
    // Back from the cashier the fields are empty.
    EXPECT_EQ(pay->moneyTextF->text(), "");

    // An amount of 0 with coupons is paid by the coupons: no cashier for 0.00.
    const size_t asked = requestCount(kStatusPath);
    fill("请输入消费金额", "0");
    fill("请输入消费现金券", "10");
    ASSERT_TRUE(tapId("confirmpay.confirm"));
    auto result = resultOnTop();
    ASSERT_TRUE(result);
    // An order is still created for 0 in cash and 10 coupons; it is the cashier and the status
    // polling that are left out.
    EXPECT_EQ(sent(kCreatePath, "Amount"), "0");
    EXPECT_EQ(sent(kCreatePath, "Coupon"), "10");
    EXPECT_TRUE(seen("付款成功"));
    EXPECT_TRUE(seen("10现金券"));
    EXPECT_FALSE(top<KXPaymentViewController>());
    EXPECT_EQ(requestCount(kStatusPath), asked);
}

TEST_F(LocalPayTest, AnAmountWithMoreThanCentsIsRefusedNotRounded) {
    auto pay = ConfirmPayViewController::create();
    pay->setBusinessdetailInfo(merchant());
    show(pay);
    // The digits count, not the value: "12.340" is refused although it equals 12.34, and "0.001"
    // is not turned into 0.00.
    for (const char* typed : {"12.345", "0.001", "12.340"}) {
        // All rounds expect the same toast and check it right after the tap, so one left over from
        // the round before would hide a missing message.
        ui::Hud::hideAll();
        fill("请输入消费金额", typed);
        fill("请输入消费现金券", "");
        ASSERT_TRUE(tapId("confirmpay.confirm"));
        EXPECT_EQ(toast(), "金额最多两位小数") << typed;
        // A refused entry stays in the field as typed, for the member to correct.
        EXPECT_EQ(pay->moneyTextF->text(), typed);
        EXPECT_EQ(requestCount(kCreatePath), 0u) << typed;
    }
    // Cents are taken as typed.
    fill("请输入消费金额", "12.35");
    ASSERT_TRUE(tapId("confirmpay.confirm"));
    auto cashier = cashierOnTop();
    ASSERT_TRUE(cashier);
    EXPECT_EQ(sent(kCreatePath, "Amount"), "12.35");
    EXPECT_EQ(cashier->amountMoney.text(), "12.35");
}

TEST_F(LocalPayTest, ACreationThatFailsSaysSoAndKeepsWhatWasTyped) {
    // A body that cannot be parsed counts as a failed connection, like HTTP 500. A refusal shows
    // the server's Remark, or a general message when there is none.
    const std::pair<sandbox::Scripted, std::string> cases[] = {
        {sandbox::Scripted::http(500), "无法连接服务器"},
        {sandbox::Scripted::raw("not json"), "无法连接服务器"},
        {sandbox::Scripted::withJson({{"Result", 0}, {"Remark", "该商户暂不支持在线买单"}}), "该商户暂不支持在线买单"},
        {sandbox::Scripted::withJson({{"Result", 0}}), "下单失败，请稍后再试"},
    };
    auto pay = ConfirmPayViewController::create();
    pay->setBusinessdetailInfo(merchant());
    show(pay);
    // Typed once for the whole test: each later tap relies on the amount having survived the
    // failure before it.
    fill("请输入消费金额", "30");
    for (const auto& [reply, message] : cases) {
        ui::Hud::hideAll();
        server->script(kCreatePath, reply, 1);
        ASSERT_TRUE(tapId("confirmpay.confirm"));
        ASSERT_TRUE(untilSettled([&] { return loadingDone() && toast() != "<none>"; }));
        EXPECT_EQ(toast(), message);
        EXPECT_EQ(pay->moneyTextF->text(), "30");
        EXPECT_TRUE(pay->affirmButton->isEnabled());
        EXPECT_FALSE(top<KXPaymentViewController>());
    }
    for (const char* status : {"-1", "918"}) {
        SCOPED_TRACE(status);
        shell->calls.clear();
        const size_t before = requestCount(kCreatePath);
        server->script(kCreatePath, sandbox::Scripted::reply(status, "请重新登录"), 1);
        ASSERT_TRUE(tapId("confirmpay.confirm"));
        ASSERT_TRUE(untilSettled([&] { return requestCount(kCreatePath) == before + 1 && !shell->calls.empty(); }));
        EXPECT_EQ(shell->calls.back(), "dismiss");
        EXPECT_FALSE(hubShowing());
        EXPECT_EQ(pay->moneyTextF->text(), "30");
        // A button left disabled here would block the rounds that follow and the last try.
        EXPECT_TRUE(pay->affirmButton->isEnabled());
        EXPECT_FALSE(top<KXPaymentViewController>());
    }
    // And it goes again.
    const size_t before = requestCount(kCreatePath);
    // No script is left for this request, so the sandbox answers it, still with the 30 typed at
    // the start.
    ASSERT_TRUE(tapId("confirmpay.confirm"));
    ASSERT_TRUE(untilSettled([&] { return requestCount(kCreatePath) == before + 1 && loadingDone(); }));
}

}  // namespace localpay_test
