/*
 * Drives the flower order screens with taps, typed text and direct calls on the controllers, and
 * compares what they show with what reached a scripted service and what the payment ledger holds.
 * Three fixtures build on FlowerTestEnv: one for the order form, one for its message and sender
 * pages, one for the receiver page with its area sheet. Most order tests take the same path: sign
 * in, show a form for flower F1001, give it a receiver, submit, answer the alert with "去支付" and
 * land on the cashier. The screens load asynchronously, so such steps are followed by a wait
 * unless the test looks at the loading state itself. A scripted reply covers a set number of
 * requests, after which the service answers normally again.
 */
#include <memory>
#include <string>

#include "FlowerTestEnv.h"
#include "HttpKit/Flower/KXFlowerDetailRequest.h"
#include "HttpKit/Flower/KXFlowerFinishOrderRequest.h"
#include "flower/KXFlowerAddressPick.h"
#include "flower/KXFlowerFillMessageViewController.h"
#include "flower/KXFlowerFillOrderViewController.h"
#include "flower/KXFlowerFullBuyerViewController.h"
#include "flower/KXFlowerOrderListViewController.h"
#include "flower/KXFlowerSetAddressViewController.h"
#include "payment/KXPaymentViewController.h"
#include "platform/services/AddressBook.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"

#include <pango/pango.h>

namespace {
std::shared_ptr<KXFlowerCityInfo> area(const char* id, const char* name) {
    auto a = KXFlowerCityInfo::create();
    a->adressid = id;
    a->name = name;
    return a;
}
// Builds a new object at each call, so a test may alter its own receiver, as the long address test
// does with `detaillInfo`, without touching another's. The three areas are filled in together
// because the service turns down an order that lacks its district.
std::shared_ptr<KXFlowerAddressInfo> shenzhenReceiver() {
    auto r = KXFlowerAddressInfo::create();
    r->province = area("440000", "广东省");
    r->city = area("440300", "深圳市");
    r->area = area("440302", "南山区");
    r->userName = "陈静";
    r->mobile = "13701012346";
    r->detaillInfo = "科技园南区高新南七道18号";
    return r;
}
}  // namespace

// The order form: delivery day, receiver, message, sender, who pays, and one order per form.
class FlowerFormTest : public FlowerTestEnv {
protected:
    // The form reads its placed order here when the button is pressed again. Tests script this
    // path to fail, or to say that the order is gone, and so steer whether the form pays the first
    // order, stops, or places a new one.
    static constexpr const char* kOrderReadPath = "/flower/v2/api/orders/GetOrderInfoWithProducts";
    std::shared_ptr<KXFlowerFillOrderViewController> form;

    // Asks the service for the flower, so price and SKU come from its reply and not from the test.
    // The check is an EXPECT because gtest's ASSERT macros can't be used in a function that
    // returns a value; on a bad reply the failure is recorded and null is returned.
    std::shared_ptr<KXFlowerDetailInfo> flower(const char* id) {
        auto request = KXFlowerDetailRequest::create();
        request->productId = id;
        auto out = sendAndWait(request);
        auto reply = out->result.as<KXFlowerDetailResponse>();
        EXPECT_TRUE(reply && reply->flowerDetailInfo);
        return reply ? reply->flowerDetailInfo : nullptr;
    }
    // Replaces `form` with a new one, so a later round or a second half of a test starts without
    // the entries and the placed order of the form before. The default of two bouquets makes
    // 476.00.
    void open(const std::string& member, int64_t quantity = 2) {
        signIn(member);
        form = KXFlowerFillOrderViewController::create();
        form->flowerDetailInfo = flower("F1001");  // 238.00 a bouquet, 48 coupons
        form->buyTotal = quantity;
        show(form);
    }
    // Scrolls the form to its foot and taps "提交订单".
    bool tapSubmit() {
        // The offset below is worked out from the content size, which may still change while
        // something loads. The result of this wait is not checked; callers get the result of the
        // tap.
        until([] { return loadingDone(); });
        auto& table = *form->tableView;
        // The foot of the form is the content height less the visible height: 700 points of
        // content in a table of 500 give an offset of 200. A form shorter than its table would
        // give a negative offset, which max turns into 0.
        table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().height())});
        driver().wait(0.5);
        return tapId("flower.submit");
    }
    // A row's text that a section header lies over, as the member sees the form ("" when none).
    std::string textUnderAHeader() {
        // Climbs from each visible label to find out whether a table cell holds it, then compares
        // its rectangle with those of the section headers. It returns at the first overlap, so one
        // call names one row at most.
        auto& table = *form->tableView;
        for (const auto& label : driver().findAll<ui::Label>()) {
            if (!driver().isVisible(*label) || label->text().empty()) continue;
            bool inRow = false;
            for (auto p = label->superview(); p && !inRow; p = p->superview())
                inRow = dynamic_cast<ui::TableViewCell*>(p.get()) != nullptr;
            if (!inRow) continue;
            // A label and a header sit under different parents, so both rectangles are converted
            // to the same outer coordinates before they are intersected.
            gfx::Rect text = label->convertRectTo(label->bounds(), nullptr);
            for (int s = 0; s < table.numberOfSections(); ++s) {
                auto header = table.headerViewForSection(s);
                // A header that is hidden or not placed directly in the table is passed over,
                // since it can't be the one lying on the row.
                if (!header || header->superview().get() != &table || header->isHidden()) continue;
                gfx::Rect over = header->convertRectTo(header->bounds(), nullptr).intersection(text);
                // An overlap of a point or less in either direction is taken as edges that touch:
                // 120 by 0.5 passes, 120 by 6 is reported.
                if (over.width() > 1 && over.height() > 1)
                    return "\"" + label->text() + "\" under section " + std::to_string(s) + "'s header";
            }
        }
        return "";
    }
    void submit() {
        ASSERT_TRUE(tapSubmit());
        // Comes back once `submitting` is off and loading is over, whether the order was placed or
        // refused, so callers check the outcome themselves. A fatal assertion in here leaves this
        // helper, not the test that called it.
        ASSERT_TRUE(untilSettled([&] { return !form->submitting && loadingDone(); }));
    }
};

