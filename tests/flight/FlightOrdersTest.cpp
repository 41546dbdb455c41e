#include "HttpKit/Flight/KXFlightGetOrderInfoRequest.h"
#include "HttpKit/Flight/KXFlightOrderActions.h"
#include "HttpKit/Flight/KXFlightOrderListRequest.h"
#include "HttpKit/Flight/KXFlightOrderRequest.h"
#include "flight/FlightTestEnv.h"
#include "flight/KXFlightOrderDetailCells.h"
#include "flight/KXFlightOrderDetailViewController.h"
#include "flight/KXFlightOrderListCell.h"
#include "flight/KXFlightOrderListViewController.h"
#include "kit/loading/KXNullView.h"
#include "payment/KXPaymentViewController.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"

namespace {
constexpr const char* kOrderList = "/order/orderList.action";
constexpr const char* kOrderDetail = "/order/getOrderDetail.action";
constexpr const char* kOrderCancel = "/order/cancelOrder.action";
constexpr const char* kOrderDelete = "/order/deleteOrder.action";

class OrdersRoot : public KXFlightBaseViewController {
    FND_CREATE(OrdersRoot)
};
}  // namespace

// The member's flight orders: the paged list, one order's detail, paying what is due at the
// cashier, cancelling and deleting.
class FlightOrdersTest : public FlightTestEnv {
protected:
    std::shared_ptr<KXFlightOrderListViewController> list;

    void SetUp() override {
        FlightTestEnv::SetUp();
        registerFlightScreens();
    }

    void openList(const std::string& member = "100861") {
        signIn(member);
        show(OrdersRoot::create());
        list = KXFlightOrderListViewController::create();
        size_t before = requestCount(kOrderList);
        nav->pushViewController(list, false);
        ASSERT_TRUE(untilSettled([&] { return requestCount(kOrderList) > before && !list->loading && loadingDone(); }));
    }
    size_t rows() const { return list->orderList ? list->orderList->size() : 0; }
    // Drags the list up slowly until the next page was asked for and answered.
    void dragToNextPage() {
        const size_t before = requestCount(kOrderList);
        ASSERT_TRUE(dragUntil(*list->tableView,
                              [&] { return requestCount(kOrderList) > before && !list->loading && loadingDone(); }));
    }
    // How many flight orders the sandbox holds for the member, read from its answers page by page.
    size_t ordersInSandbox(const std::string& member) {
        size_t total = 0;
        for (int64_t page = 1; page < 100; ++page) {
            auto request = KXFlightOrderListRequest::create();
            request->user_id = member;
            request->page = page;
            auto reply = sendAndWait(request)->result.as<KXFlightOrderListResponse>();
            if (!reply || reply->orderList.empty()) break;
            total += reply->orderList.size();
        }
        return total;
    }
    // Opens the list's row whose order has the code.
    std::shared_ptr<KXFlightOrderDetailViewController> openOrder(const std::string& code) {
        for (size_t i = 0; i < rows(); ++i)
            if ((*list->orderList)[i]->orderCode == code) {
                list->tableView->scrollToRowAtIndexPath({0, static_cast<int>(i)}, ui::TableViewScrollPosition::Top,
                                                        false);
                driver().wait(0.3);
                list->tableView->userSelectRow({0, static_cast<int>(i)});
                EXPECT_TRUE(untilSettled([&] {
                    auto d = top<KXFlightOrderDetailViewController>();
                    return d && loadingDone() && requestCount(kOrderDetail) > 0;
                }));
                return top<KXFlightOrderDetailViewController>();
            }
        ADD_FAILURE() << "no row " << code;
        return nullptr;
    }
};

