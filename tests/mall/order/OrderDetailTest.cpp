/*
 * Drives the order detail screen against the sandbox mall server that the base fixture holds. A
 * test places an order on that server, hands the screen a small record with its code and status,
 * and waits for isReloading to clear before it looks. Checks then read the drawn text, the three
 * buttons of the action bar, the rows of table section 2, or the requests the server recorded.
 * Replies can be scripted per path and are used up by count, so a script has to be set before the
 * request it is meant for.
 */
#include "mall/aftersale/KXApplyAfterServiceListViewController.h"
#include "mall/comment/KXCommentAddOneStepViewController.h"
#include "mall/guarantee/KXExpensiveAlertViewController.h"
#include "mall/guarantee/KXIndemnityProgressViewController.h"
#include "mall/order/KXMallLogisticsTrackViewController.h"
#include "mall/order/KXMallOrderDetailBuyerCell.h"
#include "mall/order/KXMallOrderDetailGoodsCell.h"
#include "mall/order/KXMallOrderDetailViewController.h"
#include "mall/order/MallOrdersTestEnv.h"
#include "mall/product/KXMallProductListViewController.h"
#include "mall/product/KXProductDetailViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kDetailOrderPath = "/order/getOrderDetail.action";
}

class OrderDetailTest : public MallOrdersTestEnv {
protected:
    // Empty until openWith or the test itself creates the screen. The fixture keeps hold of it so
    // a test can push other screens and pop back to this one.
    std::shared_ptr<KXMallOrderDetailViewController> detail;

    void SetUp() override {
        MallOrdersTestEnv::SetUp();
        signIn(kMember);
    }
    // Copies only the code and the status. Amounts, store name and goods lines that a test then
    // sees on the screen can't have come from this record.
    std::shared_ptr<KXMallChildOrder> childRecord(const sandbox::ChildOrderRow& child) {
        auto c = KXMallChildOrder::create();
        c->orderCode = child.orderCode;
        c->status = child.status;
        return c;
    }
    // The order is handed over before the screen is shown, so the first load already knows which
    // order to ask for. A failed assertion in here ends only this helper, not the test that called
    // it.
    void openWith(const std::function<void(KXMallOrderDetailViewController&)>& hand) {
        detail = KXMallOrderDetailViewController::create();
        hand(*detail);
        show(detail);
        ASSERT_TRUE(settledUntil([&] { return !detail->isReloading; }));
    }
    // A button left over from an earlier layout may keep its title while hidden, so title and
    // visibility are checked together. A match still counts as false when the whole bar is hidden.
    bool barShows(const char* title) {
        for (auto& b : {detail->handleView->leftBtn, detail->handleView->middleBtn, detail->handleView->rightBtn})
            if (!b->isHidden() && b->currentTitle() == title) return !detail->handleView->isHidden();
        return false;
    }
    // Taps the first visible button with this title and returns before FAIL, which is reached only
    // when none matched. It doesn't look at whether the bar itself is hidden.
    void pressBar(const char* title) {
        for (auto& b : {detail->handleView->leftBtn, detail->handleView->middleBtn, detail->handleView->rightBtn})
            if (!b->isHidden() && b->currentTitle() == title) {
                ASSERT_TRUE(driver().tap(*b)) << title;
                return;
            }
        FAIL() << "no button " << title;
    }
};

TEST_F(OrderDetailTest, AStoreOrderShowsStatusAddressStoreAndLines) {
    // The second argument is the status the order is put in; 40 reads as 待收货 further down.
    auto order = placeOrder({{"100136001", 1}}, 40);
    const auto& child = order.children[0];
    openWith([&](auto& d) { d.setOrderInfo(childRecord(child)); });
    EXPECT_EQ(detail->title(), "订单详情");
    EXPECT_TRUE(seen("子订单：" + child.orderCode));
    EXPECT_TRUE(seen("订单状态：待收货"));
    EXPECT_TRUE(seen("订单金额：￥" + sandbox::moneyText(child.total) + "+" + std::to_string(child.points) +
                     "现金券（含运费）"));
    // Caption and name are two labels, so they are looked for as two texts. The two trailing
    // spaces belong to the caption.
    EXPECT_TRUE(seen("收货人：  "));
    EXPECT_TRUE(seen("张伟"));
    EXPECT_TRUE(seen("13800001111"));
    EXPECT_TRUE(seen("广东深圳市南山区科技园南路88号"));
    EXPECT_TRUE(seen(child.storeName));
    EXPECT_TRUE(seen("山野集海南金钻凤梨"));
    // The price's value as a number: 99.90 reads 99.9.
    EXPECT_TRUE(seen("价格:¥99.9+2现金券"));
    EXPECT_TRUE(seen("数量：1"));
    EXPECT_TRUE(seen("申请贵就赔"));
    EXPECT_TRUE(barShows("查看物流"));
    EXPECT_TRUE(barShows("确认收货"));
    // Status 40 has two actions for three buttons, and the left one is the one left out.
    EXPECT_TRUE(detail->handleView->leftBtn->isHidden());
}