// Follows one order from the form to the ledger. Two bouquets at 238.00 make 476.00, and that sum
// must be the same on the form, in `itemTotalAmount`, at the cashier, in the Alipay order and, as
// 47600 cents, in the ledger.
TEST_F(FlowerFormTest, TheOrderCarriesTheFormAndTheCashierTakesItsAmount) {
    open(kMember);
    EXPECT_EQ(form->deliveryDate, "2026-01-02");  // tomorrow by default
    EXPECT_TRUE(shows("点击编辑收花人姓名"));
    EXPECT_TRUE(shows("李娜"));  // the member stands in as the sender until one is entered
    EXPECT_TRUE(shows("476.00"));
    form->didSelectAdressInfo(shenzhenReceiver());
    form->didFinishedMessage("生日快乐", true);
    submit();
    auto sentOrder = server->lastRequest(kAddPath);
    ASSERT_TRUE(sentOrder);
    // The goods amount is the price of all the flowers ordered.
    EXPECT_EQ(sentOrder->field("itemTotalAmount"), "476.00");
    EXPECT_EQ(sentOrder->field("orderItemList"),
              "[{\"productSKUCode\":\"FS1001\",\"quantity\":2,\"price\":\"238.00\",\"bless\":\"生日快乐\"}]");
    // Follows from the `true` given with the message above.
    EXPECT_EQ(sentOrder->field("isAnonymous"), "0");
    EXPECT_EQ(sentOrder->field("deliveryTime"), "2026-01-02");
    EXPECT_EQ(sentOrder->field("regionName"), "南山区");
    // Fields that don't apply are left out, not sent empty. 李娜 is shown as the sender but was not
    // entered, so no `presentName` goes out, and a personal member's order names no enterprise.
    EXPECT_FALSE(sentHas(kAddPath, "presentName"));
    EXPECT_FALSE(sentHas(kAddPath, "isEnterprise"));
    EXPECT_EQ(driver().alertText(), "提示\n添加订单成功!");

    // The button stays: pressed again, it reads the order placed instead of placing another.
    EXPECT_TRUE(form->submitButton->isEnabled());
    EXPECT_EQ(requestCount(kAddPath), 1u);

    ASSERT_TRUE(driver().answerAlert("去支付"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr; }));
    auto cashier = top<KXPaymentViewController>();
    EXPECT_EQ(cashier->type, 3);
    EXPECT_EQ(cashier->amountMoney.text(), "476.00");
    ASSERT_TRUE(cashier->alipayOrder);
    EXPECT_EQ(cashier->alipayOrder->amount.value_or(""), "476.00");
    EXPECT_EQ(cashier->alipayOrder->productName.value_or(""), "【锦葵坊鲜花】订单编号:" + cashier->orderCode);
    auto payable = server->ledger().find(cashier->orderID);
    ASSERT_TRUE(payable);
    EXPECT_EQ(payable->amountCents, 47600);
}

// Back from the cashier, the form's rows show whole: no section header lies over them.
TEST_F(FlowerFormTest, BackFromTheCashierNoHeaderCoversTheRows) {
    open(kMember, 1);
    form->didSelectAdressInfo(shenzhenReceiver());
    submit();
    ASSERT_TRUE(driver().answerAlert("去支付"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr && loadingDone(); }));
    ASSERT_TRUE(tapId("back"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlowerFillOrderViewController>() == form && loadingDone(); }));
    // An empty string here, like the empty list on the next line, means that nothing was found
    // wrong with the text as drawn.
    EXPECT_EQ(driver().drawnTextFault("价格:238.00"), "");
    EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
}

// Every row of the form reads whole wherever it is scrolled to: no section header held at the top
// lies over a row's text ("数量:1" included), before the order and back from the cashier.
TEST_F(FlowerFormTest, EveryRowReadsWholeAsTheFormScrollsThrough) {
    open(kMember, 1);
    form->didSelectAdressInfo(shenzhenReceiver());
    form->didFinishedMessage("生日快乐", true);
    // Runs twice on the same form, so `when` goes into the failure messages to tell the two passes
    // apart.
    auto scrollThrough = [&](const char* when) {
        auto& table = *form->tableView;
        const double end = std::max(0.0, table.contentSize().height - table.bounds().height());
        // A form that fitted the screen would have nothing to scroll, and the loop would check
        // offset 0 alone. The test insists on a real distance so that it can't pass that way.
        ASSERT_GT(end, 0.0) << when;
        // Steps of 4 points stop at places where a header would cover just part of a row. The min
        // makes the last stop exactly `end`: with an end of 10 the offsets are 0, 4, 8 and 10. The
        // loop has no condition of its own and leaves through the break, after the foot has been
        // checked too.
        for (double y = 0;; y = std::min(end, y + 4)) {
            table.setContentOffset({0, y});
            driver().wait(0.2);
            EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{}) << when << " at " << y;
            EXPECT_EQ(textUnderAHeader(), "") << when << " at " << y;
            if (y >= end) break;
        }
        EXPECT_EQ(driver().drawnTextFault("提交订单"), "") << when;
        table.setContentOffset({0, 0});
        driver().wait(0.2);
        EXPECT_EQ(driver().drawnTextFault("数量:1"), "") << when;
    };
    scrollThrough("before the order");
    submit();
    ASSERT_TRUE(driver().answerAlert("去支付"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr && loadingDone(); }));
    ASSERT_TRUE(tapId("back"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlowerFillOrderViewController>() == form && loadingDone(); }));
    scrollThrough("back from the cashier");
}