TEST_F(FlightOrdersTest, TwentyAPageUntilAnEmptyPageAndAFailedPageIsAskedAgain) {
    openList();
    EXPECT_EQ(rows(), 20u);
    EXPECT_EQ(sent(kOrderList, "pageNo"), "1");
    EXPECT_EQ(sent(kOrderList, "pageSize"), "20");
    EXPECT_EQ(sent(kOrderList, "isEnterprise"), "0");
    EXPECT_EQ(sent(kOrderList, "userId"), "100861");
    EXPECT_TRUE(seen("待付款"));
    EXPECT_TRUE(seen("深圳宝安国际机场T3"));
    EXPECT_FALSE(driver().findByTextContaining("下单人"));
    shot("flight-orders.png");
    // Page 2 fails: the rows stay, and the next drag at the end asks for page 2 again.
    const size_t total = ordersInSandbox("100861");
    ASSERT_GT(total, 20u);
    server->script(kOrderList, sandbox::Scripted::http(500), 1);
    dragToNextPage();
    EXPECT_EQ(rows(), 20u);
    EXPECT_EQ(sent(kOrderList, "pageNo"), "2");
    EXPECT_FALSE(list->finished);
    dragToNextPage();
    EXPECT_EQ(sent(kOrderList, "pageNo"), "2");
    EXPECT_EQ(rows(), std::min<size_t>(total, 40));
    // A short page does not end the paging; only the empty one after the last order does.
    const size_t pages = (total + 19) / 20;
    EXPECT_EQ(scrollToEnd(
                  *list->tableView, kOrderList, [&] { return !list->loading && loadingDone(); },
                  [&] { return list->finished; }),
              pages - 1);
    EXPECT_EQ(sent(kOrderList, "pageNo"), std::to_string(pages + 1));
    EXPECT_EQ(rows(), total);
}

TEST_F(FlightOrdersTest, AnEmptyOrFailedFirstPageShowsTheEmptyView) {
    struct Case {
        sandbox::Scripted reply;
        const char* text;
    };
    const Case cases[] = {
        {sandbox::Scripted::withJson({{"status", 200}, {"data", fnd::Value::array()}}), "您暂无机票订单"},
        {sandbox::Scripted::http(500), "机票订单查询失败，请稍后再试"},
        {sandbox::Scripted::reply("300", "系统繁忙"), "机票订单查询失败，请稍后再试"},
        {sandbox::Scripted::drop(), "机票订单查询失败，请稍后再试"},
    };
    for (const auto& c : cases) {
        server->script(kOrderList, c.reply, 1);
        openList();
        EXPECT_TRUE(seen(c.text)) << c.text;
        EXPECT_FALSE(list->tableView);
        EXPECT_FALSE(hubShowing());
    }
}

// Every status, the longest too, is drawn whole on its badge, clear of the places, the times and
// the row's arrow.
TEST_F(FlightOrdersTest, EachStatusBadgeShowsItsTextWholeBesideTheTimes) {
    auto root = OrdersRoot::create();
    show(root);
    for (const char* status : {"已付款待出票", "升舱处理中", "已取消", "待付款"}) {
        SCOPED_TRACE(status);
        auto order = KXFlightOrder::initWithDictionary(
            fnd::Value{{"orderShowStatus", status},
                       {"orderItemPOList", fnd::Value::array({fnd::Value{{"flightDate", "2026-01-08"},
                                                                         {"airlineName", "中国国际航空"},
                                                                         {"flightNo", "CA1304"},
                                                                         {"orgAirportName", "深圳宝安国际机场"},
                                                                         {"orgAirportTerminal", "T3"},
                                                                         {"dstAirportName", "北京首都国际机场"},
                                                                         {"dstAirportTerminal", "T3"},
                                                                         {"takeOffTime", "08:30"},
                                                                         {"arrivalTime", "11:45"}}})}});
        auto cell = KXFlightOrderListCell::create(false);
        cell->setFrame({0, 100, 320, 88});
        cell->setFlightOrder(order);
        root->view()->addSubview(cell);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->statusLab->text(), status);
        EXPECT_EQ(driver().checkDrawnText(*cell->statusLab), "");
        EXPECT_LE(gfx::measureText(status, gfx::Font::boldSystem(11)).width + 8, cell->statusLab->bounds().width())
            << "drawn at its size, not shrunk, with room at both ends";
        const gfx::Rect badge = cell->statusBadge->frame();
        EXPECT_LE(badge.maxX(), cell->contentView()->bounds().width()) << "clear of the arrow";
        for (const auto& label : {cell->dstPlaceLab, cell->arrivalLab})
            EXPECT_TRUE(badge.intersection(label->frame()).isEmpty()) << label->text();
        cell->removeFromSuperview();
    }
}

