/*
 * Drives the flight payment screens against the sandbox server and checks both what the member
 * sees and what the server received. The usual path finds a partner cabin, pushes the choice
 * screen over a root, taps a way to pay and follows the order to the partner's web page or the
 * card form. An order placed from the choice screen is kept there and reused by either way of
 * paying, so the number of placement requests shows whether an order was doubled. Replies arrive
 * while the driver runs, so each step waits for the screens to settle before it reads an alert,
 * the stack or a sent field. Separate tests cover the issuer list, the reading of result addresses
 * and the cashier's check of an order's status.
 */
#include "HttpKit/Flight/KXFlightGetOrderInfoRequest.h"
#include "HttpKit/Flight/KXFlightOrderListRequest.h"
#include "HttpKit/Flight/KXGetFlightDetailReq.h"
#include "core/Constants.h"
#include "core/StringAddition.h"
#include "flight/FlightPayResult.h"
#include "flight/FlightTestEnv.h"
#include "flight/KXFlightCreditCardPayViewController.h"
#include "flight/KXFlightFillOrderViewController.h"
#include "flight/KXFlightPaymentSelectViewController.h"
#include "flight/KXFlightWapPayViewController.h"
#include "payment/KXPaymentViewController.h"
#include "payment/card/KXBankViewController.h"
#include "payment/card/KXHotelFillCredCardCell.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"
#include "traveller/Screens.h"

namespace {
// The same path strings script a reply, count requests and look up sent fields. Placing an order
// and paying a placed one by card go to different paths, which is how the tests tell the two
// apart.
constexpr const char* kPayOrder = "/order/addTicketOrder.action";
constexpr const char* kCardPay = "/order/creditCardPay.action";
constexpr const char* kPayDetail = "/order/getOrderDetail.action";

// Collects the issuer codes in the order they are reported, so one listener shared by several list
// screens shows which taps were handed on.
struct PickedBank : KXBankViewControllerDelegate {
    std::vector<std::string> codes;
    void didSelectBankInfo(const std::shared_ptr<KXCreditCardInfo>& info) override { codes.push_back(info->bankId); }
};

// The root a pushed screen returns to.
class PayRoot : public KXFlightBaseViewController {
    FND_CREATE(PayRoot)
};
}  // namespace

// Paying a partner-issued cabin: the pay-way choice, the partner's web page, the card form and
// the issuer list they share with the hotels.
class FlightPayTest : public FlightTestEnv {
protected:
    // findPartnerCabin sets flight and partnerCabin together, so the cabin belongs to that flight.
    // The choice screen is held here so that tests can still inspect its order after another
    // screen covers it.
    std::shared_ptr<KXFlightDetailInfo> flight;
    std::shared_ptr<KXFlightSKU> partnerCabin;
    std::shared_ptr<KXFlightPaymentSelectViewController> choice;

    // The base environment is set up first, since the screen registration and the sign-in that
    // follow build on it.
    void SetUp() override {
        FlightTestEnv::SetUp();
        registerFlightScreens();
        registerTravellerScreens();
        signIn("100861");
    }

    // A partner-issued cabin with seats on the day after the clock's.
    void findPartnerCabin() {
        // Tries the sandbox's product numbers 0 to 11 and stops after the first flight with a
        // match. The condition on partnerCabin ends just this outer loop; the loop over cabins
        // runs on, so if a flight has two matching cabins the later one is kept.
        for (int k = 0; k < 12 && !partnerCabin; ++k) {
            auto req = KXGetFlightDetailReq::create();
            req->productId = "FL20260102-SZXBJS-" + std::to_string(k);
            auto reply = sendAndWait(req)->result.as<KXGetFlightDetailResp>();
            if (!reply || !reply->flightInfo) continue;
            for (const auto& sku : reply->flightInfo->productSKUArray) {
                auto f = std::dynamic_pointer_cast<KXFlightSKU>(sku);
                // A cabin without a stock value reads as "0" and is passed over, as is one without
                // an expanded record. The stock is text, so it is converted before the comparison.
                if (f && f->expandedResponse && f->expandedResponse->sourceFrom == 1 &&
                    fnd::intValue(f->stock.value_or("0")) > 0) {
                    partnerCabin = f;
                    flight = reply->flightInfo;
                }
            }
        }
        ASSERT_TRUE(partnerCabin) << "no partner cabin in the sandbox's flights";
    }

