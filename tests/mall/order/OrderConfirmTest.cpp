/*
 * Takes a cart through the order confirmation screen to the server and on to the cashier, checking
 * amounts, freight, refusals and what is left behind. Most tests start with openFromCart, which
 * ticks the whole cart, goes to settlement and keeps the confirmation screen in order;
 * chooseOption then picks a delivery option for one store. Every store needs an option before
 * submitting sends anything, so tests that submit call it for both stores first. Two layout tests
 * build a section header and a product cell by hand and need no cart.
 */
#include <algorithm>

#include "mine/Screens.h"
#include "support/AppTestEnv.h"

#include "HttpKit/Cart/KXMallCartProduct.h"
#include "HttpKit/Cart/KXMallCartShopInfo.h"
#include "address/KXDeliveryAddressViewController.h"
#include "mall/order/KXExpressSelectViewController.h"
#include "mall/order/KXMallCartViewController.h"
#include "mall/order/KXMallFullOrderGoodsInfoCell.h"
#include "mall/order/KXMallFullOrderSectionView.h"
#include "mall/order/KXMallFullOrderViewController.h"
#include "mall/order/KXMallOrderListViewController.h"
#include "mine/KXNormalLeakViewController.h"
#include "payment/KXPaymentViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "sandbox/lib/Scripted.h"
#include "sandbox/lib/mall/MallState.h"

namespace {

constexpr const char* kOrderAddPath = "/order/addMallOrder.action";
constexpr const char* kDeliveryPath = "/delivery/queryStoreProductDelivery.action";

// Member 100861 settles 3 bottles of water (store 2024) and 2 packs of wipes (store 2019) from the cart.
class OrderConfirmTest : public AppTestEnv {
protected:
    // Set by openFromCart and null before it. Later waits compare the top screen with this
    // pointer, so they prove a return to the same confirmation and not to a new one.
    std::shared_ptr<KXMallFullOrderViewController> order;