TEST_F(FlightOrdersTest, AnEnterpriseAccountSeesItsEmployeesOrdersWithWhoPlacedThem) {
    openList("200501");
    EXPECT_EQ(sent(kOrderList, "isEnterprise"), "1");
    EXPECT_TRUE(driver().findByTextContaining("下单人：陈静"));
    EXPECT_TRUE(driver().findByTextContaining("下单人：王经理"));
    // An employee's order opens with the employee named and no action of the account's own.
    std::string code;
    for (const auto& o : *list->orderList)
        if (o->orderType == 1 && o->status == 1) code = o->orderCode.value_or("");
    ASSERT_FALSE(code.empty());
    auto detail = openOrder(code);
    ASSERT_TRUE(detail);
    EXPECT_EQ(sent(kOrderDetail, "isEnterprise"), "1");
    EXPECT_FALSE(sent(kOrderDetail, "employeeId").empty());
    EXPECT_FALSE(detail->toolBar);
    EXPECT_FALSE(detail->showsCancelRow());
    // A member may not read another member's orders by naming them.
    signIn("100861");
    auto req = KXFlightOrderListRequest::create();
    req->user_id = "100861";
    req->employeeId = "200511";
    auto out = sendAndWait(req);
    ASSERT_TRUE(out->error);
    EXPECT_EQ(out->error->domain, "您不是企业账户");
}

TEST_F(FlightOrdersTest, AnUnpaidOrderIsPaidAtTheCashierAndItsPayBarGoesOnceNothingIsDue) {
    openList();
    auto detail = openOrder("JP10086100");
    ASSERT_TRUE(detail);
    EXPECT_TRUE(seen("JP10086100"));
    EXPECT_TRUE(seen("取消订单"));
    ASSERT_TRUE(detail->toolBar);
    EXPECT_EQ(detail->amountLab->text(), "￥3600.00");
    shot("flight-order-detail.png");
    // Read again while still due: still one bar.
    size_t firstReads = requestCount(kOrderDetail);
    detail->queryFlightOrderDetail();
    ASSERT_TRUE(untilSettled([&] { return requestCount(kOrderDetail) > firstReads && loadingDone(); }));
    size_t bars = 0;
    for (const auto& v : detail->view()->subviews())
        if (v->testId == "flight-detail.paybar") ++bars;
    EXPECT_EQ(bars, 1u);
    // The wallet is filled before the cashier opens: it reads the balance once, as it opens.
    server->ledger().setWallet("100861", 400000);
    ASSERT_TRUE(tapId("flight-detail.pay"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr; }));
    auto cashier = top<KXPaymentViewController>();
    EXPECT_EQ(cashier->type, 2);
    EXPECT_EQ(cashier->orderCode, "JP10086100");
    EXPECT_EQ(cashier->originCode, "JP10086100");
    EXPECT_EQ(cashier->orderID, "7710086100");
    EXPECT_EQ(cashier->amountMoney.text(), "3600.00");
    EXPECT_EQ(cashier->alipayOrder->amount.value_or(""), "3600.00");
    EXPECT_EQ(cashier->alipayOrder->productName.value_or(""), "【锦葵机票】订单编号:JP10086100");
    // Paid from the wallet at the cashier: the ledger has it paid and the detail's bar goes.
    ASSERT_TRUE(untilSettled([&] { return seen("钱包余额:￥4000.00") && loadingDone(); }));
    ASSERT_TRUE(tapId("payment.checkOut"));
    ASSERT_TRUE(untilSettled([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "支付成功！");
    EXPECT_EQ(server->ledger().find(sandbox::cashier::kFlight, "7710086100")->status, sandbox::PayStatus::Paid);
    EXPECT_EQ(server->ledger().wallet("100861"), 40000);
    closeAlert();
    ASSERT_TRUE(untilSettled([&] { return !detail->toolBar && loadingDone(); }));
    EXPECT_EQ(detail->flightOrder->orderShowStatus.value_or(""), "已付款待出票");
}

// 326.50 of the wallet went to the ￥3600.00 order at an earlier try: the bar and the cashier ask
// for the rest, and the wallet alone pays it.
TEST_F(FlightOrdersTest, APartPaidOrderAsksForTheRestAndTheWalletPaysIt) {
    openList();
    ASSERT_TRUE(server->ledger().payFromWallet(sandbox::cashier::kFlight, "7710086100", "100861", 32650));
    auto detail = openOrder("JP10086100");
    ASSERT_TRUE(detail && detail->toolBar);
    EXPECT_EQ(detail->amountLab->text(), "￥3273.50");
    EXPECT_TRUE(seen("￥3273.50"));
    server->ledger().setWallet("100861", 400000);
    ASSERT_TRUE(tapId("flight-detail.pay"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr && loadingDone(); }));
    auto cashier = top<KXPaymentViewController>();
    EXPECT_EQ(cashier->amountMoney.text(), "3600.00");
    EXPECT_EQ(cashier->payMoney().text(), "3273.50");
    EXPECT_EQ(cashier->alipayOrder->amount.value_or(""), "3273.50");
    EXPECT_TRUE(seen("商品金额:¥3600.00"));
    ASSERT_TRUE(untilSettled([&] { return seen("钱包余额:￥4000.00"); }));
    ASSERT_TRUE(tapId("payment.checkOut"));
    ASSERT_TRUE(untilSettled([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "支付成功！");
    EXPECT_EQ(server->lastRequest("/pay/payConfirm.action")->data.value("channelCode", ""), "vtr_wallet");
    EXPECT_EQ(server->lastRequest("/pay/payConfirm.action")->data.value("walletAmount", ""), "3273.500000");
    EXPECT_EQ(server->ledger().find(sandbox::cashier::kFlight, "7710086100")->status, sandbox::PayStatus::Paid);
    EXPECT_EQ(server->ledger().wallet("100861"), 72650);
}

TEST_F(FlightOrdersTest, CancelThenDeleteAndTheListFollows) {
    openList();
    auto detail = openOrder("JP10086100");
    ASSERT_TRUE(detail);
    ASSERT_TRUE(tapText("取消订单"));
    EXPECT_EQ(alertMessage(), "确定取消该航班订单？");
    driver().answerAlert("确定");
    ASSERT_TRUE(untilSettled([&] { return loadingDone() && requestCount(kOrderCancel) == 1; }));
    EXPECT_EQ(sent(kOrderCancel, "orderCode"), "JP10086100");
    EXPECT_FALSE(detail->toolBar);
    EXPECT_TRUE(seen("删除订单"));
    // The detail says what its list says.
    EXPECT_EQ(driver().drawnTextFault("已取消"), "");
    EXPECT_FALSE(seen("待付款"));
    EXPECT_EQ((*list->orderList)[0]->orderShowStatus.value_or(""), "已取消");
    EXPECT_EQ(server->ledger().find("7710086100")->status, sandbox::PayStatus::Closed);
    ASSERT_TRUE(tapText("删除订单"));
    EXPECT_EQ(alertMessage(), "确定删除该订单?");
    driver().answerAlert("删除");
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightOrderListViewController>() == list; }));
    EXPECT_EQ(toastText(), "订单删除成功");
    EXPECT_EQ(sent(kOrderDelete, "orderId"), "7710086100");
    EXPECT_NE((*list->orderList)[0]->orderCode.value_or(""), "JP10086100");
}