    // The choice screen as the order form pushes it, over a root.
    void openChoice() {
        // The cabin has to be found before the screen is built, because cabin and flight are
        // handed to it before it is pushed.
        findPartnerCabin();
        show(PayRoot::create());
        choice = KXFlightPaymentSelectViewController::create();
        choice->cabin = partnerCabin;
        choice->flight = flight;
        auto p = KXPassengers::withDataInfo({{"contactId", "7001"},
                                             {"realName", "张伟"},
                                             {"certificateCode", "01"},
                                             {"certificateName", "身份证"},
                                             {"certificateNumber", "440304198503123214"}});
        choice->passengers = {p};
        choice->spendPattern = 2;
        choice->phoneNumber = "13800138000";
        // Set apart from the cabin's own price: the screen shows the total it is given, so this
        // amount must appear as ¥1075.50.
        choice->totalPrice = *Money::parse("1075.50");
        nav->pushViewController(choice, false);
        driver().wait(0.5);
    }

    // The card form's fields as a member fills them.
    void fillCard(KXFlightCreditCardPayViewController& card, const std::string& number = "6225 8801 2345 6783") {
        // Issuer and expiry are handed over through the form's selection callbacks, as the picker
        // screens would do, while the other values are typed into the real fields. Id 11 is what
        // the order later carries as the card type, and 1 June 2028 becomes 2028/06 on the form.
        // The helper returns void because the ASSERT macros need that.
        auto bank = KXCreditCardInfo::create();
        bank->bankName = "中国招商银行-信用卡";
        bank->bankId = "11";
        card.didSelectBankInfo(bank);
        card.didSelectDate(fnd::Calendar().date(2028, 6, 1));
        // Each tag completes a test id, so tag 1 looks up flight-card.field1. A field that is
        // missing or of another type fails the first assertion with its tag in the message.
        for (const auto& [tag, text] : std::vector<std::pair<int, std::string>>{
                 {1, number}, {3, "123"}, {4, "张伟"}, {6, "440304198503123214"}}) {
            auto field = std::dynamic_pointer_cast<ui::TextField>(
                driver().findByTestId("flight-card.field" + std::to_string(tag)));
            ASSERT_TRUE(field) << tag;
            ASSERT_TRUE(driver().tap(*field)) << tag;
            ASSERT_TRUE(driver().typeText(text)) << tag;
        }
        // Ends editing in the last field typed into, so that no field is still being edited when a
        // test goes on to press pay.
        card.view()->endEditing(true);
    }

    // A value that does not decrypt turns into a marker text that equals no expected value, so a
    // card field sent in plain text fails the comparison.
    std::string decrypted(const char* path, const char* key) {
        return decryptUseDESKey(sent(path, key), kDESKey()).value_or("<not DES>");
    }
};

TEST_F(FlightPayTest, TheIssuerListHasTheTwentyThreeIssuersAndHandsBackTheCode) {
    show(PayRoot::create());
    auto picked = std::make_shared<PickedBank>();
    auto banks = KXBankViewController::create();
    banks->delegate = picked;
    nav->pushViewController(banks, false);
    driver().wait(0.5);
    ASSERT_TRUE(banks->bankList);
    // A set drops duplicates, so 23 names beside 23 entries proves that no issuer is listed twice.
    std::set<std::string> names;
    for (const auto& b : *banks->bankList) names.insert(b->bankName);
    EXPECT_EQ(banks->bankList->size(), 23u);
    EXPECT_EQ(names.size(), 23u);
    ASSERT_TRUE(tapText("中国招商银行-信用卡"));
    // A stack of one screen means the list has popped itself and just the root is left.
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1; }));
    // Without a listener a tap only goes back.
    auto again = KXBankViewController::create();
    nav->pushViewController(again, false);
    driver().wait(0.5);
    // Rows count from zero, so row 22 is the last of the 23 issuers. The same row is chosen again
    // below with a listener, which makes the missing report here the sole difference.
    again->tableView->userSelectRow({0, 22});
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1; }));
    auto third = KXBankViewController::create();
    third->delegate = picked;
    nav->pushViewController(third, false);
    driver().wait(0.5);
    third->tableView->userSelectRow({0, 22});
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1; }));
    // Three picks but two codes: 11 from the first list and 7 from the third. A code from the list
    // without a listener would show up as an extra entry between them.
    EXPECT_EQ(picked->codes, (std::vector<std::string>{"11", "7"}));
}