    void SetUp() override {
        AppTestEnv::SetUp();
        registerMineScreens();  // the not-enough-coupons notice
        signIn("100861");
        // Replaces whatever the cart held, so the amounts below rest on these two lines alone.
        server->mallState().replaceCart("100861", {{"100343001", 3}, {"100257001", 2}});
    }
    void settle() {
        ASSERT_TRUE(untilSettled([&] { return loadingDone(); }));
    }
    void openFromCart() {
        auto cart = KXMallCartViewController::create();
        show(cart);
        settle();
        ASSERT_TRUE(tapId("cart-check-all"));
        settle();
        ASSERT_TRUE(tapText("去结算"));
        ASSERT_TRUE(untilSettled([&] { return (order = top<KXMallFullOrderViewController>()) != nullptr; }));
        // Also waits for the address to be filled in, so this helper suits only a member who has
        // one. The test without an address walks the same path itself.
        ASSERT_TRUE(untilSettled([&] { return requestCount("/user/queryAddresses.action") > 0 && order->adressInfo; }));
    }
    // Opens the store's picker and picks its first deliverable option.
    void chooseOption(const std::string& storeId) {
        // The delivery row follows the store's goods rows, and store sections start at 1. Store
        // 2024, first in the list with one product line, therefore has it at row 1 of section 1.
        // It is scrolled into view first because the tap needs it on screen.
        for (size_t i = 0; i < order->storeList.size(); ++i)
            if (order->storeList[i]->store_id == storeId)
                order->tableView->scrollToRowAtIndexPath(
                    ui::IndexPath::make(static_cast<int>(order->storeList[i]->goods.size()), static_cast<int>(i) + 1),
                    ui::TableViewScrollPosition::Middle, false);
        driver().wait(0.2);
        ASSERT_TRUE(tapId("order-delivery-" + storeId));
        std::shared_ptr<KXExpressSelectViewController> picker;
        // The picker can be on top before its options have arrived, so the wait also asks for a
        // finished, non-empty list.
        ASSERT_TRUE(untilSettled([&] {
            picker = top<KXExpressSelectViewController>();
            return picker && !picker->isLoading && !picker->expressList.empty();
        }));
        // Stops after one tap, since choosing an option closes the picker. If no option can be
        // delivered, nothing is tapped and the wait below fails.
        for (const auto& e : picker->expressList)
            if (e->is_support) {
                ASSERT_TRUE(tapId("express-" + e->expressId.value_or("")));
                break;
            }
        ASSERT_TRUE(untilSettled([&] { return top<KXMallFullOrderViewController>() == order; }));
    }
};

TEST_F(OrderConfirmTest, ShowsTheDefaultAddressStoresAndTotals) {
    openFromCart();
    EXPECT_EQ(order->title(), "确定订单");
    EXPECT_EQ(driver().drawnTextFault("收货信息："), "");
    EXPECT_EQ(driver().drawnTextFault("张伟   13800138000"), "");
    EXPECT_EQ(driver().drawnTextFault("订单详情"), "");
    EXPECT_EQ(driver().drawnTextFault("全部收起"), "");
    // 116.70 + 109.80, exactly, cents included; no freight yet.
    EXPECT_EQ(order->toolView->priceLab->text(), "¥226.50");
    EXPECT_EQ(driver().drawnTextFault("小计:¥116.70"), "");
    EXPECT_TRUE(order->toolView->expressLab->isHidden());
    // Three rows for a single product line: the product, the delivery row that chooseOption looks
    // for, and one more.
    EXPECT_EQ(order->tableView->numberOfRowsInSection(1), 3);

    // Folding every store hides their rows but keeps the total.
    ASSERT_TRUE(tapText("全部收起"));
    EXPECT_EQ(order->tableView->numberOfRowsInSection(1), 0);
    EXPECT_EQ(driver().drawnTextFault("全部展开"), "");
    EXPECT_EQ(order->toolView->priceLab->text(), "¥226.50");
    ASSERT_TRUE(tapText("全部展开"));
    // Checked on the second store, so that unfolding is seen to reach beyond the first section.
    EXPECT_EQ(order->tableView->numberOfRowsInSection(2), 3);
}

TEST_F(OrderConfirmTest, ALongStoreNameIsDrawnWholeBesideItsSubtotal) {
    show(ui::ViewController::create());
    struct Case {
        const char* name;
        const char* price;
        const char* subtotal;
    };
    for (const Case& c : {Case{"Vantoria自营旗舰店", "1299.00", "¥1299.00"}, Case{"锦葵坊", "9.90", "¥9.90"},
                          Case{"Vantoria自营旗舰店·望京分店", "12999.00", "¥12999.00"}}) {
        SCOPED_TRACE(c.name);
        auto header = KXMallFullOrderSectionView::initWithFrame({0, 100, 320, 60});
        auto group = KXMallCartShopInfo::create();
        group->store_name = c.name;
        auto line = KXMallCartProduct::create();
        line->salePrice = c.price;
        // With one piece the subtotal equals the price, so 1299.00 must read as ¥1299.00.
        line->quantity = "1";
        group->goods.push_back(line);
        header->setStore(group);
        app->window().addSubview(header);
        driver().runLoop();
        EXPECT_EQ(driver().drawnTextFault(c.name), "");
        EXPECT_EQ(driver().drawnTextFault(c.subtotal), "");
        // The next case puts its header at the same frame, so this one has to go first.
        header->removeFromSuperview();
    }
}

// A name of two lines is read whole in the product row, the price line below it.
TEST_F(OrderConfirmTest, AProductNameOfTwoLinesIsDrawnWhole) {
    show(ui::ViewController::create());
    auto cell = std::make_shared<KXMallFullOrderGoodsInfoCell>("goods");
    cell->setFrame({0, 100, 320, 106});
    auto line = KXMallCartProduct::create();
    line->productName = "赤水河 53度酱香型白酒 十年陈酿 礼盒版";
    line->salePrice = "1899.00";
    line->salePoints = "152";
    line->quantity = "2";
    cell->setGoodsInfo(line);
    app->window().addSubview(cell);
    driver().runLoop();
    EXPECT_EQ(driver().drawnTextFault("赤水河 53度酱香型白酒 十年陈酿 礼盒版"), "");
    // More than 30 points of drawn height is the sign that the name really wrapped; without it the
    // checks below would pass on a one-line name and prove nothing.
    EXPECT_GT(cell->nameLab->drawnTextRect().height(), 30) << "two lines";
    EXPECT_EQ(driver().drawnTextFault("价格：¥1899.00"), "");
    // Two pieces at 1899.00 make 3798.00.
    EXPECT_EQ(driver().drawnTextFault("小计:¥3798.00"), "");
    EXPECT_GE(cell->priceLab->frame().minY(), cell->nameLab->frame().maxY());
    // The lowest label must still end inside the cell's height of 106.
    EXPECT_LE(cell->subPointLab->frame().maxY(), 106);
}

TEST_F(OrderConfirmTest, FreightIsPricedOnTheStoresOwnAmountAndAddsToTheTotal) {
    openFromCart();
    chooseOption("2024");
    // The water store's goods alone, as exact text.
    EXPECT_EQ(sent(kDeliveryPath, "storeProductAmount"), "116.70");
    EXPECT_EQ(sent(kDeliveryPath, "storeId"), "2024");
    EXPECT_EQ(sent(kDeliveryPath, "userAddressId"), *order->adressInfo->addr_id);
    const auto& chosen = order->storeList[0]->expressInfo;
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(order->toolView->expressLab->isHidden());
    // The store's first option, 15.00 below its free-delivery amount: the amount to pay keeps its cents.
    EXPECT_EQ(order->toolView->priceLab->text(), "¥241.50");
    EXPECT_EQ(driver().drawnTextFault("顺捷速运  运费：¥15.00"), "");

    // Submitting with a store still without an option asks for one and sends nothing.
    ASSERT_TRUE(tapId("order-commit"));
    EXPECT_EQ(alertMessage(), "请选择配送的物流");
    closeAlert();
    EXPECT_EQ(requestCount(kOrderAddPath), 0u);

    // Another address clears the chosen options and their freight.
    order->tableView->setContentOffset({0, 0});
    driver().wait(0.2);
    ASSERT_TRUE(tapId("order-address"));
    std::shared_ptr<KXDeliveryAddressViewController> book;
    ASSERT_TRUE(
        untilSettled([&] { return (book = top<KXDeliveryAddressViewController>()) && book->addressList.size() > 1; }));
    // Kept from before the choice, so the check below can tell that the confirmation took over
    // this very entry.
    auto second = book->addressList[1];
    book->didSelectRowAtIndexPath(*book->tableView, ui::IndexPath::make(0, 1));
    ASSERT_TRUE(untilSettled([&] { return top<KXMallFullOrderViewController>() == order; }));
    EXPECT_EQ(order->adressInfo, second);
    EXPECT_FALSE(order->storeList[0]->expressInfo);
    EXPECT_TRUE(order->toolView->expressLab->isHidden());
    // With the 15.00 freight gone, the total falls from 241.50 back to the goods alone.
    EXPECT_EQ(order->toolView->priceLab->text(), "¥226.50");
}

TEST_F(OrderConfirmTest, SubmitsOnceThenLeavesForTheCashier) {
    openFromCart();
    chooseOption("2024");
    chooseOption("2019");
    fill("买家留言", "请周末送货");
    // Editing ends before the submit, because the message is looked for in the request further
    // down.
    order->view()->endEditing(true);
    // Holds the answer back for 400 ms, which leaves time to see the submitting state and to try a
    // second submit.
    server->script(kOrderAddPath, sandbox::Scripted::delayed(std::chrono::milliseconds(400)), 1);
    ASSERT_TRUE(tapId("order-commit"));
    EXPECT_TRUE(order->submitting);
    EXPECT_FALSE(order->toolView->commitBtn->isEnabled());
    // Called directly because the button is already disabled, so this tests the screen's own
    // guard. The request count below must stay at 1.
    order->didCommitOrder();  // a second tap while the first is on its way
    ASSERT_TRUE(untilSettled([&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), "订单提交成功");
    EXPECT_EQ(requestCount(kOrderAddPath), 1u);
    // The button stays off after success as well, so a placed order cannot be sent again from
    // here.
    EXPECT_FALSE(order->toolView->commitBtn->isEnabled());
    auto placed = server->mallState().orders("100861");
    // One order covers both stores.
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(sent(kOrderAddPath, "storeOrderItemPOList").find("请周末送货") != std::string::npos);

    driver().answerAlert("去支付");
    std::shared_ptr<KXPaymentViewController> cashier;
    ASSERT_TRUE(untilSettled([&] { return (cashier = top<KXPaymentViewController>()) != nullptr; }));
    EXPECT_EQ(cashier->type, 1);
    EXPECT_EQ(cashier->orderCode, *order->orderGoods->orderCode);
    // Both sides are compared as Money text, so a different spelling of the same amount does not
    // matter.
    EXPECT_EQ(cashier->amountMoney.text(), Money::leading(order->orderGoods->orderPayAmount).text());
    EXPECT_EQ(*cashier->alipayOrder->productName, "【锦葵坊商城】商城订单: " + cashier->orderCode);
    // The placed order's confirmation is no longer on the way back.
    for (const auto& vc : nav->viewControllers()) EXPECT_NE(vc, order);
}

TEST_F(OrderConfirmTest, RefusalsAreToldAndOnlyStatus200CountsAsPlaced) {
    openFromCart();
    chooseOption("2024");
    chooseOption("2019");
    // One row per answer to the submit. The same confirmation screen serves all of them in turn,
    // so each refusal has to leave it ready for another try.
    struct Case {
        const char* name;
        sandbox::Scripted script;
        const char* alert;  // nullptr: no alert
        bool redFrame;
        bool central = false;  // answered by the app, which takes the indicator down itself
    } cases[] = {
        {"address refused",
         sandbox::Scripted::withJson({{"status", "300"}, {"code", "29901036"}, {"suggestMsg", "该地址不支持配送"}}),
         "该地址不支持配送", true},
        {"server error", sandbox::Scripted::reply("500", "系统繁忙"), "系统繁忙", false},
        {"status 0", sandbox::Scripted::reply("0", "已受理"), nullptr, false},
        {"dropped", sandbox::Scripted::drop(), "网络请求出现异常", false},
        {"signed in elsewhere", sandbox::Scripted::reply("-1", "x"), nullptr, false, true},
        {"not a paid member", sandbox::Scripted::reply("918", "x"), nullptr, false, true},
    };
    for (auto& c : cases) {
        // Cleared by hand because the first case raises it, and the later ones must show that they
        // do not.
        order->addressAlarm = false;
        // Emptied so that a "dismiss" found below belongs to this case.
        seam->calls.clear();
        server->script(kOrderAddPath, c.script, 1);
        ASSERT_TRUE(tapId("order-commit")) << c.name;
        // The button and indicator checks make sense only once the answer has been handled, which
        // the end of submitting marks.
        ASSERT_TRUE(untilSettled([&] { return !order->submitting; })) << c.name;
        if (c.alert) {
            EXPECT_EQ(alertMessage(), c.alert) << c.name;
            closeAlert();
        } else {
            EXPECT_FALSE(alertShown()) << c.name;
        }
        EXPECT_EQ(order->addressAlarm, c.redFrame) << c.name;
        EXPECT_TRUE(order->toolView->commitBtn->isEnabled()) << c.name;
        // Holds for status 0 too: it shows no alert, yet it must not count as a placed order.
        EXPECT_FALSE(order->orderGoods) << c.name;
        if (c.central) {
            // Here the takedown is checked through the recorded "dismiss" call and not on the
            // indicator itself, which is then reset so the next case starts without one.
            EXPECT_NE(std::find(seam->calls.begin(), seam->calls.end(), "dismiss"), seam->calls.end()) << c.name;
            KXLoadHubView::reset();
        } else {
            EXPECT_FALSE(hubShowing()) << c.name;
        }
    }
    EXPECT_TRUE(server->mallState().orders("100861").empty());
}

TEST_F(OrderConfirmTest, CashCouponsTheMemberLacksOpenTheNoticeAndPlaceNothing) {
    // The order carries cash coupons; the member's account holds none.
    server->ledger().setCoupons("100861", 0);
    openFromCart();
    chooseOption("2024");
    chooseOption("2019");
    ASSERT_TRUE(tapId("order-commit"));
    // Waits for both the end of the submit and the notice on top, as either alone could be seen
    // too early.
    ASSERT_TRUE(untilSettled([&] { return !order->submitting && top<KXNormalLeakViewController>() != nullptr; }));
    EXPECT_FALSE(alertShown());
    EXPECT_FALSE(hubShowing());
    EXPECT_TRUE(server->mallState().orders("100861").empty());
    // The 3 bottles and 2 packs are still in the cart, so a refused order costs the member
    // nothing.
    EXPECT_EQ(server->mallState().cartPieces("100861"), 5);
}

TEST_F(OrderConfirmTest, AnOptionTheStoreCannotDeliverIsMarkedAndNeverChosen) {
    // Store 2020 offers pick-up in store, which it cannot deliver to this address.
    server->mallState().replaceCart("100861", {{"100036001", 1}});
    openFromCart();
    ASSERT_TRUE(tapId("order-delivery-2020"));
    std::shared_ptr<KXExpressSelectViewController> picker;
    ASSERT_TRUE(untilSettled([&] {
        picker = top<KXExpressSelectViewController>();
        return picker && !picker->isLoading && !picker->expressList.empty();
    }));
    EXPECT_EQ(driver().drawnTextFault("门店自提"), "");
    EXPECT_EQ(driver().drawnTextFault("(不支持配送)"), "");
    ASSERT_TRUE(tapId("express-202003"));
    EXPECT_EQ(alertMessage(), "该物流不支持当前配送区域");
    closeAlert();
    // The refused tap leaves the picker open, so the member can choose something else.
    EXPECT_EQ(top<KXExpressSelectViewController>(), picker);
    // Passes with no option chosen or with a different one; only the undeliverable 202003 is ruled
    // out.
    EXPECT_FALSE(order->storeList[0]->expressInfo && order->storeList[0]->expressInfo->expressId == "202003");
}

TEST_F(OrderConfirmTest, WithoutAnAddressDeliveryAsksForOneAndOrdersOpenTheList) {
    // The addresses are emptied before the cart is opened, so the confirmation finds none when it
    // asks for them.
    server->withState([](sandbox::Json& root) {
        root["addresses"]["100861"] = sandbox::Json::array();
        return 0;
    });
    auto cart = KXMallCartViewController::create();
    show(cart);
    settle();
    ASSERT_TRUE(tapId("cart-check-all"));
    settle();
    ASSERT_TRUE(tapText("去结算"));
    ASSERT_TRUE(untilSettled([&] { return (order = top<KXMallFullOrderViewController>()) != nullptr; }));
    ASSERT_TRUE(until([&] { return requestCount("/user/queryAddresses.action") > 0 && loadingDone(); }));
    EXPECT_FALSE(order->adressInfo);
    // Without an address the tap leads to an alert, not to the picker.
    ASSERT_TRUE(tapId("order-delivery-2024"));
    EXPECT_EQ(alertMessage(), "请选择您的收货地址之后再选择物流");
    closeAlert();

    // An empty summary takes the place of a placed order, so the way to the order list is tested
    // without submitting anything.
    order->orderGoods = KXMallOrderSummary::create();
    order->checkOrders();
    ASSERT_TRUE(untilSettled([&] { return top<KXMallOrderListViewController>() != nullptr; }));
    EXPECT_EQ(top<KXMallOrderListViewController>()->title(), "商城订单");
}

}  // namespace