TEST_F(FlightOrdersTest, ACancelOrDeleteAnsweredWithStatusZeroFailsOnScreenAndInTheList) {
    openList();
    auto detail = openOrder("JP10086100");
    ASSERT_TRUE(detail);
    server->script(kOrderCancel, sandbox::Scripted::reply("0", "订单正在出票，不能取消"), 1);
    detail->cancelFilghtOrder();
    ASSERT_TRUE(untilSettled([&] { return loadingDone() && requestCount(kOrderCancel) == 1; }));
    EXPECT_EQ(toastText(), "订单取消失败");
    EXPECT_EQ(detail->flightOrder->status, 1);
    EXPECT_TRUE(detail->toolBar);
    EXPECT_EQ((*list->orderList)[0]->orderShowStatus.value_or(""), "待付款");
    // A cancelled order (the seeded third) whose delete is answered with 0: the row stays.
    nav->popViewController(false);
    driver().wait(0.5);
    auto cancelled = openOrder("JP10086102");
    ASSERT_TRUE(cancelled);
    server->script(kOrderDelete, sandbox::Scripted::reply("0", "删除失败"), 1);
    cancelled->deleteOrderWith(cancelled->flightOrder->orderId);
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightOrderListViewController>() == list && loadingDone(); }));
    EXPECT_EQ(toastText(), "订单删除失败");
    EXPECT_EQ((*list->orderList)[2]->orderCode.value_or(""), "JP10086102");
}