TEST_F(FlightPayTest, OnlyThePartnersOwnResultAddressEndsThePayment) {
    const std::string own = setting("flightPayResultURL");
    // Cuts the configured address just before its first "/flight/", leaving the scheme and host,
    // so the cases below can build other paths on the same host.
    const std::string base = own.substr(0, own.find("/flight/"));
    struct Case {
        std::string address;
        flightpay::PageResult result;
    };
    // The verdict comes from the whole value of the status parameter, wherever it stands in the
    // query: status=1 is paid, while status=11, status=0 and no status at all are failures. None
    // is kept for addresses that are not the result page, on which the payment simply goes on.
    const Case cases[] = {
        {own + "?orderCode=JP1&status=1", flightpay::PageResult::Paid},
        {own + "?status=1&orderCode=JP21", flightpay::PageResult::Paid},
        {own + "?orderCode=JP1&status=0", flightpay::PageResult::Failed},
        {own + "?orderCode=JP1&status=11", flightpay::PageResult::Failed},
        {own, flightpay::PageResult::Failed},
        // The last character is no verdict: an order code ending in 1 says nothing.
        {own + "?orderCode=JP2021", flightpay::PageResult::Failed},
        // Another host, another path, or the address inside another's parameter: a page like any other.
        {"http://pay.example.invalid/flight/v3/Order/CtripPayResult?status=1", flightpay::PageResult::None},
        {base + "/flight/v3/Order/CtripPayResultX?status=1", flightpay::PageResult::None},
        {base + "/flight/v3/Order/Pay/JP1?next=" + own + "?status=1", flightpay::PageResult::None},
        {"javascript:alert(1)", flightpay::PageResult::None},
    };
    for (const auto& c : cases) EXPECT_EQ(flightpay::resultOfAddress(c.address), c.result) << c.address;
    // A trade number may carry a suffix after the order code: F100_R_77 and F100_A_5 both yield
    // F100. A number without an underscore comes back whole.
    EXPECT_EQ(flightpay::orderCodeOfTrade("F100_R_77"), "F100");
    EXPECT_EQ(flightpay::orderCodeOfTrade("F100_A_5"), "F100");
    EXPECT_EQ(flightpay::orderCodeOfTrade("JP202600001"), "JP202600001");
}

TEST_F(FlightPayTest, ThePartnersPagePaysTheOrderPlacedOnceAndTheServerConfirmsIt) {
    openChoice();
    EXPECT_TRUE(seen("支付方式"));
    EXPECT_TRUE(seen("¥1075.50"));
    shot("flight-pay-way.png");
    ASSERT_TRUE(tapText("携程支付"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightWapPayViewController>() != nullptr; }));
    // The order is placed before the partner's page opens, and the choice screen holds on to it.
    // The page gets the same code, which is compared again further down with the one the server is
    // asked about.
    ASSERT_TRUE(choice->order);
    std::string code = choice->order->orderCode.value_or("");
    EXPECT_EQ(top<KXFlightWapPayViewController>()->orderNO, code);
    // Back, and the partner's page again: the same order, no second one.
    nav->popViewController(false);
    driver().wait(0.5);
    ASSERT_TRUE(tapText("携程支付"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightWapPayViewController>() != nullptr; }));
    // Still one placement after two taps, so the second tap reused the order held by the choice
    // screen.
    EXPECT_EQ(requestCount(kPayOrder), 1u);
    // The top screen is fetched afresh on each poll and its web view tested for null before use,
    // so the wait can't touch a page that is not there yet. Both the page and the loading view
    // must be done.
    ASSERT_TRUE(untilSettled([&] {
        auto w = top<KXFlightWapPayViewController>();
        return w && w->webView && !w->webView->isLoading() && loadingDone();
    }));
    // Loading the partner's page says nothing about the outcome, so no alert may be up before the
    // result address is reached.
    EXPECT_FALSE(alertShown());
    // The partner's page pays after two seconds and goes on to its result address; the order's
    // server is asked before the member is told.
    driver().wait(2.5);
    ASSERT_TRUE(untilSettled([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "订单支付成功，您可以在机票的订单列表中查看详细信息");
    EXPECT_EQ(sent(kPayDetail, "orderCode"), code);
    // A loading view that is fading out still counts as showing, so one that is already hiding is
    // accepted here.
    EXPECT_FALSE(KXLoadHubView::isShowing() && !KXLoadHubView::sharedView()->isHiding());
    closeAlert();
    // Closing the success alert removes the partner's page and the choice screen together, which
    // leaves the root.
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1; }));
}

