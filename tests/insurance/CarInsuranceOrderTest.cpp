/*
 * Drives the car insurance screens as a member would and checks what each one shows, what goes out
 * to the server and what comes of it. The fixture's helpers build on each other: the accepted
 * quote leads to the recipient form, the filled form to the confirmation, and from there a test
 * goes on to the SMS code, the payment and the insurer's page. Other tests leave that road out and
 * push a screen straight onto the navigation stack. The scripted server, its request counts and
 * the stack are shared by all steps of a test, so a reply is scripted before the tap that asks for
 * it, and where earlier requests could blur a count it is taken before the step and compared
 * after.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CarInsuranceTestEnv.h"
#include "HttpKit/Insurance/KXCICheckCodeRequest.h"
#include "HttpKit/Insurance/KXCIGetPaymentURLRequest.h"
#include "HttpKit/Insurance/KXCISendCheckRequest.h"
#include "insurance/KXCIAdditionInfoViewController.h"
#include "insurance/KXCIConfirmCodeViewController.h"
#include "insurance/KXCIConfirmPaymentViewController.h"
#include "insurance/KXCIConfirmViewController.h"
#include "insurance/KXCIOrderDetailViewController.h"
#include "insurance/KXCIOrderListViewController.h"
#include "insurance/KXCIPaymentViewController.h"
#include "insurance/KXCIQuoteDeclarationViewController.h"
#include "insurance/KXCIRecipiViewController.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "kit/widgets/KXGetCheckView.h"
#include "kit/widgets/KXKXMallOrderListFilterView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

// From the accepted quotation to the paid order: the recipient, the confirmation, the SMS code, the
// insurer's page and the order list.
class CarInsuranceOrderTest : public CarInsuranceTestEnv {
protected:
    // Each path serves both to script a reply and to look up or count requests, so a scripted
    // reply and the requests checked against it concern the same route.
    static constexpr const char* kAddOrderPath = "/order/addOrder.action";
    static constexpr const char* kSendCodePath = "/insurance/car/getInsuranceCheckCode.action";
    static constexpr const char* kCheckCodePath = "/insurance/car/validateInsuranceCheckCode.action";
    static constexpr const char* kPaymentUrlPath = "/insurance/car/getInsurancePaymentUrl.action";
    static constexpr const char* kOrderListPath = "/order/queryOrderList.action";

    // The quote's first quotation, accepted: the recipient form.
    std::shared_ptr<KXCIRecipiViewController> reachRecipient() {
        // The helper returns a value, and the ASSERT macros work only in functions returning void.
        // So failures are recorded with EXPECT, and a missing quote ends the helper with null,
        // which callers have to check.
        auto quote = openQuote();
        EXPECT_TRUE(quote);
        if (!quote) return nullptr;
        // Looks the form up afresh at each call, inside the navigation controller presented over
        // the main one. It gives null while nothing is presented or another screen is on top,
        // which lets it serve as a wait condition.
        auto addition = [&] {
            auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
            return presented ? std::dynamic_pointer_cast<KXCIAdditionInfoViewController>(presented->topViewController())
                             : nullptr;
        };
        EXPECT_TRUE(untilSettled([&] { return addition() != nullptr; }));
        auto form = addition();
        EXPECT_TRUE(tapText("使用性质"));
        // The picker gets half a second to come up before its button is tapped. No row is turned,
        // so Done takes the one the picker already stands on.
        driver().wait(0.5);
        EXPECT_TRUE(driver().tap(*form->pickerView->doneButton()));
        driver().wait(0.5);
        EXPECT_TRUE(tapId("ci.additionDone"));
        // Two waits in a row: first the presented form has to be gone, then the quotations have to
        // be there with the loading over. The next button belongs to the quote screen underneath,
        // so it is tapped only after both.
        EXPECT_TRUE(driver().waitUntil([&] { return !nav->presentedViewController(); }));
        EXPECT_TRUE(untilSettled([&] { return !quote->quoteList.empty() && loadingDone(); }));
        EXPECT_TRUE(tapId("ci.quoteNext"));
        EXPECT_TRUE(untilSettled([&] { return top<KXCIRecipiViewController>() != nullptr; }));
        return top<KXCIRecipiViewController>();
    }
    // 广东省深圳市福田区 from the recipient's region sheet.
    void pickRegion(const std::shared_ptr<KXCIRecipiViewController>& form) {
        // Counted before the tap, since the road here may already have asked for regions. The
        // sheet must send at least three more requests, matching the three levels 广东省, 深圳市 and
        // 福田区; Done tapped earlier could take a half-filled choice.
        size_t before = requestCount(kRegionPath);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller runs
        // on with the region unchosen and fails at a later step.
        ASSERT_TRUE(tapId("ci.recipientCity"));
        ASSERT_TRUE(until([&] { return requestCount(kRegionPath) >= before + 3 && loadingDone(); }));
        driver().wait(0.5);
        ASSERT_TRUE(driver().tap(*form->cityPicker->doneButton()));
        driver().wait(0.5);
    }
    // Expects the recipient form to be on top already. The region comes last because it opens a
    // sheet over the form and waits on replies, while the three texts are simply typed.
    void fillRecipient(const std::shared_ptr<KXCIRecipiViewController>& form) {
        fill("请输入收件人姓名", "李娜");
        fill("请输入收件人电话", "13912345678");
        fill("请输入详细地址", "深南大道6008号");
        pickRegion(form);
    }
    // Ends on the confirmation with the agreement still unticked, so a test that wants to submit
    // taps it first. Returns null when the recipient form was not reached or the confirmation did
    // not open; callers assert on the result before using it.
    std::shared_ptr<KXCIConfirmViewController> reachConfirm() {
        auto form = reachRecipient();
        if (!form) return nullptr;
        fillRecipient(form);
        EXPECT_TRUE(tapId("ci.recipientNext"));
        EXPECT_TRUE(untilSettled([&] { return top<KXCIConfirmViewController>() != nullptr; }));
        return top<KXCIConfirmViewController>();
    }
    // Moves the main run loop on by the given seconds. The resend countdown runs on it, so a test
    // can step through its two minutes to the second.
    void advance(double seconds) { fnd::RunLoop::main().advance(seconds); }
    std::string sendTitle(const KXCIConfirmCodeViewController& page) { return titleOf(*page.sendCheck); }
};

TEST_F(CarInsuranceOrderTest, TheRecipientChecksAskInTheirOrderAndTheInsuredAddressFollows) {
    // The form is pushed on its own, without a quote behind it, so it starts empty and each check
    // can be met in turn. Every alert is closed before the next tap.
    show(KXMallViewBaseController::create());
    auto form = KXCIRecipiViewController::create();
    nav->pushViewController(form, false);
    driver().wait(0.5);
    EXPECT_TRUE(shows("选择城市"));
    ASSERT_TRUE(tapId("ci.recipientNext"));
    EXPECT_EQ(alertMessage(), "请输入收件人姓名");
    closeAlert();
    // A name typed and the button tapped at once: the name is kept before the checks run.
    typeInto("请输入收件人姓名", "李娜");
    ASSERT_TRUE(tapId("ci.recipientNext"));
    EXPECT_EQ(form->deliverInfo->addressseeName, "李娜");
    EXPECT_EQ(alertMessage(), "请输入收件人电话");
    closeAlert();
    fill("请输入收件人电话", "13912345678");
    fill("请输入详细地址", "深南大道6008号");
    ASSERT_TRUE(tapId("ci.recipientNext"));
    EXPECT_EQ(alertMessage(), "请选择收件人地址");
    closeAlert();
    // At the start the insured's address follows the recipient's; this tap ends that. The region
    // is still unchosen, yet the alert now asks for the insured's address instead, which shows
    // that this check runs ahead of the one for the region.
    ASSERT_TRUE(tapId("ci.sameAddress"));
    driver().wait(0.3);
    ASSERT_TRUE(tapId("ci.recipientNext"));
    EXPECT_EQ(alertMessage(), "请输入被保人身份证地址详情");
    closeAlert();
    // The second tap makes the insured's address follow the recipient's again. Only the region is
    // then missing, and the insured's address is later found filled with 深南大道6008号 though nobody
    // typed it.
    ASSERT_TRUE(tapId("ci.sameAddress"));
    driver().wait(0.3);
    pickRegion(form);
    EXPECT_TRUE(shows("广东省深圳市福田区"));
    // The screen shows the names of the region, while the form keeps a code for the town.
    EXPECT_EQ(form->deliverInfo->addresseeTown, "440304");
    ASSERT_TRUE(tapId("ci.recipientNext"));
    ASSERT_TRUE(untilSettled([&] { return top<KXCIConfirmViewController>() != nullptr; }));
    // Three days on from 2026-01-01 08:00 in Shanghai.
    EXPECT_EQ(form->deliverInfo->deliveryDate, "2026-01-04");
    EXPECT_EQ(form->deliverInfo->insuredAddresseeDetails, "深南大道6008号");
}

TEST_F(CarInsuranceOrderTest, TheWholeRoadFromTheQuoteToThePaidOrder) {
    auto confirm = reachConfirm();
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(shows("投保确认"));
    EXPECT_TRUE(shows("配送信息"));
    EXPECT_TRUE(shows("深南大道6008号"));
    // Unfolded, the policy lists every commercial item, the first one included.
    ASSERT_TRUE(tapId("ci.orderInfo"));
    driver().wait(0.5);
    // Section 5 holds the policy. Row 3 is the fourth one, after the title, the total and the
    // start date, and so the first commercial item.
    confirm->tableView->scrollToRowAtIndexPath({5, 3}, ui::TableViewScrollPosition::Top, false);
    driver().wait(0.3);
    EXPECT_TRUE(shows("车辆损失险"));
    // The quote's reply holds the compulsory cover's yes/no flag among the commercial items...
    ASSERT_TRUE(std::any_of(confirm->commercialInsureInfos.begin(), confirm->commercialInsureInfos.end(),
                            [](const auto& item) { return item && item->hasName("forceFlag"); }));
    // ...but row by row the policy lists only coverages and premiums, each drawn whole.
    std::vector<std::string> rows;
    // Each row is scrolled to the top before its cell is asked for, because a table view hands out
    // cells only for rows on screen. Without the scroll the check for a null cell would stop the
    // test on the lower rows.
    for (int row = 0; row < confirm->tableView->numberOfRowsInSection(5); ++row) {
        confirm->tableView->scrollToRowAtIndexPath({5, row}, ui::TableViewScrollPosition::Top, false);
        driver().wait(0.1);
        EXPECT_FALSE(driver().findByTextContaining("是否投保交强险")) << row;
        auto cell = confirm->tableView->cellForRowAtIndexPath({5, row});
        ASSERT_TRUE(cell) << row;
        std::string shown;
        // Joins title and detail with one space and leaves out empty labels, so a row with a title
        // alone gives "保单信息" and one with both gives "车辆损失险 2068.80". An empty result from the
        // drawing check means the label's text was drawn whole.
        for (auto* label : {cell->textLabel().get(), cell->detailTextLabel().get()}) {
            if (!label || label->text().empty()) continue;
            EXPECT_EQ(driver().checkDrawnText(*label), "") << label->text();
            shown += (shown.empty() ? "" : " ") + label->text();
        }
        rows.push_back(shown);
    }
    // The amounts add up. The eight commercial items, 2068.80 + 1500.00 + 42.00 + 108.00 + 707.51
    // + 227.81 + 0.00 + 535.32, make 5189.44; 950.00 + 300.00 make 1250.00 for the compulsory
    // part; together they are the 6439.44 of the total. Changing one premium in the test data
    // means changing its sums here too.
    EXPECT_EQ(rows, (std::vector<std::string>{"保单信息", "总价: 6439.44", "商业险投保日期: 2026-01-02",
                                              "车辆损失险 2068.80", "第三者责任险 1500.00", "司机座位险 42.00",
                                              "乘客座位险(4座) 108.00", "全车盗抢险 707.51", "玻璃单独破碎险 227.81",
                                              "自燃损失险 0.00", "不计免赔险 535.32", "商业险标准保费 5189.44",
                                              "商业险保费 5189.44", "保费合计 6439.44", "交强险投保日期: 2026-01-02",
                                              "交强险 950.00", "车船税 300.00", "交强险合计 1250.00"}));
    // Down to the agreement and the submit button below the table.
    auto& table = *confirm->tableView;
    // The furthest offset is the content's height less the table's own: 900 of content in a table
    // of 500 gives 400. A table taller than its content would give a negative offset, which max
    // turns into 0.
    table.setContentOffsetAnimated({0, std::max(0.0, table.contentSize().height - table.bounds().height())}, false);
    driver().wait(0.3);

    ASSERT_TRUE(tapId("ci.confirmSubmit"));
    EXPECT_EQ(alertMessage(), "请阅读并同意投保声明");
    closeAlert();
    // No order may go out before the agreement is ticked. The count of exactly one after the
    // second tap then shows that the accepted submission was sent once.
    EXPECT_EQ(requestCount(kAddOrderPath), 0u);
    ASSERT_TRUE(tapId("ci.agree"));
    ASSERT_TRUE(tapId("ci.confirmSubmit"));
    ASSERT_TRUE(untilSettled([&] { return top<KXCIConfirmCodeViewController>() != nullptr; }));
    EXPECT_EQ(requestCount(kAddOrderPath), 1u);
    // The order goes out with the owner as holder and insured, and the price is the insurer's.
    auto sentOrder = server->lastRequest(kAddOrderPath)->data;
    EXPECT_EQ(sentOrder["expandedRequest"]["insuredInfo"]["name"], "张伟");
    EXPECT_EQ(sentOrder["expandedRequest"]["deliverInfo"]["addressseeName"], "李娜");

    auto code = top<KXCIConfirmCodeViewController>();
    driver().wait(0.5);
    EXPECT_EQ(sendTitle(*code), "获取验证码");
    ASSERT_TRUE(tapId("ci.sendCode"));
    // The code goes to 13800138000 and not to the recipient's 13912345678, so the two numbers have
    // to stay different for this step to mean anything.
    std::string sms = smsCode("13800138000");
    ASSERT_EQ(sms.size(), 6u);
    // The countdown starts at 120, so one second on the title reads 119, and the button stays
    // disabled until it ends.
    advance(1);
    EXPECT_EQ(sendTitle(*code), "119s后重发");
    EXPECT_FALSE(code->sendCheck->isEnabled());
    ASSERT_TRUE(tapId("ci.codeNext"));
    EXPECT_EQ(alertMessage(), "请输入验证码");
    closeAlert();
    // The code that was sent is not known beforehand, so the wrong one is chosen to differ from
    // it: 000000, or 111111 if the sent code happens to be 000000.
    fill("请输入验证码", "000000" == sms ? "111111" : "000000");
    ASSERT_TRUE(tapId("ci.codeNext"));
    ASSERT_TRUE(until([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "验证码错误");
    closeAlert();
    // Empties the field before the right code goes in, so that it cannot run together with the
    // wrong one.
    code->getCheckView->textField->setText("");
    fill("请输入验证码", sms);
    ASSERT_TRUE(tapId("ci.codeNext"));
    ASSERT_TRUE(untilSettled([&] { return top<KXCIConfirmPaymentViewController>() != nullptr; }));

    auto pay = top<KXCIConfirmPaymentViewController>();
    driver().wait(0.5);
    EXPECT_TRUE(shows("6439.44元"));
    EXPECT_TRUE(shows("518现金券"));
    // The product is the insurance's own name.
    EXPECT_TRUE(shows("车险·大众热门"));
    ASSERT_TRUE(tapId("ci.pay"));
    ASSERT_TRUE(untilSettled([&] { return top<KXCIPaymentViewController>() != nullptr; }));
    auto page = top<KXCIPaymentViewController>();
    ASSERT_TRUE(untilSettled([&] { return page->webView->html().find("确认支付") != std::string::npos; }));
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the address begins with the insurer's base and "/pay?token=". Any other address gives npos.
    EXPECT_EQ(page->webView->currentURL().rfind(setting("carInsurerPayBase") + "/pay?token=", 0), 0u);
    // Keeps the text from "token=" to the end, the name included, so that it can be put straight
    // after the question mark of the confirmation address. This shows that the same token is
    // carried on.
    std::string token = page->webView->currentURL().substr(page->webView->currentURL().find("token="));
    // An old native call is refused, the insurer's own confirmation is followed.
    page->webView->clickLink("objc:doFunc1");
    driver().wait(0.3);
    EXPECT_NE(page->webView->html().find("确认支付"), std::string::npos);
    ASSERT_TRUE(driver().tapLink("确认支付"));
    ASSERT_TRUE(untilSettled([&] { return page->webView->html().find("支付成功") != std::string::npos; }));
    EXPECT_EQ(page->webView->currentURL(), setting("carInsurerPayBase") + "/pay/confirm?" + token);
    // Paid on the road from the quote, Done clears the stack down to its root. Started from the
    // order list, it goes back to the list instead.
    ASSERT_TRUE(tapId("ci.paymentDone"));
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1; }));

    // The paid order is under "已付款" with its plate and amount, and no pay button.
    auto list = KXCIOrderListViewController::create();
    nav->pushViewController(list, false);
    // The list opens on the unpaid orders. This member's only order has just been paid, so the
    // text for an empty list has to appear before the filter is changed.
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading && loadingDone(); }));
    EXPECT_TRUE(shows("暂无该类订单数据"));
    // The filter's index is set and filterOrder called directly, in place of a tap on the filter
    // bar. The index and the argument have to agree, and index 1 goes out as order status 30.
    list->filterView->currentIndex = 1;
    list->filterOrder(1);
    ASSERT_TRUE(untilSettled([&] { return list->orderList.size() == 1 && loadingDone(); }));
    EXPECT_EQ(sentData(kOrderListPath)["orderStatus"], 30);
    EXPECT_TRUE(shows("粤B12345"));
    EXPECT_TRUE(shows("6439.44"));
    // Passes when the button is not there at all and also when it is there but hidden, as either
    // way the member is offered no payment for a paid order.
    EXPECT_FALSE(driver().findByTestId("ci.payOrder." + list->orderList[0]->orderCode.value_or("")) &&
                 !driver().findByTestId("ci.payOrder." + list->orderList[0]->orderCode.value_or(""))->isHidden());
    ASSERT_TRUE(tapId("ci.order.0"));
    ASSERT_TRUE(untilSettled([&] { return top<KXCIOrderDetailViewController>() != nullptr; }));
    EXPECT_TRUE(shows("被保人信息"));
    EXPECT_TRUE(shows("张伟"));
}

// What the member typed at its longest, and the longest model, read whole on the confirmation and
// on the order's detail, on both screens: a value longer than its row goes on over more lines.
TEST_F(CarInsuranceOrderTest, LongNamesAddressesAndModelsReadWholeOnTheConfirmationAndTheDetail) {
    const std::string name = "欧阳陈静雯丽莎白安娜玛格丽特娜·阿依古丽";
    const std::string email = "ouyang.chenjingwen.lisa@shenzhen-example.com";
    const std::string address = "深南大道6008号报业大厦东座38层3801室（近彩田路与深南大道交汇处）";
    const std::string model = "奥迪A4L 45 TFSI quattro 个性运动型 2014款";
    // Scrolls the table from its top to its foot half a screen at a time, reading every text; the
    // height of the view each long text is shown in, the tallest where it is met more than once.
    auto readsWhole = [&](ui::TableView& table, const std::vector<std::string>& longTexts) {
        // Looking up a text that is not in the map yet gives a height of 0. A long text that was
        // never met on the way down therefore fails the final check for more than 30, just like
        // one squeezed into a single line.
        std::map<std::string, double> heights;
        for (double y = 0;; y += table.bounds().height() / 2) {
            // Worked out again at every stop, as the content's height may change while rows are
            // laid out. With a table of 400 and an end at 500 the stops are 0, 200, 400 and 500:
            // the step to 600 is held at the end, read there, and then leaves the loop.
            const double end = std::max(0.0, table.contentSize().height - table.bounds().height());
            table.setContentOffset({0, std::min(y, end)});
            driver().wait(0.5);
            EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{}) << "at " << std::min(y, end);
            for (const auto& text : longTexts)
                if (auto shown = driver().findByText(text))
                    heights[text] = std::max(heights[text], shown->frame().height());
            if (y >= end) break;
        }
        for (const auto& text : longTexts) EXPECT_GT(heights[text], 30) << text << " takes more than one line";
    };
    for (const gfx::Size& screen : kScreens) {
        SCOPED_TRACE(screen.width);
        reopenOn(screen);
        signIn("100861");
        // The screen is filled by hand, not by the road through the quote, so that each field can
        // hold its longest value. The same name stands for owner and recipient and the same
        // address for delivery and insured, so one search may meet a text several times.
        auto confirm = KXCIConfirmViewController::create();
        confirm->ownerInfo = KXCIOwnerInfo::create();
        confirm->ownerInfo->ownerName = name;
        confirm->ownerInfo->email = email;
        confirm->ownerInfo->ownerIdNo = "11010519491231002X";
        confirm->ownerInfo->ownerMobilephone = "13800138000";
        confirm->ownerInfo->plateNumber = "粤C12345";
        confirm->carInfo = KXCICarInfo::create();
        confirm->carInfo->vehicleModelName = model;
        confirm->carInfo->vehicleFrameNo = "LSVAU033512345678";
        confirm->carInfo->engineNo = "CSS123456";
        confirm->deliverInfo = KXCIDeliverInfo::create();
        confirm->deliverInfo->addressseeName = name;
        confirm->deliverInfo->addressseeMobilephone = "13912345678";
        confirm->deliverInfo->addresseeDetails = address;
        confirm->deliverInfo->insuredAddresseeDetails = address;
        show(confirm);
        ASSERT_TRUE(tapId("ci.orderInfo"));
        driver().wait(0.5);
        // The applicant's own rows too: the owner's values are their hints.
        ASSERT_TRUE(tapId("ci.applicantSame"));
        driver().wait(0.5);
        readsWhole(*confirm->tableView, {name, email, address, model});

        // The detail gets its order set before it is pushed. Only the name and the model are
        // looked for there, since this order is given no e-mail and no address.
        auto order = std::make_shared<KXCIOrderDetail>();
        order->insuredInfo = KXCIPersonInfo::create();
        order->insuredInfo->name = name;
        order->insuredInfo->mobilephone = "13800138000";
        order->insuredInfo->idCardNo = "11010519491231002X";
        order->carInfo = KXCICarInfo::create();
        order->carInfo->licenseNo = "粤C12345";
        order->carInfo->firstRegisterDate = "2021-05-16";
        order->carInfo->engineNo = "CSS123456";
        order->carInfo->vehicleModelName = model;
        auto detail = KXCIOrderDetailViewController::create();
        detail->order = order;
        nav->pushViewController(detail, false);
        driver().wait(0.5);
        readsWhole(*detail->tableView, {name, model});
    }
}

TEST_F(CarInsuranceOrderTest, FiveWrongCodesVoidTheCodeUntilANewOneIsSent) {
    auto confirm = reachConfirm();
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(tapId("ci.agree"));
    ASSERT_TRUE(tapId("ci.confirmSubmit"));
    ASSERT_TRUE(untilSettled([&] { return top<KXCIConfirmCodeViewController>() != nullptr; }));
    auto code = top<KXCIConfirmCodeViewController>();
    driver().wait(0.5);
    ASSERT_TRUE(tapId("ci.sendCode"));
    const std::string sms = smsCode("13800138000");
    ASSERT_EQ(sms.size(), 6u);
    const std::string wrong = sms == "000000" ? "111111" : "000000";
    // Types one code and hands back what the alert says, closing it so that the next try starts
    // clear. It fits only codes that are refused: an accepted one opens the payment without an
    // alert, so the last code of this test is entered step by step.
    auto tryCode = [&](const std::string& typed) {
        code->getCheckView->textField->setText("");
        fill("请输入验证码", typed);
        EXPECT_TRUE(tapId("ci.codeNext"));
        EXPECT_TRUE(until([&] { return alertShown() && loadingDone(); }));
        std::string said = alertMessage();
        closeAlert();
        return said;
    };
    // All five tries, the fifth included, get the plain message for a wrong code. Only the sixth
    // is told that the tries are used up, although its code is the right one.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tryCode(wrong), "验证码错误") << i;
    // The right code no longer opens the payment once the wrong ones are used up.
    EXPECT_EQ(tryCode(sms), "验证码错误次数过多，请重新获取");
    EXPECT_EQ(top<KXCIConfirmCodeViewController>(), code);

    // A new code, once the countdown ends, counts afresh.
    advance(121);
    ASSERT_TRUE(until([&] { return code->sendCheck->isEnabled(); }));
    ASSERT_TRUE(tapId("ci.sendCode"));
    const std::string fresh = smsCode("13800138000", 2);
    code->getCheckView->textField->setText("");
    fill("请输入验证码", fresh);
    ASSERT_TRUE(tapId("ci.codeNext"));
    ASSERT_TRUE(untilSettled([&] { return top<KXCIConfirmPaymentViewController>() != nullptr; }));
}

TEST_F(CarInsuranceOrderTest, AForgedTotalIsNotChargedAndAnotherMembersSessionFindsNoOrder) {
    auto confirm = reachConfirm();
    ASSERT_TRUE(confirm);
    // The app says 0.01; the insurer charges its own quotation.
    confirm->totalAmount = Money::leading("0.01");
    ASSERT_TRUE(tapId("ci.agree"));
    ASSERT_TRUE(tapId("ci.confirmSubmit"));
    ASSERT_TRUE(untilSettled([&] { return top<KXCIConfirmCodeViewController>() != nullptr; }));
    // Makes sure the altered amount really went out. Had the app sent the true total, the 6439.44
    // at the end would prove nothing about whose price is charged.
    EXPECT_EQ(server->lastRequest(kAddOrderPath)->data["orderTotalAmount"].dump(), "0.01");
    const std::string session = top<KXCIConfirmCodeViewController>()->sessionid;
    ASSERT_FALSE(session.empty());

    // Another member naming that session reaches no order on any order route.
    signIn("100861");
    auto send = KXCISendCheckRequest::create();
    send->sessionId = session;
    auto check = KXCICheckCodeRequest::create();
    check->sessionid = session;
    check->checkcode = "123456";
    auto pay = KXCIGetPaymentURLRequest::create();
    pay->sessionid = session;
    // The three requests are the ones that send the code, check it and ask for the payment
    // address. Through their common base they run in one loop, and each must get the same answer,
    // as if the order did not exist. The message is carried in the error's domain.
    for (const std::shared_ptr<RWBaseRequest>& r :
         std::initializer_list<std::shared_ptr<RWBaseRequest>>{send, check, pay}) {
        auto out = sendAndWait(r);
        ASSERT_TRUE(out->error);
        EXPECT_EQ(out->error->domain, "订单不存在");
    }
    // The owner has not asked for a code yet, so a count above zero would mean that the other
    // member's request had sent one to the owner's phone.
    EXPECT_EQ(smsCount("13800138000"), 0u);

    // Its owner pays what was quoted.
    signIn(kMember);
    auto code = top<KXCIConfirmCodeViewController>();
    ASSERT_TRUE(tapId("ci.sendCode"));
    fill("请输入验证码", smsCode("13800138000"));
    ASSERT_TRUE(tapId("ci.codeNext"));
    ASSERT_TRUE(untilSettled([&] { return top<KXCIConfirmPaymentViewController>() != nullptr; }));
    driver().wait(0.5);
    EXPECT_TRUE(shows("6439.44元"));
}

// Each fault of the order submission, the code check and the payment address: told once (or left to the app's own
// prompt for -1 and 918), nothing left busy, nothing opened, and the same screen goes on after.
TEST_F(CarInsuranceOrderTest, SubmissionCodeCheckAndPaymentAddressFaultsAreToldAndTheScreenGoesOn) {
    // The script is a function of the path because the time-out has to be told which route to hold
    // up; the other four ignore it. An empty message marks the two statuses that the app's own
    // prompt answers instead of an alert.
    struct Fault {
        const char* name;
        std::function<sandbox::Scripted(const std::string&)> script;
        const char* said;  // the alert's message; "" for none
    };
    const Fault faults[] = {
        {"500", [](const std::string&) { return sandbox::Scripted::http(500); }, "服务器请求异常"},
        {"time-out", [this](const std::string& path) { return timedOut(path); }, "网络请求出现异常"},
        {"not JSON", [](const std::string&) { return sandbox::Scripted::raw("<html>"); }, "服务器请求异常"},
        {"-1", [](const std::string&) { return sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"); }, ""},
        {"918", [](const std::string&) { return sandbox::Scripted::reply("918", "请升级"); }, ""},
    };
    auto confirm = reachConfirm();
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(tapId("ci.agree"));
    // Checks what one fault leaves behind, the same way for all three routes. The count has to be
    // taken before the tap; taken later it could already include the request, and the wait for a
    // higher one would never end well.
    auto outcome = [&](const Fault& f, const char* path, size_t before) {
        if (!f.said[0]) {
            // The request layer hands over to the app's prompt, which takes the indicator down.
            ASSERT_TRUE(until([&] { return !seam->calls.empty(); }));
            EXPECT_NE(std::find(seam->calls.begin(), seam->calls.end(), "dismiss"), seam->calls.end());
            // Cleared so that the next status of this kind is seen by its own calls and not by
            // those left from this round.
            seam->calls.clear();
            KXLoadHubView::reset();
        }
        ASSERT_TRUE(untilSettled([&] { return loadingDone(); }));
        endTimeOuts();
        // The timed-out exchange's late answer runs its route (a late submission adds an order to
        // the session): it must be over before the next step, whose reply must not meet it.
        ASSERT_TRUE(until([&] { return requestCount(path) > before && server->lateAnswersPending() == 0; }));
        driver().wait(2.5);  // a late reply of the timed-out exchange must change nothing
        // With no alert up the message is empty, so one comparison covers both the faults that
        // must be told and those that must stay silent.
        const std::string message = alertShown() ? alertMessage() : "";
        EXPECT_EQ(message, f.said);
        // Takes down whatever alert is left, so that the next round cannot mistake it for its own.
        ui::AlertView::removeAll();
        EXPECT_FALSE(KXLoadHubView::isShowing());
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(std::string("submission ") + f.name);
        server->script(kAddOrderPath, f.script(kAddOrderPath), 1);
        const size_t before = requestCount(kAddOrderPath);
        ASSERT_TRUE(tapId("ci.confirmSubmit"));
        outcome(f, kAddOrderPath, before);
        // Compares the screen object itself, not just its type: a second confirmation opened over
        // the first would fail here. The submit button has to be usable again too, or the next
        // round could not send anything.
        EXPECT_EQ(top<KXCIConfirmViewController>(), confirm);
        EXPECT_TRUE(confirm->submitBtn->isEnabled());
    }
    // No fault is scripted for this tap. The same screen, with the agreement ticked once before
    // the first round, now submits as usual.
    ASSERT_TRUE(tapId("ci.confirmSubmit"));
    ASSERT_TRUE(untilSettled([&] { return top<KXCIConfirmCodeViewController>() != nullptr; }));
    auto code = top<KXCIConfirmCodeViewController>();
    driver().wait(0.5);
    ASSERT_TRUE(tapId("ci.sendCode"));
    const std::string sms = smsCode("13800138000");
    // The code entered in each round is the right one, so what the alert tells is the fault and
    // not a wrong code. These rounds are five, as many as the wrong tries that void a code, and
    // the code must still open the payment afterwards: a fault does not count as a wrong try.
    for (const Fault& f : faults) {
        SCOPED_TRACE(std::string("code check ") + f.name);
        code->getCheckView->textField->setText("");
        fill("请输入验证码", sms);
        server->script(kCheckCodePath, f.script(kCheckCodePath), 1);
        const size_t before = requestCount(kCheckCodePath);
        ASSERT_TRUE(tapId("ci.codeNext"));
        outcome(f, kCheckCodePath, before);
        EXPECT_EQ(top<KXCIConfirmCodeViewController>(), code);
    }
    // The code typed is still good: the payment confirmation opens.
    code->getCheckView->textField->setText("");
    fill("请输入验证码", sms);
    ASSERT_TRUE(tapId("ci.codeNext"));
    ASSERT_TRUE(untilSettled([&] { return top<KXCIConfirmPaymentViewController>() != nullptr; }));
    auto payment = top<KXCIConfirmPaymentViewController>();
    driver().wait(0.5);
    // The same five faults for the payment address. The insurer's page must not open in any of
    // them, and the plain tap after the loop shows that the screen can still pay.
    for (const Fault& f : faults) {
        SCOPED_TRACE(std::string("payment address ") + f.name);
        server->script(kPaymentUrlPath, f.script(kPaymentUrlPath), 1);
        const size_t before = requestCount(kPaymentUrlPath);
        ASSERT_TRUE(tapId("ci.pay"));
        outcome(f, kPaymentUrlPath, before);
        EXPECT_EQ(top<KXCIConfirmPaymentViewController>(), payment);
    }
    ASSERT_TRUE(tapId("ci.pay"));
    ASSERT_TRUE(untilSettled([&] { return top<KXCIPaymentViewController>() != nullptr; }));
}

TEST_F(CarInsuranceOrderTest, AnOrderReplyWithoutAnOrderSaysSoAndNoCodeOrderGoesStraightToPayment) {
    auto confirm = reachConfirm();
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(tapId("ci.agree"));
    // A reply that reports success but lists no order. The screen must not go on without one: it
    // shows its own message and frees the submit button, which the next two steps rely on.
    server->script(kAddOrderPath,
                   sandbox::Scripted::withJson({{"status", "200"}, {"data", {{"orderList", sandbox::Json::array()}}}}));
    ASSERT_TRUE(tapId("ci.confirmSubmit"));
    ASSERT_TRUE(until([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), KXCIConfirmViewController::kNoOrderMessage);
    closeAlert();
    EXPECT_EQ(top<KXCIConfirmViewController>(), confirm);
    EXPECT_TRUE(confirm->submitBtn->isEnabled());

    // For a refusal of this kind the alert shows the server's own words, so the text scripted here
    // is the text expected below.
    server->script(kAddOrderPath, sandbox::Scripted::reply("300", "报价已失效，请重新填写车辆信息"));
    ASSERT_TRUE(tapId("ci.confirmSubmit"));
    ASSERT_TRUE(until([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "报价已失效，请重新填写车辆信息");
    closeAlert();

    // With isNeedCheckCode at "0" the code screen is left out and the payment opens directly. Its
    // texts come from this reply: the amount "88.5" is shown with two decimals as 88.50元, and the
    // points as 300现金券.
    server->script(kAddOrderPath, sandbox::Scripted::withJson({{"status", "200"},
                                                               {"data",
                                                                {{"orderList",
                                                                  {{{"orderCode", "CX9"},
                                                                    {"isNeedCheckCode", "0"},
                                                                    {"orderTotalAmount", "88.5"},
                                                                    {"points", "300"}}}}}}}));
    ASSERT_TRUE(tapId("ci.confirmSubmit"));
    ASSERT_TRUE(untilSettled([&] { return top<KXCIConfirmPaymentViewController>() != nullptr; }));
    EXPECT_TRUE(shows("88.50元"));
    EXPECT_TRUE(shows("300现金券"));
}

TEST_F(CarInsuranceOrderTest, TheCodeCountdownRunsItsTwoMinutesAndStatusZeroCountsAsSent) {
    show(KXMallViewBaseController::create());
    auto page = KXCIConfirmCodeViewController::create();
    // A session that belongs to no order, so the first request is refused by the server itself and
    // needs no script.
    page->sessionid = "CI-none";
    nav->pushViewController(page, false);
    driver().wait(0.5);
    // A refusal is told and starts nothing; a dropped connection is a toast.
    ASSERT_TRUE(tapId("ci.sendCode"));
    ASSERT_TRUE(until([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "订单不存在");
    closeAlert();
    EXPECT_TRUE(page->sendCheck->isEnabled());
    server->script(kSendCodePath, sandbox::Scripted::drop());
    ASSERT_TRUE(tapId("ci.sendCode"));
    ASSERT_TRUE(until([&] { return !toastText().empty() && loadingDone(); }));
    EXPECT_EQ(toastText(), "网络出现问题,请稍后再试");
    EXPECT_TRUE(page->sendCheck->isEnabled());

    // The request layer counts status 0 as a reply that went through: the countdown starts.
    server->script(kSendCodePath, sandbox::Scripted::withJson({{"status", "0"}, {"rspDesc", "已发送"}}));
    ASSERT_TRUE(tapId("ci.sendCode"));
    // The disabled button is the sign that the countdown has begun. The wait also lets the loading
    // end, so that the missing alert is checked after the reply and not before it.
    ASSERT_TRUE(until([&] { return !page->sendCheck->isEnabled() && loadingDone(); }));
    EXPECT_FALSE(alertShown());
    size_t asked = requestCount(kSendCodePath);
    // A tap during the countdown may either find no usable button or land without effect. Both
    // pass; only a tap that sends another request fails.
    EXPECT_FALSE(tapId("ci.sendCode") && requestCount(kSendCodePath) > asked);
    // 119 of the 120 seconds leave 1 on the title. The next second ends the countdown and brings
    // back the first title and a usable button.
    advance(119);
    EXPECT_EQ(sendTitle(*page), "1s后重发");
    advance(1);
    EXPECT_EQ(sendTitle(*page), "获取验证码");
    EXPECT_TRUE(page->sendCheck->isEnabled());

    // Leaving the page during a countdown stops its timer with it.
    server->script(kSendCodePath, sandbox::Scripted::withJson({{"status", "200"}}));
    ASSERT_TRUE(tapId("ci.sendCode"));
    ASSERT_TRUE(until([&] { return !page->sendCheck->isEnabled() && loadingDone(); }));
    // The weak pointer does not keep the page alive. With the test's own pointer reset and the
    // page popped, it expires only if nothing else still holds the page, so a timer that kept its
    // owner would be caught here.
    std::weak_ptr<KXCIConfirmCodeViewController> gone = page;
    page.reset();
    nav->popViewController(false);
    driver().wait(0.5);
    EXPECT_TRUE(gone.expired());
}

TEST_F(CarInsuranceOrderTest, TheOrderListPagesByTwentyAndAFilterChangeDropsTheEarlierPage) {
    signIn("100861");
    show(KXMallViewBaseController::create());
    auto list = KXCIOrderListViewController::create();
    nav->pushViewController(list, false);
    ASSERT_TRUE(untilSettled([&] { return list->orderList.size() == 20 && loadingDone(); }));
    EXPECT_EQ(sentData(kOrderListPath)["orderStatus"], 10);
    EXPECT_EQ(sentData(kOrderListPath)["pageNo"], 1);
    EXPECT_TRUE(shows("付款"));
    // Dragged to the end: 25 unpaid orders, then an empty page ends the paging.
    EXPECT_EQ(scrollToEnd(
                  *list->tableView, kOrderListPath, [&] { return !list->isLoading && loadingDone(); },
                  [&] { return !list->hasMore; }),
              2u);
    // Page 1 brought 20 orders, page 2 the other 5 and page 3 none. The short second page does not
    // end the paging, only the empty one does, which makes two further requests and 3 the last
    // page asked for.
    EXPECT_EQ(sentData(kOrderListPath)["pageNo"], 3);
    EXPECT_EQ(list->orderList.size(), 25u);
    EXPECT_EQ(list->footer->loadText->text(), "加载完成");

    // A late page of the unpaid list never lands in the paid one.
    list->filterView->currentIndex = 0;
    // The delay is meant for the unpaid request that follows at once. The paid filter is chosen
    // while that reply is still under way, so the older reply comes in after the newer request has
    // gone out.
    server->script(kOrderListPath, sandbox::Scripted::delayed(std::chrono::milliseconds(800)));
    list->filterOrder(0);
    list->filterOrder(1);
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading && list->orderList.size() == 20 && loadingDone(); }));
    // Waits well past the 800 milliseconds of the delay, so that the late reply has had its
    // chance. The size and the status of every order then show that it neither added to the paid
    // list nor replaced it.
    driver().wait(1.5);
    EXPECT_EQ(list->orderList.size(), 20u);
    for (const auto& order : list->orderList) EXPECT_EQ(order->orderStatus, "30");
    EXPECT_EQ(sentData(kOrderListPath)["orderStatus"], 30);

    // A card's pay button opens the payment of that order, marked as started from the list.
    list->filterOrder(0);
    ASSERT_TRUE(untilSettled([&] { return list->orderList.size() == 20 && loadingDone(); }));
    // Back to the top, as a tap on the status bar takes the member.
    driver().tapAt({160, 10});
    driver().wait(1);
    std::string code = list->orderList[0]->orderCode.value_or("");
    ASSERT_TRUE(tapId("ci.payOrder." + code));
    ASSERT_TRUE(untilSettled([&] { return top<KXCIConfirmPaymentViewController>() != nullptr; }));
    auto pay = top<KXCIConfirmPaymentViewController>();
    EXPECT_EQ(pay->pageFrom, 1);
    EXPECT_EQ(pay->sessionid, list->orderList[0]->sessionId.value_or("?"));
}

// Paid from the list: "完成" on the insurer's page goes back to the list, which asks for its first
// page again and no longer offers the paid order.
TEST_F(CarInsuranceOrderTest, DoneAfterPayingFromTheListReturnsToTheListReloaded) {
    signIn("100861");
    show(KXMallViewBaseController::create());
    auto list = KXCIOrderListViewController::create();
    nav->pushViewController(list, false);
    ASSERT_TRUE(untilSettled([&] { return list->orderList.size() == 20 && loadingDone(); }));
    const std::string code = list->orderList[0]->orderCode.value_or("");
    ASSERT_TRUE(tapId("ci.payOrder." + code));
    ASSERT_TRUE(untilSettled([&] { return top<KXCIConfirmPaymentViewController>() != nullptr; }));
    ASSERT_TRUE(tapId("ci.pay"));
    ASSERT_TRUE(untilSettled([&] { return top<KXCIPaymentViewController>() != nullptr; }));
    auto page = top<KXCIPaymentViewController>();
    ASSERT_TRUE(untilSettled([&] { return page->webView->html().find("确认支付") != std::string::npos; }));
    ASSERT_TRUE(driver().tapLink("确认支付"));
    ASSERT_TRUE(untilSettled([&] { return page->webView->html().find("支付成功") != std::string::npos; }));
    // The list is complete before Done is tapped, so its state alone would satisfy the wait at
    // once. Only a request beyond this count shows that it was really loaded again.
    const size_t asked = requestCount(kOrderListPath);
    ASSERT_TRUE(tapId("ci.paymentDone"));
    ASSERT_TRUE(untilSettled([&] {
        return nav->topViewController() == list && requestCount(kOrderListPath) > asked && !list->isLoading &&
               loadingDone();
    }));
    EXPECT_EQ(sentData(kOrderListPath)["pageNo"], 1);
    EXPECT_EQ(sentData(kOrderListPath)["orderStatus"], 10);
    // This member starts with 25 unpaid orders. With one paid 24 are left, still enough to fill
    // the first page of 20.
    EXPECT_EQ(list->orderList.size(), 20u);
    for (const auto& order : list->orderList) EXPECT_NE(order->orderCode.value_or(""), code);
    EXPECT_FALSE(driver().findByTestId("ci.payOrder." + code));
    EXPECT_TRUE(shows("付款"));
}

// At the insurer's window the member pays with its own "确认支付": the policy is paid and its
// coupons credited once, whatever asks again. Leaving the window before paying leaves the order
// unpaid and listed so, payable later.
TEST_F(CarInsuranceOrderTest, PaidAtTheInsurersWindowOnceAndLeftUnpaidWhenTheMemberLeavesFirst) {
    signIn("100861");
    show(KXMallViewBaseController::create());
    // Pushes a new list each time and waits for its first page, so the orders it holds come from
    // the server and not from an earlier list. Failures are recorded with EXPECT because the
    // lambda returns the list.
    auto openList = [&] {
        auto list = KXCIOrderListViewController::create();
        nav->pushViewController(list, false);
        EXPECT_TRUE(untilSettled([&] { return list->orderList.size() == 20 && loadingDone(); }));
        return list;
    };
    auto list = openList();
    const std::string code = list->orderList[0]->orderCode.value_or("");
    EXPECT_TRUE(shows("沪C2E390"));
    // Goes from the order's pay button to the insurer's loaded page, and needs the list on top
    // with that button in view. It runs twice for the same order, so the amount and the coupons it
    // checks must be unchanged after the first visit was given up.
    auto openWindow = [&] {
        EXPECT_TRUE(tapId("ci.payOrder." + code));
        EXPECT_TRUE(untilSettled([&] { return top<KXCIConfirmPaymentViewController>() != nullptr; }));
        EXPECT_TRUE(shows("5753.97元"));
        EXPECT_TRUE(shows("407现金券"));
        EXPECT_TRUE(tapId("ci.pay"));
        EXPECT_TRUE(untilSettled([&] { return top<KXCIPaymentViewController>() != nullptr; }));
        auto page = top<KXCIPaymentViewController>();
        EXPECT_TRUE(untilSettled([&] { return page->webView->html().find("确认支付") != std::string::npos; }));
        return page;
    };
    // Later checks compare with this balance, so they hold whatever the member owned before.
    const std::int64_t coupons = server->ledger().coupons("100861");

    // Left at the window with the back button: nothing is paid and the order is still offered.
    openWindow();
    // Goes back one screen at a time until the list is on top. Each pass waits for the top screen
    // to change, as otherwise the next tap could fall on the screen that is still leaving.
    while (nav->topViewController() != list) {
        auto screen = nav->topViewController();
        ASSERT_TRUE(tapId("back"));
        ASSERT_TRUE(untilSettled([&] { return nav->topViewController() != screen; }));
    }
    EXPECT_FALSE(hubShowing());
    // The old list is taken off and a new one opened, so that the unpaid status is read from a
    // fresh reply and not from what the first list remembered.
    nav->popViewController(false);
    list = openList();
    EXPECT_EQ(list->orderList[0]->orderCode.value_or(""), code);
    EXPECT_EQ(list->orderList[0]->orderStatus, "10");
    EXPECT_TRUE(shows("沪C2E390"));
    EXPECT_TRUE(driver().findByTestId("ci.payOrder." + code));
    EXPECT_EQ(server->ledger().coupons("100861"), coupons);

    // Paid at the window: the member taps the insurer's own button.
    auto page = openWindow();
    ASSERT_TRUE(driver().tapLink("确认支付"));
    ASSERT_TRUE(untilSettled([&] { return page->webView->html().find("支付成功") != std::string::npos; }));
    EXPECT_FALSE(hubShowing());
    // The credit is the 407 promised on the payment screen, and it is there as soon as the
    // insurer's page reports success, before Done is tapped.
    EXPECT_EQ(server->ledger().coupons("100861"), coupons + 407);
    // The confirmation asked again (the page loaded again) pays and credits nothing more.
    page->webView->reload();
    ASSERT_TRUE(untilSettled([&] { return !page->webView->isLoading() && loadingDone(); }));
    // The page loaded again no longer reports a successful payment, and the balance stays at the
    // start plus 407, not plus 814.
    EXPECT_EQ(page->webView->html().find("支付成功"), std::string::npos);
    EXPECT_EQ(server->ledger().coupons("100861"), coupons + 407);

    // "完成": back to the list, which no longer offers it; it is listed paid.
    ASSERT_TRUE(tapId("ci.paymentDone"));
    ASSERT_TRUE(untilSettled([&] { return nav->topViewController() == list && !list->isLoading && loadingDone(); }));
    for (const auto& order : list->orderList) EXPECT_NE(order->orderCode.value_or(""), code);
    EXPECT_FALSE(driver().findByTestId("ci.payOrder." + code));
    list->filterView->currentIndex = 1;
    list->filterOrder(1);
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading && !list->orderList.empty() && loadingDone(); }));
    // The order just paid comes first under the paid filter, so its card is on screen without
    // scrolling when the plate and the amount are looked for.
    EXPECT_EQ(list->orderList[0]->orderCode.value_or(""), code);
    EXPECT_EQ(list->orderList[0]->orderStatus, "30");
    EXPECT_TRUE(shows("沪C2E390"));
    EXPECT_TRUE(shows("5753.97"));
}

TEST_F(CarInsuranceOrderTest, AFailedFirstPageTellsWhyAndANetworkFailureReloadsOnATouch) {
    show(KXMallViewBaseController::create());
    // Scripted before the list is created and pushed, because the list asks for its first page on
    // its own when it opens.
    server->script(kOrderListPath, sandbox::Scripted::drop());
    auto list = KXCIOrderListViewController::create();
    nav->pushViewController(list, false);
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading && loadingDone(); }));
    EXPECT_TRUE(shows("由于网络原因加载失败，请点击重新加载"));
    EXPECT_TRUE(list->nullView->needTouch());
    // Set before the touch, since the touch is what sends the next request. The changed text then
    // proves that it really loaded again.
    server->script(kOrderListPath, sandbox::Scripted::reply("300", "订单服务维护中"));
    ASSERT_TRUE(driver().tap(*list->nullView));
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading && loadingDone(); }));
    EXPECT_TRUE(shows("订单服务维护中"));
    // A refusal from the server shows the server's reason and takes no touch, unlike the network
    // failure before it. The same view serves both, so its earlier touchable state has to be
    // undone.
    EXPECT_FALSE(list->nullView->needTouch());
}