// The receiver and message rows hold 80 points of text: an address or a message as long as the form
// takes ends in "…" there, and a shorter one reads whole, on either screen.
TEST_F(FlowerFormTest, TheLongestAddressAndMessageEndInAnEllipsisInTheirRows) {
    // Becomes a message of exactly 250 characters. These characters take 3 bytes each in UTF-8, so
    // the phrase of 12 is 36 bytes, and the loop stops after 21 copies, at 756 bytes, the first
    // length not below 750.
    std::string message;
    while (message.size() < 250 * 3) message += "愿你被这个世界温柔以待，";
    // Cutting at a multiple of 3 bytes keeps the last character whole. 747 bytes are 249
    // characters, and the full stop makes the 250th.
    message = message.substr(0, 249 * 3) + "。";
    struct Case {
        const char* street;
        std::string message;
        bool cut;
    } cases[] = {
        {"科技园南区高新南七道18号", "生日快乐", false},
        {"福华三路88号卓越时代广场二期写字楼2座1601室前台转交收花人本人签收，如本人不在请交给同层的行政部同事代为签收并"
         "电话告知，"
         "送达前务必提前半小时来电确认收花人在办公室",
         message, true},
    };
    for (const auto& screenSize : kScreens) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(int(screenSize.width)) + " points wide, " + (c.cut ? "cut" : "whole"));
            // The size is changed before the form is made, so the form is laid out for this width
            // from the start.
            reopenOn(screenSize);
            open(kMember, 1);
            auto receiver = shenzhenReceiver();
            receiver->detaillInfo = c.street;
            form->didSelectAdressInfo(receiver);
            form->didFinishedMessage(c.message, true);
            driver().wait(0.3);
            auto row = std::dynamic_pointer_cast<KXFlowerTranInfoCell>(form->tableView->cellForRowAtIndexPath({1, 1}));
            ASSERT_TRUE(row);
            // Moves on to the message row. `row` keeps hold of the receiver's cell, so both labels
            // can go through the same checks below.
            form->tableView->scrollToRowAtIndexPath({2, 0}, ui::TableViewScrollPosition::Bottom, false);
            driver().wait(0.3);
            auto messageRow = form->tableView->cellForRowAtIndexPath({2, 0});
            ASSERT_TRUE(messageRow);
            for (const auto& label : {row->descLabel(), messageRow->textLabel()}) {
                EXPECT_EQ(driver().checkDrawnText(*label), "") << label->text();
                EXPECT_LE(label->frame().maxY(), label->superview()->bounds().height()) << label->text();
                // Lays the text out again within the label's own size and asks Pango whether it
                // had to shorten it. `isTextCut` must give the same answer, which holds both the
                // layout and the label's own report to `c.cut`.
                gfx::TextLayout drawn = label->textLayout(label->bounds().width(), label->bounds().height());
                EXPECT_EQ(pango_layout_is_ellipsized(drawn.pangoLayout()) != 0, c.cut) << label->text();
                EXPECT_EQ(label->isTextCut(), c.cut) << label->text();
            }
        }
    }
}

// Back on the form from the cashier, "提交订单" opens the cashier again for the order it placed
// while that order awaits payment and the form is as it was, asking for what is still due.
TEST_F(FlowerFormTest, BackFromTheCashierTheSameFormPaysItsOrderAgain) {
    open(kMember);
    form->didSelectAdressInfo(shenzhenReceiver());
    submit();
    ASSERT_TRUE(driver().answerAlert("去支付"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr && loadingDone(); }));
    // Id and code are kept from the first visit, to show that the second cashier opens for the
    // same order and not for a new one at the same price.
    const std::string orderId = top<KXPaymentViewController>()->orderID;
    const std::string orderCode = top<KXPaymentViewController>()->orderCode;
    ASSERT_TRUE(tapId("back"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlowerFillOrderViewController>() == form && loadingDone(); }));
    // 100.00 of the wallet went to the order at that try: the rest is asked for.
    server->ledger().setWallet(kMember, 10000);
    ASSERT_TRUE(server->ledger().payFromWallet(sandbox::cashier::kFlower, orderId, kMember, 10000));
    ASSERT_TRUE(tapSubmit());
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr && loadingDone(); }));
    auto cashier = top<KXPaymentViewController>();
    EXPECT_EQ(requestCount(kAddPath), 1u);
    EXPECT_EQ(cashier->orderID, orderId);
    EXPECT_EQ(cashier->orderCode, orderCode);
    // Ledger amounts are in cents, so the 10000 paid are 100.00, and 476.00 less 100.00 leaves
    // 376.00. `amountMoney` goes on showing the whole price, while `payMoney` and the Alipay order
    // ask for the rest.
    EXPECT_EQ(cashier->amountMoney.text(), "476.00");
    EXPECT_EQ(cashier->payMoney().text(), "376.00");
    EXPECT_EQ(cashier->alipayOrder->amount.value_or(""), "376.00");
    EXPECT_EQ(cashier->alipayOrder->productName.value_or(""), "【锦葵坊鲜花】订单编号:" + orderCode);
    EXPECT_FALSE(KXLoadHubView::isShowing());
}