TEST_F(FlightPayTest, APaidResultTheServerDoesNotConfirmIsAFailure) {
    openChoice();
    ASSERT_TRUE(tapText("携程支付"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightWapPayViewController>() != nullptr && loadingDone(); }));
    auto wap = top<KXFlightWapPayViewController>();
    ASSERT_TRUE(wap->webView);
    // A page that claims payment before anything was paid.
    wap->webView->clickLink(setting("flightPayResultURL") + "?orderCode=" + wap->orderNO + "&status=1");
    ASSERT_TRUE(untilSettled([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "订单支付失败");
    closeAlert();
    // A failure goes back one screen to the choice, where the member can try again, whereas a
    // success returns to the root.
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightPaymentSelectViewController>() == choice; }));
    // No order code: nothing to load.
    auto empty = KXFlightWapPayViewController::create();
    nav->pushViewController(empty, false);
    driver().wait(0.5);
    EXPECT_TRUE(driver().findByText("支付信息不完整"));
    EXPECT_FALSE(empty->webView);
}

TEST_F(FlightPayTest, AFailedOrderPlacementSaysSoAndStays) {
    struct Case {
        const char* name;
        sandbox::Scripted reply;
        const char* alert;  // "" when the request layer answers itself
    };
    // Code 300 shows the server's own text, but status 0 shows the general placement message even
    // though the reply carries a text. A reply of status 200 with an empty data array counts as a
    // failure too, since it brings no order. Codes -1 and 918 are answered by the request layer,
    // so this screen must not add an alert.
    const Case cases[] = {
        {"no order", sandbox::Scripted::withJson({{"status", 200}, {"data", fnd::Value::array()}}),
         "机票下单失败, 建议您重新选择航班"},
        {"refused", sandbox::Scripted::reply("300", "该航班仓位不可售"), "该航班仓位不可售"},
        {"server error", sandbox::Scripted::http(500), "服务器请求异常"},
        {"dropped", sandbox::Scripted::drop(), "网络请求出现异常"},
        {"signed in elsewhere", sandbox::Scripted::reply("-1", "您的账号已在别处登录"), ""},
        {"not a paid member", sandbox::Scripted::reply("918", "请先开通会员"), ""},
        {"status 0", sandbox::Scripted::reply("0", "出票繁忙"), "机票下单失败, 建议您重新选择航班"},
    };
    openChoice();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The script covers one request, so each case gets its own reply and the retry after the
        // loop reaches the sandbox's normal handling.
        server->script(kPayOrder, c.reply, 1);
        // The count grows over the whole test. Comparing with its value before the tap keeps the
        // wait from being satisfied by an earlier case's request.
        size_t sentBefore = requestCount(kPayOrder);
        ASSERT_TRUE(tapText("携程支付"));
        // An empty alert text starts with the terminating zero, so for those cases the wait ends
        // once the request is out and ordering has dropped, without waiting for an alert that must
        // not come.
        ASSERT_TRUE(untilSettled(
            [&] { return requestCount(kPayOrder) > sentBefore && !choice->ordering && (!*c.alert || alertShown()); }));
        if (*c.alert) {
            EXPECT_EQ(alertMessage(), c.alert);
            driver().answerAlert("确定");
        } else {
            EXPECT_FALSE(alertShown());
            EXPECT_TRUE(centralDismissed());
        }
        EXPECT_EQ(top<KXFlightPaymentSelectViewController>(), choice);
        // No order may be left behind by a fault; one that stayed would be reused by the next tap
        // instead of a new placement.
        EXPECT_FALSE(choice->order);
    }
    // The member tries again and the order is placed.
    ASSERT_TRUE(tapText("携程支付"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightWapPayViewController>() != nullptr; }));
    EXPECT_TRUE(choice->order);
}