// The seeded second order: one guest on a fare of 1280.50 with taxes of 50 and 20 and the voucher
// delivery of 20. Its parts keep their cents, so they add up to the amount shown.
TEST_F(FlightOrdersTest, AnOrdersAmountAndItsPartsShowTheirCents) {
    openList();
    auto detail = openOrder("JP10086101");
    ASSERT_TRUE(detail);
    for (const char* text :
         {"￥1370.50", "(票价￥1280.50+机建￥50+燃油税￥20+行程单￥20)", "机票价￥1280.50", "机建￥50 燃油税￥20"})
        EXPECT_TRUE(seen(text)) << text;
}

// The customer-service row opens the sheet whose title stands whole on the sheet's light ground,
// not in grey over the dimmed order.
TEST_F(FlightOrdersTest, TheCustomerServiceSheetsTitleStandsOnTheSheet) {
    openList();
    auto detail = openOrder("JP10086101");
    ASSERT_TRUE(detail);
    detail->tableView->userSelectRow({detail->rulesSection(), 0});
    ASSERT_TRUE(untilSettled([&] { return !ui::ActionSheet::visibleSheets().empty(); }));
    EXPECT_EQ(driver().drawnTextFault("锦葵坊客服竭诚为您服务"), "");
    auto title = driver().findByText("锦葵坊客服竭诚为您服务");
    ASSERT_TRUE(title);
    const gfx::Rect r = title->convertRectTo(title->bounds(), nullptr);
    const gfx::Image picture = driver().snapshot();
    const gfx::Color ground =
        picture.pixel(static_cast<int>((r.x() + 2) * picture.scale()), static_cast<int>(r.midY() * picture.scale()));
    EXPECT_GT(ground.r, 0.9);
    EXPECT_GT(ground.g, 0.9);
}

TEST_F(FlightOrdersTest, APlacedOrderShowsThePassengersDocumentNumberAndTheCashBacksState) {
    signIn("100861");
    // The first flight's special economy cabin gives ¥20 cash back a ticket: booked for 张伟.
    auto booking = KXFlightOrderRequest::create();
    booking->contactPhone = "13800138000";
    auto traveller = KXPassengers::create();
    traveller->passengerId = "7001";
    booking->guestItems = {traveller};
    booking->cabin = KXFlightSKU::create();
    booking->cabin->productSKUId = "FL20260102-SZXBJS-0-B";
    auto placed = sendAndWait(booking)->result.as<KXFlightOrderResponse>();
    ASSERT_TRUE(placed && placed->filghtOrder);
    const std::string code = placed->filghtOrder->orderCode.value_or("");
    openList();
    auto detail = openOrder(code);
    ASSERT_TRUE(detail);
    EXPECT_TRUE(seen("￥20.00"));
    EXPECT_TRUE(seen("待返现"));
    detail->tableView->scrollToRowAtIndexPath({1, 0}, ui::TableViewScrollPosition::Middle, false);
    driver().wait(0.3);
    EXPECT_TRUE(seen("张伟"));
    EXPECT_TRUE(seen("身份证 : 440304198503123214"));
}