// A read of the placed order that fails says so and places nothing; the next press reads it again.
TEST_F(FlowerFormTest, AFailedReadOfThePlacedOrderPlacesNothing) {
    open(kMember);
    form->didSelectAdressInfo(shenzhenReceiver());
    submit();
    ASSERT_TRUE(driver().answerAlert("去支付"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr && loadingDone(); }));
    const std::string orderId = top<KXPaymentViewController>()->orderID;
    ASSERT_TRUE(tapId("back"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlowerFillOrderViewController>() == form && loadingDone(); }));
    // The read fails in two ways: with an HTTP error, and with a dropped connection that brings no
    // answer at all. Each fault is scripted for one request, so the press after the loop gets a
    // normal reply.
    for (const auto& fault : {sandbox::Scripted::http(500), sandbox::Scripted::drop()}) {
        // Takes down what an earlier step left showing, so that the toast text read below belongs
        // to this failure.
        ui::Hud::hideAll();
        server->script(kOrderReadPath, fault, 1);
        ASSERT_TRUE(tapSubmit());
        ASSERT_TRUE(untilSettled([&] { return !form->submitting && loadingDone(); }));
        EXPECT_NE(toastText(), "");
        EXPECT_EQ(top<KXFlowerFillOrderViewController>(), form);
        EXPECT_FALSE(KXLoadHubView::isShowing());
        EXPECT_TRUE(form->submitButton->isEnabled());
    }
    // A failed read doesn't tell whether the order still stands. If the form took it for a missing
    // order it would place a second one, and this count would be above 1.
    EXPECT_EQ(requestCount(kAddPath), 1u);
    ASSERT_TRUE(tapSubmit());
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr && loadingDone(); }));
    EXPECT_EQ(top<KXPaymentViewController>()->orderID, orderId);
    EXPECT_EQ(top<KXPaymentViewController>()->payMoney().text(), "476.00");
    EXPECT_EQ(requestCount(kAddPath), 1u);
}

// Once the placed order closed, or the form changed, "提交订单" places a new order; an open order
// of a changed form is cancelled first, so no two orders stand for one form.
TEST_F(FlowerFormTest, AClosedOrderOrAChangedFormPlacesANewOrder) {
    // Says what happens to the first order between the two presses and whether the form has to
    // cancel it. An order that is closed already needs no cancel, even if the form changed; one
    // that is still open does.
    struct Case {
        const char* name;
        bool closeOnTheClubsSide;
        bool changeTheMessage;
        bool cancelsTheFirst;
        bool goneFromTheService = false;  // the read answers that the order does not exist
    };
    const Case cases[] = {
        {"closed unpaid", true, false, false},
        {"closed and changed", true, true, false},
        {"changed while open", false, true, true},
        {"gone", true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are per round: the first order and its successor make the 2 requests
        // expected on `kAddPath`.
        server->clearRequests();
        open(kMember);
        form->didSelectAdressInfo(shenzhenReceiver());
        submit();
        ASSERT_TRUE(driver().answerAlert("去支付"));
        ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr && loadingDone(); }));
        const std::string firstId = top<KXPaymentViewController>()->orderID;
        const std::string firstCode = top<KXPaymentViewController>()->orderCode;
        ASSERT_TRUE(tapId("back"));
        ASSERT_TRUE(untilSettled([&] { return top<KXFlowerFillOrderViewController>() == form && loadingDone(); }));
        if (c.closeOnTheClubsSide)
            ASSERT_TRUE(server->ledger().setStatus(sandbox::cashier::kFlower, firstId, sandbox::PayStatus::Closed));
        if (c.changeTheMessage) form->didFinishedMessage("新年快乐", true);
        // Unlike a read that fails, this is an answer: the service says there is no such order.
        // The form may therefore go on to place a new one.
        if (c.goneFromTheService) server->script(kOrderReadPath, sandbox::Scripted::reply("300", "订单不存在"), 1);
        ASSERT_TRUE(tapSubmit());
        ASSERT_TRUE(until([&] { return alertShown(); }));
        EXPECT_EQ(driver().alertText(), "提示\n添加订单成功!");
        EXPECT_EQ(requestCount(kAddPath), 2u);
        EXPECT_EQ(requestCount(kCancelPath), c.cancelsTheFirst ? 1u : 0u);
        if (c.cancelsTheFirst) EXPECT_EQ(sent(kCancelPath, "orderCode"), firstCode);
        // The first order ends closed in all four cases: in three the test closed it in the
        // ledger, and in "changed while open" the form's cancel request did.
        auto first = server->ledger().find(sandbox::cashier::kFlower, firstId);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->status, sandbox::PayStatus::Closed);
        ASSERT_TRUE(driver().answerAlert("去支付"));
        ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr && loadingDone(); }));
        EXPECT_NE(top<KXPaymentViewController>()->orderID, firstId);
        if (c.changeTheMessage) EXPECT_EQ(sent(kAddPath, "orderItemList").find("新年快乐") != std::string::npos, true);
        EXPECT_FALSE(KXLoadHubView::isShowing());
        // An alert left standing would satisfy `alertShown` in the next round before that round's
        // order was answered.
        ui::AlertView::removeAll();
    }
}