TEST_F(FlightPayTest, TheCardFormChecksItsFieldsInOrderAndSendsTheCardEncrypted) {
    openChoice();
    ASSERT_TRUE(tapText("信用卡支付"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightCreditCardPayViewController>() != nullptr; }));
    auto card = top<KXFlightCreditCardPayViewController>();
    EXPECT_TRUE(seen("＊该支付由携程提供，出票情况以携程通知为准"));
    EXPECT_TRUE(seen("身份证"));
    // Nothing is filled in yet, so the message names the check that comes first, the issuer.
    ASSERT_TRUE(tapId("flight-card.pay"));
    EXPECT_EQ(toastText(), "请选择信用卡发卡行");
    fillCard(*card);
    // Each field cleared in turn names itself, in the form's order.
    const std::pair<std::optional<std::string>*, const char*> checks[] = {{&card->cardNumber, "请填写信用卡卡号"},
                                                                          {&card->cardValidDate, "请填写信用卡有效期"},
                                                                          {&card->cardCode, "请填写信用卡后三位"},
                                                                          {&card->cardUserName, "请填写持卡人姓名"},
                                                                          {&card->IDCards, "请填写持卡人身份证号"}};
    // Each pass blanks one field through its pointer and puts the value back, so exactly one field
    // is empty at a time. Old toasts are cleared first, or the text read could be the previous
    // field's.
    for (const auto& [field, message] : checks) {
        auto kept = *field;
        *field = "";
        ui::Hud::hideAll();
        card->creatitCradPayment();
        EXPECT_EQ(toastText(), message);
        *field = kept;
    }
    // The pay action has run six times by now, once on the empty form and once per blanked field,
    // and none of these runs reached the server.
    EXPECT_EQ(requestCount(kPayOrder), 0u);
    // The number was typed with spaces but is stored as bare digits. The cells checked below still
    // show it in groups of four.
    EXPECT_EQ(card->cardNumber.value_or(""), "6225880123456783");
    EXPECT_EQ(card->cardValidDate.value_or(""), "2028/06");
    driver().wait(1);
    // Brings the first rows back into view after the typing, since the cells are then fetched from
    // the table by row.
    card->tableView->setContentOffset({0, 0});
    ui::Hud::hideAll();
    driver().wait(0.5);
    shot("flight-card.png");
    for (const auto& [row, text] :
         std::vector<std::pair<int, std::string>>{{1, "6225 8801 2345 6783"}, {2, "2028/06"}}) {
        auto cell =
            std::dynamic_pointer_cast<KXHotelFillCredCardCell>(card->tableView->cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->textField->text(), text);
    }
    // A card the processor declines: the message, and the form keeps every value.
    card->cardNumber = "4000000000000002";
    ASSERT_TRUE(tapId("flight-card.pay"));
    card->creatitCradPayment();  // a second tap while the first is under way sends nothing
    ASSERT_TRUE(untilSettled([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "信用卡余额不足");
    EXPECT_EQ(requestCount(kPayOrder), 1u);
    driver().answerAlert("知道了");
    EXPECT_EQ(card->cardUserName.value_or(""), "张伟");
    // The decline left no order to pay, so the corrected card goes out as a placement again; the
    // fields below are read from the placement path.
    card->cardNumber = "6225880123456783";
    ASSERT_TRUE(tapId("flight-card.pay"));
    ASSERT_TRUE(untilSettled([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "订单成功：您可以在机票订单中查看。");
    // The five card and holder values travel encrypted, and the expiry loses its slash: 2028/06 on
    // the form is sent as 202806. The issuer code and the kind of identity document are compared
    // without decryption because they go as plain values.
    EXPECT_EQ(decrypted(kPayOrder, "creditCardNumber"), "6225880123456783");
    EXPECT_EQ(decrypted(kPayOrder, "creditCardEffectiveDate"), "202806");
    EXPECT_EQ(decrypted(kPayOrder, "creditCardSeriesCode"), "123");
    EXPECT_EQ(decrypted(kPayOrder, "creditCardHolderName"), "张伟");
    EXPECT_EQ(decrypted(kPayOrder, "creditCardHolderIDCardNumber"), "440304198503123214");
    EXPECT_EQ(sent(kPayOrder, "creditCardType"), "11");
    EXPECT_EQ(sent(kPayOrder, "creditCardHolderIDCardType"), "01");
    driver().answerAlert("知道了");
    // No cabin list in this stack: one screen back.
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightPaymentSelectViewController>() == choice; }));
}