// A receiver's name of two lines: both start beside the caption, and the address moves down for them.
TEST_F(OrderDetailTest, ALongReceiverWrapsBesideItsCaption) {
    show(ui::ViewController::create());
    auto cell = KXMallOrderDetailBuyerCell::create();
    auto address = KXAddressInfo::create();
    address->realName = "欧阳慕容雪晴代收转交前台值班室保安大叔叔";
    address->mobile = "13912340000";
    address->provinceName = "广东";
    address->cityName = "深圳市";
    address->address = "科技园南区高新南七道18号";
    cell->setAdressInfo(address);
    // The height is worked out from the same address the cell shows, so the second line of the
    // name has to be counted in it.
    cell->setFrame({0, 100, 320, KXMallOrderDetailBuyerCell::heightFor(address)});
    app->window().addSubview(cell);
    driver().runLoop();
    for (const char* text : {"收货人：  ", "欧阳慕容雪晴代收转交前台值班室保安大叔叔", "13912340000",
                             "广东深圳市科技园南区高新南七道18号"})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    // Measures the drawn text instead of the label's frame, which may be wider than its text. Both
    // rectangles are converted to the same space before they are compared.
    const auto name = cell->receiverLab->convertRectTo(cell->receiverLab->drawnTextRect(), nullptr);
    const auto caption = cell->receiverCaptionLab->convertRectTo(cell->receiverCaptionLab->drawnTextRect(), nullptr);
    EXPECT_GT(name.height(), 30) << "two lines";
    // Half a point is allowed for rounding in the layout.
    EXPECT_GE(name.minX(), caption.maxX() - 0.5) << "no line under the caption";
    EXPECT_GE(cell->addressLab->frame().minY(), cell->receiverLab->frame().maxY());
}