TEST_F(FlowerFormTest, NoSecondOrderWhileOneIsOnItsWayAndAFailureAllowsAnother) {
    open(kMember);
    form->didSelectAdressInfo(shenzhenReceiver());
    // The answer is held back for 300 ms so that the order is still on its way when the submit
    // action is called a second time. That direct call doesn't depend on the button's state; it
    // has to be stopped by the form itself, and the count stays at 1.
    server->script(kAddPath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    ASSERT_TRUE(tapSubmit());
    EXPECT_TRUE(form->submitting);
    form->completeFlowerOrderEvent();
    ASSERT_TRUE(untilSettled([&] { return !form->submitting && loadingDone(); }));
    EXPECT_EQ(requestCount(kAddPath), 1u);
    EXPECT_EQ(driver().alertText(), "提示\n添加订单成功!");
    closeAlert();
    ui::AlertView::removeAll();

    // A refused order says so, keeps the entries and may be sent again.
    open(kMember);
    form->didSelectAdressInfo(shenzhenReceiver());
    // The shop's reason, 库存不足, doesn't appear in the alert: the member is given the form's general
    // failure text.
    server->script(kAddPath, sandbox::Scripted::reply("300", "库存不足"), 1);
    submit();
    EXPECT_EQ(driver().alertText(), "提示\n添加订单失败!");
    closeAlert();
    EXPECT_TRUE(form->submitButton->isEnabled());
    EXPECT_TRUE(shows("陈静"));
    submit();
    EXPECT_EQ(driver().alertText(), "提示\n添加订单成功!");
}

TEST_F(FlowerFormTest, ASubmissionFaultIsToldOnceAndTheFormMaySendAgain) {
    // One reply to the order request and what the form has to make of it. `name` labels the trace
    // where there is no alert text to do so, and `placed` marks the reply that means an order was
    // made.
    struct Fault {
        sandbox::Scripted script;
        const char* alert;  // "" when the app's own prompt speaks instead
        const char* name;
        bool placed;
    };
    // Here `data` holds a list with the order in it. The form must read the order from it and tell
    // of success.
    const sandbox::Json order =
        sandbox::Json::array({{{"orderId", "880901"}, {"orderCode", "FL880901"}, {"orderTotalAmount", "476.00"}}});
    const Fault faults[] = {
        {sandbox::Scripted::http(500), "提示\n添加订单失败!", "", false},
        {sandbox::Scripted::raw("<html>"), "提示\n添加订单失败!", "", false},
        {sandbox::Scripted::drop(), "提示\n添加订单失败!", "", false},
        {sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"), "", "-1", false},
        {sandbox::Scripted::reply("918", "请升级"), "", "918", false},
        {sandbox::Scripted::withJson({{"status", "0"}, {"data", order}}), "提示\n添加订单成功!", "", true},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.alert[0] ? f.alert : f.name);
        open(kMember);
        form->didSelectAdressInfo(shenzhenReceiver());
        server->script(kAddPath, f.script, 1);
        submit();
        if (f.alert[0]) {
            ASSERT_TRUE(until([&] { return alertShown(); }));
            EXPECT_EQ(driver().alertText(), f.alert);
        } else {
            // The app's own prompt speaks; the form says neither success nor failure.
            const std::string said = alertShown() ? driver().alertText() : "";
            // Both the success and the failure text contain "添加订单", so one search rules out the
            // two of them.
            EXPECT_EQ(said.find("添加订单"), std::string::npos) << said;
        }
        EXPECT_FALSE(form->submitting);
        EXPECT_FALSE(KXLoadHubView::isShowing());
        EXPECT_TRUE(form->submitButton->isEnabled());
        ui::AlertView::removeAll();
        // This form has its order now, and a further press would be about that order, so the
        // sending again below doesn't apply to it.
        if (f.placed) continue;
        // What was entered is kept, and the same form places the order.
        EXPECT_TRUE(shows("陈静"));
        submit();
        EXPECT_EQ(driver().alertText(), "提示\n添加订单成功!");
        ui::AlertView::removeAll();
    }
}

TEST_F(FlowerFormTest, WhatStopsASubmission) {
    // Not signed in: sign-in is presented, nothing sent.
    form = KXFlowerFillOrderViewController::create();
    form->flowerDetailInfo = flower("F1001");
    form->buyTotal = 1;
    show(form);
    form->didSelectAdressInfo(shenzhenReceiver());
    form->completeFlowerOrderEvent();
    EXPECT_EQ(shell->logins, 1);
    // No receiver.
    open(kMember);
    form->completeFlowerOrderEvent();
    EXPECT_EQ(driver().alertText(), "请完善收货人信息\n");
    closeAlert();
    EXPECT_EQ(requestCount(kAddPath), 0u);
}

TEST_F(FlowerFormTest, TheEnterpriseChoosesWhoPays) {
    open(kManager);
    ASSERT_EQ(form->tableView->numberOfRowsInSection(1), 4);
    form->didSelectAdressInfo(shenzhenReceiver());
    // Nobody has been chosen to pay yet, so the first try opens the picker and sends nothing. The
    // order goes out at the second try, after the choice is made.
    form->completeFlowerOrderEvent();
    EXPECT_TRUE(form->spPickerView && form->spPickerView->isShow);
    EXPECT_EQ(requestCount(kAddPath), 0u);
    // Row 1 of the picker leads to a `spendPattern` of 3: the row's index and the pattern are
    // different numbers and can't be used for one another.
    ASSERT_TRUE(driver().pickRow(*form->spPickerView->pickerView(), 1));
    form->spPickerView->editDone();
    driver().wait(1);
    EXPECT_EQ(form->spendPattern, 3);
    EXPECT_TRUE(shows("企业消费"));
    submit();
    EXPECT_EQ(sent(kAddPath, "isEnterprise"), "20150408");
    EXPECT_EQ(driver().alertText(), "提示\n添加订单成功!");

    // A personal member naming an enterprise is refused by the shop.
    closeAlert();
    open(kMember);
    form->didSelectAdressInfo(shenzhenReceiver());
    server->clearRequests();
    // Goes straight to the service, past the form, because the rule tested is the shop's own. The
    // form leaves `isEnterprise` out for a personal member, so it would not show the refusal.
    auto request = KXFlowerFinishOrderRequest::create();
    request->productSKUCode = "FS1001";
    request->quantity = 1;
    request->deliveryTime = "2026-01-02";
    request->receiverName = "陈静";
    request->receiverPhone = "13701012346";
    request->receiverAddress = "福华三路88号";
    request->provinceId = "440000";
    request->cityId = "440300";
    request->regionId = "440301";
    request->isEnterprise = "20150408";
    auto out = sendAndWait(request);
    ASSERT_TRUE(out->error);
    // The service's wording is found in the error's `domain`.
    EXPECT_EQ(out->error->domain, "您不是该企业的员工，不能使用企业消费");
    // Nor is an order without its district.
    request = KXFlowerFinishOrderRequest::create();
    request->productSKUCode = "FS1001";
    request->quantity = 1;
    request->deliveryTime = "2026-01-02";
    request->receiverName = "陈静";
    request->receiverPhone = "13701012346";
    request->receiverAddress = "福华三路88号";
    request->provinceId = "440000";
    request->cityId = "440300";
    out = sendAndWait(request);
    ASSERT_TRUE(out->error);
    EXPECT_EQ(out->error->domain, "请选择完整的配送区域");
}

TEST_F(FlowerFormTest, TodayIsRefusedFromFiveInTheAfternoon) {
    open(kMember);
    struct Case {
        const char* clock;  // China time of day
        // Counted from eight because the base added below, 1767225600, is midnight UTC on
        // 2026-01-01, which is 08:00 in China. 16:59 is 8 hours and 59 minutes later, 32340
        // seconds.
        double secondsAfterEight;
        const char* day;
        bool accepted;
    };
    // The first two cases stand one minute apart, on either side of the limit. The third picks
    // tomorrow late in the evening and is accepted, so the limit applies to delivery today and not
    // to the hour of ordering.
    const Case cases[] = {
        {"16:59", 8 * 3600 + 59 * 60, "2026-01-01", true},
        {"17:00", 9 * 3600, "2026-01-01", false},
        {"23:00", 15 * 3600, "2026-01-02", true},
    };
    for (const auto& c : cases) {
        clock->set(1767225600.0 + c.secondsAfterEight);
        // A day that none of the cases picks, so a refused choice can be seen to leave the earlier
        // date in place.
        form->deliveryDate = "2026-01-05";
        form->didSelectStartDate(c.day, "");
        EXPECT_EQ(form->deliveryDate, c.accepted ? c.day : "2026-01-05") << c.clock;
        EXPECT_EQ(ui::AlertView::visibleAlerts().empty(), c.accepted) << c.clock;
        if (!c.accepted) EXPECT_EQ(driver().alertText(), "提醒\n当前时间已经无法今日送达，请重新选择送花时间");
        ui::AlertView::removeAll();
    }
}

TEST_F(FlowerFormTest, TheDateScreenReportsTheDayBack) {
    open(kMember);
    ASSERT_TRUE(tapId("flower.dateRow"));
    ASSERT_TRUE(untilSettled([&] { return nav->topViewController() != form; }));
    // The test calls the screen's `onResult` itself in place of picking a day on it. What arrives
    // under `date` has the same year-month-day form as `deliveryDate` and must end up there
    // unchanged.
    auto picked = std::dynamic_pointer_cast<ScreenResultSource>(nav->topViewController());
    ASSERT_TRUE(picked && picked->onResult);
    EXPECT_EQ(nav->topViewController()->title(), "选择发货日期");
    picked->onResult(fnd::Value{{"date", "2026-01-08"}, {"week", "周四"}});
    EXPECT_EQ(form->deliveryDate, "2026-01-08");
}

// The card message and the sender.
class FlowerMessageTest : public FlowerTestEnv {};

TEST_F(FlowerMessageTest, TheMessageIsCutAtAWholeCharacterOnceItCountsMoreThan250) {
    struct Case {
        std::string text;
        std::string kept;
        const char* label;
    };
    std::string chinese250;
    for (int i = 0; i < 250; ++i) chinese250 += "花";
    // 500 letters are kept whole and count as 250, so a letter weighs half as much as a Chinese
    // character. With one letter more the text drops to 250 letters, not to 500: the weight
    // decides whether to cut, while the cut goes by length.
    std::string letters500(500, 'a');
    std::string emojiTail;
    // With 249 units taken, the emoji would need units 250 and 251. A cut after 250 would leave
    // half of it, which is no valid character.
    for (int i = 0; i < 249; ++i) emojiTail += "花";
    const Case cases[] = {
        {chinese250, chinese250, "250/250"},
        {chinese250 + "花", chinese250, "250/250"},
        {letters500, letters500, "250/250"},
        {letters500 + "a", std::string(250, 'a'), "250/250"},
        // 249 characters and an emoji of two UTF-16 units: the emoji goes whole.
        {emojiTail + "🌹花", emojiTail, "250/250"},
        {"   ", "   ", "0/250"},
    };
    for (const auto& c : cases) {
        auto page = KXFlowerFillMessageViewController::create();
        // Set before the page is shown, so the limit is tested on text handed to the page and not
        // on typing.
        page->message = c.text;
        show(page);
        EXPECT_EQ(page->textView->text(), c.kept) << c.text.size();
        EXPECT_EQ(labelText("flower.messageCount"), c.label) << c.text.size();
    }
}

// The tick is on at the first visit and one tap takes it off. After "done" the form holds the text
// and, in `needSig`, the choice; the second visit must show both again.
TEST_F(FlowerMessageTest, TheSignatureChoiceIsKeptBetweenVisits) {
    signIn(kMember);
    auto form = KXFlowerFillOrderViewController::create();
    show(form);
    ASSERT_TRUE(tapId("flower.messageRow"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlowerFillMessageViewController>() != nullptr; }));
    auto page = top<KXFlowerFillMessageViewController>();
    EXPECT_TRUE(page->checkBtn->isSelected());
    ASSERT_TRUE(tapId("flower.signature"));
    driver().typeText("想你了");
    ASSERT_TRUE(tapId("flower.messageDone"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlowerFillOrderViewController>() != nullptr; }));
    EXPECT_EQ(form->message, "想你了");
    EXPECT_FALSE(form->needSig);

    // Opened again: "署名" stays as the member left it.
    ASSERT_TRUE(tapId("flower.messageRow"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlowerFillMessageViewController>() != nullptr; }));
    EXPECT_FALSE(top<KXFlowerFillMessageViewController>()->checkBtn->isSelected());
    EXPECT_EQ(top<KXFlowerFillMessageViewController>()->textView->text(), "想你了");
}