TEST_F(FlightPayTest, ACardAfterThePartnersPagePaysThatOrderNotASecondOne) {
    openChoice();
    ASSERT_TRUE(tapText("携程支付"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightWapPayViewController>() != nullptr && loadingDone(); }));
    // Read while the order is fresh, so the card payment below can be matched against the order
    // the partner's page was opened for.
    std::string code = choice->order->orderCode.value_or("");
    // The member leaves the partner's page before it pays, and pays by card instead.
    nav->popViewController(false);
    driver().wait(0.5);
    ASSERT_TRUE(tapText("信用卡支付"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightCreditCardPayViewController>() != nullptr; }));
    auto card = top<KXFlightCreditCardPayViewController>();
    fillCard(*card);
    ASSERT_TRUE(tapId("flight-card.pay"));
    ASSERT_TRUE(untilSettled([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "订单成功：您可以在机票订单中查看。");
    // The placement count stays at one and the card data goes to the card payment path with the
    // first order's code. The sandbox's ledger then confirms that this very order became paid.
    EXPECT_EQ(requestCount(kPayOrder), 1u);
    EXPECT_EQ(sent(kCardPay, "orderCode"), code);
    EXPECT_EQ(decrypted(kCardPay, "creditCardNumber"), "6225880123456783");
    auto payable = server->ledger().findByCode(code);
    ASSERT_TRUE(payable);
    EXPECT_EQ(payable->status, sandbox::PayStatus::Paid);
}

TEST_F(FlightPayTest, TheCashierCallsAFlightOrderPaidOnlyInAPaidStatusAndNamesAFailedTicket) {
    // The sandbox's own orders of the member: issued, paid awaiting the ticket, unpaid, ticketing
    // failed, and an upgrade still awaiting its difference.
    const std::pair<const char*, std::string> cases[] = {
        {"JP10086101", "支付成功"},
        {"JP10086106", "支付成功"},
        {"JP10086100", KXPaymentViewController::kNotYetPaidMessage},
        {"JP10086108", "出票失败，请联系客服"},
        {"JP10086104", KXPaymentViewController::kNotYetPaidMessage},
    };
    show(PayRoot::create());
    auto cashier = KXPaymentViewController::create();
    cashier->setType(2);
    cashier->setOrderID("7710086100");
    cashier->setOrderCode("JP10086100");
    cashier->setAmountMoney(*Money::parse("3600.00"));
    nav->pushViewController(cashier, false);
    // Pushing the cashier starts work of its own. It has to finish before the loop, or its reply
    // could be taken for the first case's.
    ASSERT_TRUE(untilSettled([&] { return loadingDone() && !cashier->paymentInFlight(); }));
    for (const auto& [code, message] : cases) {
        // The order code set above stays the same for all cases; the origin code is what changes,
        // and the detail request must carry it.
        cashier->setOriginCode(code);
        cashier->getOrderDetailInfo();
        ASSERT_TRUE(untilSettled([&] { return alertShown() && loadingDone(); })) << code;
        EXPECT_EQ(alertMessage(), message) << code;
        // Unpaid orders follow paid ones in the table, so a flag left over from an earlier success
        // would be caught here.
        EXPECT_EQ(cashier->paySuccess, message == "支付成功") << code;
        EXPECT_EQ(sent(kPayDetail, "orderCode"), code);
        // Clears the alert without answering it, so the next wait needs a new alert and no button
        // action interferes with the cashier.
        ui::AlertView::removeAll();
    }
}

// Only a reply of status 200 (and, for a placement, the order placed) is a success; every other
// reply leaves the member on the filled form with a message, for a new order or a placed one.
TEST_F(FlightPayTest, TheCardFormSucceedsOnlyOnAPaidReplyAndKeepsTheFormOnAnyFault) {
    struct Case {
        const char* name;
        sandbox::Scripted reply;
        const char* alert;  // "" when the request layer answers itself
        bool placing;       // a new order; else the card pays the order the partner's page placed
    };
    // Unlike the choice screen, the card form shows the server's text on status 0. Without a text
    // the fallback depends on the request: the placement message for a new order, the payment
    // message for a placed one.
    const Case cases[] = {
        {"server error", sandbox::Scripted::http(500), "服务器请求异常", true},
        {"dropped", sandbox::Scripted::drop(), "网络请求出现异常", true},
        {"signed in elsewhere", sandbox::Scripted::reply("-1", "您的账号已在别处登录"), "", true},
        {"not a paid member", sandbox::Scripted::reply("918", "请先开通会员"), "", true},
        {"status 0", sandbox::Scripted::reply("0", "出票繁忙，请稍后再试"), "出票繁忙，请稍后再试", true},
        {"status 0 without a message", sandbox::Scripted::withJson({{"status", 0}}), "机票下单失败, 建议您重新选择航班",
         true},
        {"no order", sandbox::Scripted::withJson({{"status", 200}, {"data", fnd::Value::array()}}),
         "机票下单失败, 建议您重新选择航班", true},
        {"paying: server error", sandbox::Scripted::http(500), "服务器请求异常", false},
        {"paying: dropped", sandbox::Scripted::drop(), "网络请求出现异常", false},
        {"paying: signed in elsewhere", sandbox::Scripted::reply("-1", "您的账号已在别处登录"), "", false},
        {"paying: not a paid member", sandbox::Scripted::reply("918", "请先开通会员"), "", false},
        {"paying: status 0", sandbox::Scripted::reply("0", "银行处理中"), "银行处理中", false},
        {"paying: status 0 without a message", sandbox::Scripted::withJson({{"status", 0}}), "订单支付失败", false},
    };
    openChoice();
    ASSERT_TRUE(tapText("信用卡支付"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightCreditCardPayViewController>() != nullptr; }));
    auto card = top<KXFlightCreditCardPayViewController>();
    fillCard(*card);
    // A stand-alone order record with just a code is enough to switch the form from placing to
    // paying.
    auto placed = KXFlightOrder::create();
    placed->orderCode = "JP10086100";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without an order the form places one, with an order it pays that one. The scripted path
        // has to follow the same choice, or the reply would wait for a request that is not sent.
        card->order = c.placing ? nullptr : placed;
        server->script(c.placing ? kPayOrder : kCardPay, c.reply, 1);
        ASSERT_TRUE(tapId("flight-card.pay"));
        ASSERT_TRUE(untilSettled([&] { return !card->submitting && (!*c.alert || (alertShown() && loadingDone())); }));
        if (*c.alert) {
            EXPECT_EQ(alertMessage(), c.alert);
            driver().answerAlert("知道了");
        } else {
            EXPECT_FALSE(alertShown());
            EXPECT_TRUE(centralDismissed());
        }
        EXPECT_EQ(top<KXFlightCreditCardPayViewController>(), card);
        // The holder's name stands for the filled form: it must survive each fault, since the form
        // is filled once before the loop and reused.
        EXPECT_EQ(card->cardUserName.value_or(""), "张伟");
    }
}