TEST_F(OrderDetailTest, AMainOrderRecordOfTheListOpensTheSameScreen) {
    auto order = placeOrder({{"100016001", 1}, {"100001001", 1}}, 50);
    auto summary = KXMallOrderSummary::create();
    summary->orderCode = order.orderCode;
    summary->status = 50;
    // The delay keeps the reply away long enough to look at the table first. openWith can't be
    // used here, because it waits until the reload is over.
    server->script(kDetailOrderPath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    detail = KXMallOrderDetailViewController::create();
    detail->setOrderInfo(summary);
    show(detail);
    // Before the reply: no store, no lines.
    EXPECT_EQ(detail->tableView->numberOfRowsInSection(2), 2);
    ASSERT_TRUE(settledUntil([&] { return !detail->isReloading; }));
    // A main order goes out under the same field as a store order; only the code differs.
    EXPECT_EQ(sent(kDetailOrderPath, "orderCode"), order.orderCode);
    // Two goods were ordered, and the section has grown by two rows since the reply.
    EXPECT_EQ(detail->tableView->numberOfRowsInSection(2), 4);
    EXPECT_TRUE(barShows("去评价"));
    EXPECT_TRUE(barShows("申请售后"));
}

TEST_F(OrderDetailTest, TheBarFollowsEachReplyAndKeepsItsButtonsForOtherStatuses) {
    auto order = placeOrder({{"100016001", 1}});
    auto code = order.children[0].orderCode;
    // Payment is made on the main order's code, while shipping below goes by the store order's
    // code.
    server->mallState().markPaid(order.orderCode);
    // The local order was copied before the payment, so the record handed over is older than what
    // the server has. The screen has to follow the reply.
    openWith([&](auto& d) { d.setOrderInfo(childRecord(order.children[0])); });
    EXPECT_TRUE(detail->handleView->isHidden());  // 30: awaiting shipment
    server->mallState().ship(code);
    detail->reloadOrderDetail();
    ASSERT_TRUE(settledUntil([&] { return !detail->isReloading; }));
    EXPECT_FALSE(detail->handleView->isHidden());
    EXPECT_TRUE(barShows("确认收货"));
    // Status 20 brings no button layout of its own, so the buttons laid out for 40 stay.
    server->mallState().forceStatus(code, 20);
    detail->reloadOrderDetail();
    ASSERT_TRUE(settledUntil([&] { return !detail->isReloading; }));
    EXPECT_TRUE(barShows("确认收货"));
    // A failed reload, or a reply without an order, keeps what is shown; the next reload still works.
    for (auto fault : {sandbox::Scripted::drop(),
                       sandbox::Scripted::withJson(
                           {{"status", "200"}, {"message", ""}, {"data", nlohmann::ordered_json::array()}})}) {
        // The fault covers one request only, so the reload after the loop gets an ordinary reply
        // again.
        server->script(kDetailOrderPath, fault, 1);
        detail->reloadOrderDetail();
        ASSERT_TRUE(settledUntil([&] { return !detail->isReloading; }));
        EXPECT_TRUE(seen("子订单：" + code));
        EXPECT_TRUE(barShows("确认收货"));
        EXPECT_FALSE(alertShown());
    }
    detail->reloadOrderDetail();
    ASSERT_TRUE(settledUntil([&] { return !detail->isReloading; }));
    EXPECT_EQ(sent(kDetailOrderPath, "orderCode"), code);
}

TEST_F(OrderDetailTest, ConfirmingReceiptReloadsAndLaysTheBarOutForTheServersStatus) {
    auto order = placeOrder({{"100016001", 1}}, 40);
    const auto& child = order.children[0];
    openWith([&](auto& d) { d.setOrderInfo(childRecord(child)); });
    pressBar("确认收货");
    EXPECT_EQ(alertMessage(), "确定收到货了吗?");
    driver().answerAlert("确定");
    ASSERT_TRUE(until([&] { return toastText() == "确认成功"; }));
    // A second confirmation meanwhile sends nothing.
    EXPECT_EQ(requestCount("/order/confirmReceived.action"), 1u);
    EXPECT_FALSE(sentHas("/order/confirmReceived.action", "orderId"));
    driver().wait(2);
    // isReloading alone could still be false before the reload starts. Waiting for status 50 as
    // well makes sure the server's new state has arrived.
    ASSERT_TRUE(settledUntil([&] { return !detail->isReloading && detail->orderInfo->status == 50; }));
    EXPECT_TRUE(barShows("查看物流"));
    EXPECT_TRUE(barShows("申请售后"));
    EXPECT_TRUE(barShows("去评价"));
    EXPECT_TRUE(seen("订单状态：交易完成"));
}

TEST_F(OrderDetailTest, AFailedConfirmationSaysWhy) {
    auto order = placeOrder({{"100016001", 1}}, 40);
    openWith([&](auto& d) { d.setOrderInfo(childRecord(order.children[0])); });
    struct Case {
        sandbox::Scripted fault;
        // True when the failure is told in an alert, false when it is a toast.
        bool alert;
        const char* text;
    };
    // A refusal shows the server's own message in an alert. Status 0 without a message falls back
    // to a fixed toast, and a dropped connection to a fixed alert.
    const Case cases[] = {{sandbox::Scripted::reply("409", "订单状态已变更"), true, "订单状态已变更"},
                          {sandbox::Scripted::withJson({{"status", "0"}}), false, "网络出现问题,请稍后再试"},
                          {sandbox::Scripted::drop(), true, "网络请求出现异常"}};
    for (const auto& c : cases) {
        server->script("/order/confirmReceived.action", c.fault, 1);
        pressBar("确认收货");
        driver().answerAlert("确定");
        ASSERT_TRUE(until([&] { return !detail->isLoading && (alertShown() || !toastText().empty()); }));
        if (c.alert) {
            EXPECT_EQ(alertMessage(), c.text);
            closeAlert();
        } else {
            EXPECT_EQ(toastText(), c.text);
            // The old toast has to be gone before the next case, or its text would end that case's
            // wait before the new failure is shown.
            driver().wait(3);
        }
    }
    // After three failures the screen still holds the status it was opened with.
    EXPECT_EQ(detail->orderInfo->status, 40);
}

TEST_F(OrderDetailTest, BarAndRowsOpenTheirScreens) {
    auto order = placeOrder({{"100136001", 1}}, 50);
    const auto& child = order.children[0];
    openWith([&](auto& d) { d.setOrderInfo(childRecord(child)); });
    struct Case {
        const char* button;
        // Is polled until true. Until the new screen is on top the lookup gives null, which counts
        // as not there yet.
        std::function<bool()> arrived;
    };
    const Case cases[] = {
        {"查看物流",
         [&] {
             auto s = top<KXMallLogisticsTrackViewController>();
             return s && s->orderCode == child.orderCode;
         }},
        {"去评价",
         [&] {
             auto s = top<KXCommentAddOneStepViewController>();
             return s && s->orderCode == child.orderCode;
         }},
        {"申请售后",
         [&] {
             auto s = top<KXApplyAfterServiceListViewController>();
             return s && s->orderCode == child.orderCode && s->addressInfo &&
                    s->addressInfo->consignee == std::optional<std::string>("张伟");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        pressBar(c.button);
        ASSERT_TRUE(settledUntil(c.arrived));
        // Each button is pressed from the detail screen, so the pushed screen is taken off first,
        // without animation, and a reload that may have begun on return is waited out.
        nav->popToViewController(detail.get(), false);
        ASSERT_TRUE(settledUntil([&] { return !detail->isReloading; }));
    }
    // In section 2, row 0 is the store and the goods lines start at row 1.
    detail->tableView->userSelectRow(ui::IndexPath{2, 1});
    ASSERT_TRUE(settledUntil([&] { return top<KXProductDetailViewController>() != nullptr; }));
    // The product code is the SKU code without its last three digits: 100136001 gives 100136.
    EXPECT_EQ(top<KXProductDetailViewController>()->goodsId, std::optional<std::string>("100136"));
    nav->popToViewController(detail.get(), false);
    ASSERT_TRUE(settledUntil([&] { return !detail->isReloading; }));
    detail->tableView->userSelectRow(ui::IndexPath{2, 0});
    ASSERT_TRUE(settledUntil([&] { return top<KXMallProductListViewController>() != nullptr; }));
    auto products = top<KXMallProductListViewController>();
    EXPECT_EQ(products->title(), child.storeName);
    EXPECT_EQ(products->getSearchDataReq->searchType, std::optional<std::string>("10"));
}

TEST_F(OrderDetailTest, ThePriceGuaranteeButtonFollowsTheLine) {
    struct Case {
        int32_t state;
        std::optional<std::string> claimId;
        const char* title;
    };
    // An existing claim decides over the state: state 0 without a claim hides the button, but
    // state 0 with claim 17 still offers the progress.
    const Case cases[] = {{0, std::nullopt, nullptr},
                          {1, std::nullopt, "申请贵就赔"},
                          {2, std::nullopt, "查看申赔进度"},
                          {0, std::string("17"), "查看申赔进度"}};
    // One cell takes all four lines in turn, as a reused row would. The first line hides the
    // button, so the second passes only if it is shown again.
    auto cell = KXMallOrderDetailGoodsCell::create("x");
    for (const auto& c : cases) {
        auto line = KXMallOrderItem::create();
        line->setIsCanApplyGuijiupei(c.state);
        line->guijiupeiId = c.claimId;
        cell->setGoodsInfo(line);
        EXPECT_EQ(cell->guijiupeiBtn->isHidden(), c.title == nullptr) << c.state;
        if (c.title) EXPECT_EQ(cell->guijiupeiBtn->currentTitle(), c.title);
    }
    auto order = placeOrder({{"100136001", 1}}, 50);
    openWith([&](auto& d) { d.setOrderInfo(childRecord(order.children[0])); });
    ASSERT_TRUE(driver().tap("申请贵就赔"));
    ASSERT_TRUE(settledUntil([&] { return top<KXExpensiveAlertViewController>() != nullptr; }));
    auto explain = top<KXExpensiveAlertViewController>();
    // The explanation screen needs the store order's code, not the main order's, along with both
    // the SKU and the product code.
    EXPECT_EQ(explain->orderCode, order.children[0].orderCode);
    EXPECT_EQ(explain->productSKUCode, std::optional<std::string>("100136001"));
    EXPECT_EQ(explain->productCode, std::optional<std::string>("100136"));
}

TEST_F(OrderDetailTest, CustomerServiceChatsOrCallsTheHotline) {
    auto order = placeOrder({{"100016001", 1}}, 50);
    openWith([&](auto& d) { d.setOrderInfo(childRecord(order.children[0])); });
    detail->didConnectCustomerServiceWithTpye(2);
    driver().runLoop();
    EXPECT_NE(driver().alertText().find("锦葵坊客服竭诚为您服务"), std::string::npos);
    // The button's title is put together from the controller's own hotline text, so a new number
    // needs no change here.
    ASSERT_TRUE(driver().answerAlert("拨打电话 " + KXMallOrderDetailViewController::hotlineText()));
    // Stops the test on an empty list, since back() below has no defined result then.
    ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
    // rfind from position 0 that returns 0 means the URL starts with this scheme, whatever number
    // follows.
    EXPECT_EQ(ui::Application::shared().openedURLs().back().rfind("telprompt:", 0), 0u);
}