TEST_F(FlowerMessageTest, SignatureAndCounterStandAboveTheKeyboardWhileTheMessageIsTyped) {
    for (const gfx::Size& screen : kScreens) {
        SCOPED_TRACE(screen.height);
        reopenOn(screen);
        signIn(kMember);
        show(KXFlowerFillOrderViewController::create());
        ASSERT_TRUE(tapId("flower.messageRow"));
        ASSERT_TRUE(untilSettled([&] { return top<KXFlowerFillMessageViewController>() != nullptr; }));
        auto page = top<KXFlowerFillMessageViewController>();
        driver().typeText("生日快乐");
        ASSERT_TRUE(page->textView->isFirstResponder());
        ASSERT_TRUE(ui::Keyboard::shared().isVisible());
        const double keyboardTop = ui::Keyboard::shared().frame().y();
        // The keyboard is 216 points high, so on a screen of 568 points its top would be at 352.
        EXPECT_DOUBLE_EQ(keyboardTop, screen.height - 216);
        // The casts give the button and the label one common type, which the braced list needs for
        // the loop.
        for (const ui::View* v :
             {static_cast<ui::View*>(page->checkBtn.get()), static_cast<ui::View*>(page->countLabel.get())}) {
            gfx::Rect r = v->convertRectTo(v->bounds(), nullptr);
            EXPECT_LE(r.maxY(), keyboardTop) << v->testId;
            EXPECT_GE(r.y(), 64) << v->testId;
        }
        EXPECT_EQ(driver().drawnTextFault("署名"), "");
        // 生日快乐 is four characters, and the counter follows the typing.
        EXPECT_EQ(driver().drawnTextFault("4/250"), "");
        // Where it stands, a tap takes the tick off.
        ASSERT_TRUE(tapId("flower.signature"));
        EXPECT_FALSE(page->checkBtn->isSelected());
    }
}