// The partner issues adult tickets only: the form tells so and prices the child as an adult, and
// the order placed costs what the form showed.
TEST_F(FlightPayTest, APartnerCabinPricesAndBooksAChildAsTheAlertSays) {
    // Only the cabin is needed here, because the order form pushes the choice screen itself.
    findPartnerCabin();
    auto summary = KXFlightListSummary::create();
    summary->flightNo = flight->flightNo;
    summary->flightDate = "2026-01-02";
    auto form = KXFlightFillOrderViewController::create();
    form->flightSummary = summary;
    form->orgCabin = partnerCabin;
    form->flight = flight;
    show(form);
    // The form checks the stock when it opens; passengers are chosen after that check has ended.
    ASSERT_TRUE(untilSettled([&] { return !form->stockChecking && loadingDone(); }));
    auto person = [](const char* id, const char* name, const char* number, const char* birthday) {
        return KXPassengers::withDataInfo({{"contactId", id},
                                           {"realName", name},
                                           {"certificateCode", "01"},
                                           {"certificateName", "身份证"},
                                           {"certificateNumber", number},
                                           {"birthday", birthday}});
    };
    // On the flight's date the first passenger is 40 and the second 7, so the pair holds one adult
    // and one child, which triggers the alert.
    form->didSelectPassengers({person("7001", "张伟", "440304198503123214", "1985-03-12"),
                               person("7003", "张乐乐", "440304201807090030", "2018-07-09")});
    EXPECT_EQ(alertMessage(), "当前舱位由携程出票，暂不支持儿童/婴儿票，您可以更换锦葵坊航班");
    closeAlert();
    EXPECT_EQ(form->priceLab->text(), "2870.00");  // two adult fares of 1435.00 with their taxes
    ASSERT_TRUE(tapId("flight-order-submit"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightPaymentSelectViewController>() != nullptr; }));
    choice = top<KXFlightPaymentSelectViewController>();
    ASSERT_TRUE(tapText("携程支付"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightWapPayViewController>() != nullptr && loadingDone(); }));
    ASSERT_TRUE(choice->order);
    // The amount comes from the order the server placed, so it shows that the child was booked at
    // the adult fare and not merely displayed that way.
    EXPECT_EQ(choice->order->orderTotalAmount.text(), "2870.00");
}