TEST_F(FlightOrdersTest, DetailSectionsFollowTheOrdersParts) {
    auto guest = KXFlightGuest::create();
    guest->certificateName = "护照";
    guest->certificateNumber = "E1234567";
    EXPECT_EQ(KXFlightOrderPassengerCell::documentLine(*guest), "护照 : E1234567");
    guest->certificateNumber.reset();
    EXPECT_EQ(KXFlightOrderPassengerCell::documentLine(*guest), "护照");
    guest->certificateName.reset();
    guest->certificateNumber = "E1234567";
    EXPECT_EQ(KXFlightOrderPassengerCell::documentLine(*guest), "身份证");
    openList();
    // The seeded upgrade (index 4) and change (index 5): their block after the contact row, the
    // rules row and customer service last; each pays its own trade number.
    auto upgrade = openOrder("JP10086104");
    ASSERT_TRUE(upgrade);
    EXPECT_EQ(upgrade->sectionCount(), 6);
    EXPECT_EQ(upgrade->amountLab ? upgrade->amountLab->text() : "", "￥680.00");
    server->ledger().setWallet("100861", 100000);
    auto payFee = [&](KXFlightOrderDetailViewController& detail, const std::string& trade, const char* amount,
                      const char* walletShown, std::int64_t walletLeft) {
        SCOPED_TRACE(trade);
        detail.flightPayment();
        ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr && loadingDone(); }));
        auto cashier = top<KXPaymentViewController>();
        EXPECT_EQ(cashier->orderCode, trade);
        EXPECT_EQ(cashier->alipayOrder->amount.value_or(""), amount);
        ASSERT_TRUE(untilSettled([&] { return seen(walletShown) && loadingDone(); }));
        ASSERT_TRUE(tapId("payment.checkOut"));
        ASSERT_TRUE(untilSettled([&] { return alertShown() && loadingDone(); }));
        EXPECT_EQ(alertMessage(), "支付成功！");
        auto fee = server->ledger().findByCode(trade);
        ASSERT_TRUE(fee);
        EXPECT_EQ(fee->status, sandbox::PayStatus::Paid);
        EXPECT_EQ(server->ledger().wallet("100861"), walletLeft);
        closeAlert();
        // Paid, the detail read again asks for nothing more.
        ASSERT_TRUE(untilSettled([&] { return !detail.toolBar && loadingDone(); }));
    };
    payFee(*upgrade, "JP10086104_R_77", "680.00", "钱包余额:￥1000.00", 32000);
    EXPECT_EQ(top<KXPaymentViewController>(), nullptr);
    show(OrdersRoot::create());
    list = KXFlightOrderListViewController::create();
    nav->pushViewController(list, false);
    ASSERT_TRUE(untilSettled([&] { return !list->loading && loadingDone() && rows() > 0; }));
    auto change = openOrder("JP10086105");
    ASSERT_TRUE(change);
    // The change order also carries the voucher delivery (every fourth from the second).
    EXPECT_EQ(change->sectionCount(), 7);
    payFee(*change, "JP10086105_A_5", "120.00", "钱包余额:￥320.00", 20000);
}

// The seeded upgrade (index 4) left unpaid closes two hours after it was asked: the list and the
// detail read after show the issued ticket again, the upgrade cancelled and nothing to pay.
TEST_F(FlightOrdersTest, AnUpgradeLeftUnpaidClosesAndTheOrderShowsTheIssuedTicketAgain) {
    // The row's status badge as drawn, once the row is scrolled into view.
    auto rowStatus = [&](const std::string& code) -> std::string {
        for (size_t i = 0; i < rows(); ++i) {
            if ((*list->orderList)[i]->orderCode != code) continue;
            const ui::IndexPath row{0, static_cast<int>(i)};
            list->tableView->scrollToRowAtIndexPath(row, ui::TableViewScrollPosition::Middle, false);
            std::shared_ptr<KXFlightOrderListCell> cell;
            EXPECT_TRUE(untilSettled([&] {
                cell = std::dynamic_pointer_cast<KXFlightOrderListCell>(list->tableView->cellForRowAtIndexPath(row));
                return cell && driver().isVisible(*cell->statusLab);
            }));
            if (!cell || !driver().checkDrawnText(*cell->statusLab).empty()) return "<not drawn whole>";
            return cell->statusLab->text();
        }
        return "<no row>";
    };
    openList();
    EXPECT_EQ(rowStatus("JP10086104"), "升舱处理中");
    auto detail = openOrder("JP10086104");
    ASSERT_TRUE(detail);
    EXPECT_TRUE(seen("￥680.00"));
    EXPECT_TRUE(detail->toolBar);

    nav->popViewController(false);
    driver().wait(2 * 3600 + 60);  // the member leaves the phone for two hours
    show(OrdersRoot::create());
    list = KXFlightOrderListViewController::create();
    nav->pushViewController(list, false);
    ASSERT_TRUE(untilSettled([&] { return !list->loading && loadingDone() && rows() > 0; }));
    EXPECT_EQ(rowStatus("JP10086104"), "出票成功");
    detail = openOrder("JP10086104");
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->flightOrder->orderCode.value_or(""), "JP10086104");
    EXPECT_FALSE(detail->toolBar);
    EXPECT_FALSE(driver().findByTestId("flight-detail.paybar"));
    EXPECT_FALSE(seen("￥680.00"));
    EXPECT_FALSE(seen("升舱处理中"));
    EXPECT_TRUE(seen("出票成功"));
    detail->tableView->scrollToRowAtIndexPath({3, 0}, ui::TableViewScrollPosition::Top, false);
    EXPECT_TRUE(untilSettled([&] { return seen("升舱取消"); }));
    EXPECT_TRUE(seen("头等舱"));
}