TEST_F(FlowerMessageTest, TheSenderPageChecksANumberOnlyWhenOneIsGiven) {
    signIn(kMember);
    auto form = KXFlowerFillOrderViewController::create();
    show(form);
    ASSERT_TRUE(tapId("flower.senderRow"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlowerFullBuyerViewController>() != nullptr; }));
    // The name is still empty here, yet the alert is about the number: four digits are refused
    // before anything is reported to the form.
    fill("请输入手机号码", "1234");
    ASSERT_TRUE(tapId("flower.senderDone"));
    EXPECT_EQ(driver().alertText(), "提示\n请填写正确的手机号码");
    closeAlert();
    fill("请输入姓名", "王小明");
    fill("请输入手机号码", "13912345679");
    ASSERT_TRUE(tapId("flower.senderDone"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlowerFillOrderViewController>() != nullptr; }));
    EXPECT_EQ(form->sendUserName, "王小明");
    EXPECT_EQ(form->sendUserMobile, "13912345679");
    EXPECT_TRUE(shows("王小明"));
}

// The receiver page and its area sheet.
class FlowerReceiverTest : public FlowerTestEnv {
protected:
    std::shared_ptr<KXFlowerSetAddressViewController> page;
    // Takes the order form's place as the page's delegate and keeps the receiver it is given.
    // `got` stays null until the page has passed its checks, so it also tells whether anything was
    // reported.
    struct Recorder : KXFolwerSetAdressDelegate {
        std::shared_ptr<KXFlowerAddressInfo> got;
        void didSelectAdressInfo(const std::shared_ptr<KXFlowerAddressInfo>& info) override { got = info; }
    };
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    void open() {
        signIn(kMember);
        page = KXFlowerSetAddressViewController::create();
        page->delegate = recorder;
        show(page);
    }
    void openSheet() {
        ASSERT_TRUE(tapId("flower.areaRow"));
        // The district is the last of the three to load, so once `areaInfo` is set and nothing is
        // loading, province and city are there as well.
        ASSERT_TRUE(untilSettled([&] { return !page->picker->loading() && page->picker->areaInfo != nullptr; }));
    }
};

TEST_F(FlowerReceiverTest, TheSheetLoadsProvinceCityAndDistrictInTurn) {
    open();
    openSheet();
    auto& sheet = *page->picker;
    EXPECT_EQ(sheet.proInfo->name.value_or(""), "北京市");
    EXPECT_EQ(sheet.cityInfo->name.value_or(""), "北京市");
    EXPECT_EQ(sheet.areaInfo->name.value_or(""), "朝阳区");
    EXPECT_EQ(sheet.proArray.size(), 5u);

    // Turning the province wheel reloads the lower two.
    ASSERT_TRUE(driver().pickRow(*sheet.pickerView(), 2, 0));
    ASSERT_TRUE(untilSettled([&] { return !sheet.loading() && sheet.areaInfo != nullptr; }));
    EXPECT_EQ(sheet.cityInfo->name.value_or(""), "广州市");
    EXPECT_EQ(sheet.areaInfo->name.value_or(""), "天河区");
    // The city wheel reloads only the districts.
    ASSERT_TRUE(driver().pickRow(*sheet.pickerView(), 1, 1));
    ASSERT_TRUE(untilSettled([&] { return !sheet.loading() && sheet.areaInfo != nullptr; }));
    EXPECT_EQ(sheet.proInfo->name.value_or(""), "广东省");
    EXPECT_EQ(sheet.areaInfo->name.value_or(""), "福田区");
    // Turns the district wheel from 福田区 to 南山区. `editDone` then passes the choice to the page,
    // which shows the three names joined without a separator.
    ASSERT_TRUE(driver().pickRow(*sheet.pickerView(), 1, 2));
    sheet.editDone();
    driver().wait(0.5);
    EXPECT_TRUE(shows("广东省深圳市南山区"));
}

TEST_F(FlowerReceiverTest, DoneWaitsForTheCityAndDistrictOfANewProvince) {
    open();
    openSheet();
    auto& sheet = *page->picker;
    // Two replies are delayed because a new province needs two reads, one for its cities and one
    // for the districts of the first city.
    server->script(kAreaPath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 2);
    ASSERT_TRUE(driver().pickRow(*sheet.pickerView(), 1, 0));  // 上海市
    sheet.editDone();
    EXPECT_FALSE(page->province);  // nothing reported while the answers are out
    // `editDone` is not called again: the sheet has to remember the early press and report by
    // itself once both answers are in, then close.
    ASSERT_TRUE(untilSettled([&] { return page->province != nullptr; }));
    EXPECT_EQ(page->province->name.value_or(""), "上海市");
    EXPECT_EQ(page->city->name.value_or(""), "上海市");
    EXPECT_EQ(page->area->name.value_or(""), "浦东新区");
    EXPECT_FALSE(sheet.isShow);
}

// The page checks the area, whether the area is complete, the address, the name and the number, in
// that order, and stops at the first that is missing. The test supplies them one by one and
// expects the alert to move on to the next.
TEST_F(FlowerReceiverTest, ChecksInTurnThenReportsTheReceiver) {
    open();
    ASSERT_TRUE(tapId("flower.receiverDone"));
    EXPECT_EQ(driver().alertText(), "提示\n请设置配送区域");
    closeAlert();
    // A district that failed to load: the area is incomplete.
    openSheet();
    page->picker->editDone();
    driver().wait(1);
    page->area.reset();
    ASSERT_TRUE(tapId("flower.receiverDone"));
    EXPECT_EQ(driver().alertText(), "提示\n请选择完整的配送区域");
    closeAlert();
    // Puts the district back, so the next press gets past the area checks and reaches the address.
    page->area = page->picker->areaInfo;
    struct Step {
        const char* placeholder;
        const char* text;
        const char* alert;
    };
    // `alert` is what "done" says after the field has been filled, so it names the next thing
    // missing: with the address entered, the complaint is about the receiver's name. The last step
    // types a number with a country code and dashes, which is refused as it stands.
    const Step steps[] = {
        {"请输入详细地址", "建国路88号", "提示\n请完善收货人"},
        {"请输入收货人姓名", "陈静", "提示\n请输入正确的电话号码"},
        {"请输入手机号码", "+86 137-0101-2346", "提示\n请输入正确的电话号码"},
    };
    ASSERT_TRUE(tapId("flower.receiverDone"));
    EXPECT_EQ(driver().alertText(), "提示\n请完善收货地址");
    closeAlert();
    for (const auto& s : steps) {
        fill(s.placeholder, s.text);
        ASSERT_TRUE(tapId("flower.receiverDone"));
        EXPECT_EQ(driver().alertText(), s.alert) << s.text;
        closeAlert();
    }
    // From the address book: the number's digits only.
    sdk::AddressBook::shared().setAuthorization(sdk::AddressBookAuthorization::Authorized);
    // This number has a space and a dash, and the page must store it as 13701012347. Picking the
    // contact also replaces the name typed before, so the receiver reported is 刘洋 and not 陈静.
    sdk::AddressBook::shared().setPeople({{1, "刘洋", std::nullopt, {"137 0101-2347"}}});
    ASSERT_TRUE(tapId("flower.contactsButton"));
    driver().wait(1);
    ASSERT_TRUE(tapText("刘洋"));
    driver().wait(1);
    EXPECT_EQ(page->phone, "13701012347");
    ASSERT_TRUE(tapId("flower.receiverDone"));
    ASSERT_TRUE(recorder->got) << driver().alertText();
    EXPECT_EQ(recorder->got->userName.value_or(""), "刘洋");
    // The address typed earlier is kept and follows the three area names. 北京市 appears twice
    // because province and city have the same name.
    EXPECT_EQ(recorder->got->fullAddress(), "北京市北京市朝阳区建国路88号");
}