// Every fault of the detail's read, cancel and delete leaves the order as it was, on screen and in
// the list; a reply the app answers itself (-1, 918) tells nothing more.
TEST_F(FlightOrdersTest, TheDetailsReadCancelAndDeleteKeepTheOrderOnEveryFault) {
    struct Fault {
        const char* name;
        sandbox::Scripted reply;
        const char* told;  // "" when the request layer answers itself
    };
    const Fault faults[] = {
        {"server error", sandbox::Scripted::http(500), "服务器请求异常"},
        {"dropped", sandbox::Scripted::drop(), "网络请求出现异常"},
        {"signed in elsewhere", sandbox::Scripted::reply("-1", "您的账号已在别处登录"), ""},
        {"not a paid member", sandbox::Scripted::reply("918", "请先开通会员"), ""},
        {"status 0", sandbox::Scripted::reply("0", "订单系统繁忙"), "订单系统繁忙"},
    };
    openList();
    auto detail = openOrder("JP10086100");
    ASSERT_TRUE(detail);
    for (const auto& f : faults) {
        SCOPED_TRACE(std::string("read: ") + f.name);
        server->script(kOrderDetail, f.reply, 1);
        size_t reads = requestCount(kOrderDetail);
        detail->queryFlightOrderDetail();
        // The server counts the read before the app has its answer: wait for what the app does with it.
        ASSERT_TRUE(untilSettled(
            [&] { return requestCount(kOrderDetail) > reads && (*f.told ? alertShown() : askedToDismiss()); }));
        if (*f.told) {
            EXPECT_EQ(alertMessage(), f.told);
            closeAlert();
        } else {
            EXPECT_FALSE(alertShown());
            EXPECT_TRUE(centralDismissed());
        }
        EXPECT_EQ(detail->flightOrder->orderCode.value_or(""), "JP10086100");
        EXPECT_TRUE(detail->toolBar);
    }
    for (const auto& f : faults) {
        SCOPED_TRACE(std::string("cancel: ") + f.name);
        ui::Hud::hideAll();
        server->script(kOrderCancel, f.reply, 1);
        size_t cancels = requestCount(kOrderCancel);
        detail->cancelFilghtOrder();
        ASSERT_TRUE(untilSettled([&] { return requestCount(kOrderCancel) > cancels && !detail->busy; }));
        if (*f.told)
            EXPECT_EQ(toastText(), "订单取消失败");
        else
            EXPECT_TRUE(centralDismissed());
        EXPECT_EQ(detail->flightOrder->status, 1);
        EXPECT_TRUE(detail->toolBar);
        EXPECT_EQ((*list->orderList)[0]->orderShowStatus.value_or(""), "待付款");
    }
    EXPECT_EQ(server->ledger().find("7710086100")->status, sandbox::PayStatus::Unpaid);
    nav->popViewController(false);
    driver().wait(0.5);
    // The seeded cancelled order: a failed delete keeps its row; the screen goes back unless the
    // app answered the reply itself.
    for (const auto& f : faults) {
        SCOPED_TRACE(std::string("delete: ") + f.name);
        ui::Hud::hideAll();
        if (top<KXFlightOrderListViewController>() == list) ASSERT_TRUE(detail = openOrder("JP10086102"));
        server->script(kOrderDelete, f.reply, 1);
        size_t deletes = requestCount(kOrderDelete);
        detail->deleteOrderWith(detail->flightOrder->orderId);
        ASSERT_TRUE(untilSettled([&] { return requestCount(kOrderDelete) > deletes && !detail->busy; }));
        if (*f.told) {
            ASSERT_TRUE(untilSettled([&] { return top<KXFlightOrderListViewController>() == list; }));
            EXPECT_EQ(toastText(), std::string(f.name) == "status 0" ? "订单删除失败" : f.told);
        } else {
            EXPECT_TRUE(centralDismissed());
            EXPECT_EQ(top<KXFlightOrderDetailViewController>(), detail);
        }
        EXPECT_EQ((*list->orderList)[2]->orderCode.value_or(""), "JP10086102");
    }
}
