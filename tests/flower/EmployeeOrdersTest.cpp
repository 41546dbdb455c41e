/*
 * Drives the screen on which an enterprise account reads one employee's flight, hotel and flower
 * orders, checking the requests sent as well as the rows and texts drawn. The flight tab loads as
 * the screen opens, the other two when they are first chosen, and each keeps its rows afterwards.
 * All three ask on the same path, so a scripted reply goes to whichever request comes next. A
 * script for flights therefore has to be set before open(), and one for another tab only after the
 * flights have arrived.
 */
#include <memory>
#include <string>
#include <vector>

#include "FlowerTestEnv.h"
#include "flower/KXEmployeeFlowerOrderCell.h"
#include "flower/KXEmployeesOrderViewController.h"
#include "kit/KXCustomNavItemViewController.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/KXNullView.h"
#include "member/KXAccoutSecurityViewController.h"
#include "platform/ui/TableView.h"

// An enterprise account's view of one employee's orders.
class EmployeeOrdersTest : public FlowerTestEnv {
protected:
    std::shared_ptr<KXEmployeesOrderViewController> screen;
    // Makes the screen by its registered name, as other code would, with the employee passed in as
    // parameters. The name ends up in the title, as in "陈静的订单". The cast gives null if the
    // registry made some other screen, and the ASSERT then stops before it is shown.
    void open(const char* employeeId, const char* name) {
        signIn(kManager);
        auto made = ScreenRegistry::shared().make(screens::kEmployeesOrder,
                                                  fnd::Value{{"user_id", employeeId}, {"real_name", name}});
        screen = std::dynamic_pointer_cast<KXEmployeesOrderViewController>(made);
        ASSERT_TRUE(screen);
        show(screen);
    }
    // The tabs' requests share one path; the business type tells them apart ("02" flights,
    // "03" hotels, "04" flowers).
    size_t requestsOf(const std::string& businessType) {
        size_t n = 0;
        // The comparison counts as 1 or 0, so n is the number of requests with this business type.
        for (const auto& r : server->requestsTo(kListPath)) n += r.field("businessType") == businessType;
        return n;
    }
    size_t flowerRequests() { return requestsOf("04"); }
    std::string sentBy(const std::string& businessType, const std::string& key) {
        auto all = server->requestsTo(kListPath);
        // Searches from the newest request back, so that after a second page "pageNo" reads "2"
        // and not the "1" of the first request.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->field("businessType") == businessType) return it->field(key);
        // A text that no field would hold, so a missing request shows plainly in the failure
        // message instead of passing for an empty field.
        return "<no request>";
    }
    std::string sentByFlowers(const std::string& key) { return sentBy("04", key); }
    // A tab is done once it shows rows or its empty text.
    static bool settled(const EmployeeOrderTabView& tab, size_t rows) {
        // Not loading is not enough by itself: that also holds before the first request starts.
        // Rows or the empty view prove that an answer was handled.
        return !tab.isLoading && (tab.nullView || rows > 0);
    }
    bool flightsShown() {
        return untilSettled([&] {
            return settled(*screen->flightOrderView(), screen->flightOrderView()->filghtOrderList.size()) &&
                   loadingDone();
        });
    }
    bool hotelsShown() {
        return untilSettled([&] {
            return settled(*screen->hotelOrderView(), screen->hotelOrderView()->hotelOrderList.size()) && loadingDone();
        });
    }
};

TEST_F(EmployeeOrdersTest, TheFlowerTabListsTheEmployeesOrdersFiveAPage) {
    open("200511", "陈静");
    EXPECT_EQ(screen->title(), "陈静的订单");
    EXPECT_TRUE(shows("机票"));
    EXPECT_TRUE(shows("鲜花"));
    ASSERT_TRUE(tapText("鲜花"));
    ASSERT_TRUE(untilSettled([&] { return !screen->flowersOrderView()->isLoading && loadingDone(); }));
    EXPECT_EQ(sentByFlowers("employeeId"), "200511");
    EXPECT_EQ(sentByFlowers("userId"), kManager);
    EXPECT_EQ(sentByFlowers("pageSize"), "5");
    EXPECT_EQ(sentByFlowers("isEnterprise"), "1");
    // A reference to the screen's own tab, so the later size check sees the list as it is then.
    auto& tab = *screen->flowersOrderView();
    // One page only: this employee has more flower orders, which a drag to the end would fetch.
    ASSERT_EQ(tab.flowersOrderList.size(), 5u);
    EXPECT_TRUE(shows("收花人：刘洋"));
    EXPECT_TRUE(shows("未支付"));
    // The helper returns a description of what is wrong with the drawn text, so an empty string
    // means it is drawn as expected.
    EXPECT_EQ(driver().drawnTextFault("花名：" + tab.flowersOrderList[0]->shownItem()->productName.value_or("")), "");
    shot("employee-orders.png");

    // Back to flights and again to flowers: the rows stay, nothing is asked again.
    size_t asked = flowerRequests();
    ASSERT_TRUE(tapText("机票"));
    driver().wait(0.5);
    ASSERT_TRUE(tapText("鲜花"));
    driver().wait(0.5);
    EXPECT_EQ(flowerRequests(), asked);
    EXPECT_EQ(tab.flowersOrderList.size(), 5u);
}

TEST_F(EmployeeOrdersTest, TheFlowerRowShowsTheChosenDeliveryDay) {
    // The shop's "deliveryTime" of an order for 2026-01-04: 09:00 that day in China.
    auto order = std::make_shared<KXFlowerOrderSummary>();
    // Seconds since 1970, here 01:00 UTC on 4 January. The row shows only the day and leaves out
    // the hour.
    order->deliveryTime = "1767488400";
    order->orderPayAmount = "238.00";
    KXEmployeeFlowerOrderCell cell;
    cell.setOrder(order);
    EXPECT_EQ(cell.sendTimeLabel->text(), "送花时间: 2026-01-04");
}

// Every tab is read-only: a row tap opens nothing.
TEST_F(EmployeeOrdersTest, ARowTapPushesNothing) {
    signIn(kManager);
    // A plain screen goes underneath and the order screen is pushed onto it, which open() does not
    // do. The bar is thus tested in a place where a back item belongs.
    show(ui::ViewController::create());
    auto made = ScreenRegistry::shared().make(screens::kEmployeesOrder,
                                              fnd::Value{{"user_id", "200511"}, {"real_name", "陈静"}});
    screen = std::dynamic_pointer_cast<KXEmployeesOrderViewController>(made);
    ASSERT_TRUE(screen);
    nav->pushViewController(screen, false);
    ASSERT_TRUE(flightsShown());
    // Taken once the order screen is on the stack, so any screen pushed by a row tap would make
    // the count larger.
    const size_t depth = nav->viewControllers().size();
    for (const char* tab : {"机票", "酒店", "鲜花"}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(tapText(tab));
        ASSERT_TRUE(untilSettled([&] { return loadingDone(); }));
        // The table is looked up by the chosen tab's own test id, so a row of another tab cannot
        // be tapped by mistake.
        auto table = std::dynamic_pointer_cast<ui::TableView>(
            driver().findByTestId(std::string("employeeOrders.") + (tab == std::string("机票")   ? "flights"
                                                                    : tab == std::string("酒店") ? "hotels"
                                                                                                 : "flowers")));
        ASSERT_TRUE(table);
        // Without at least one row the tap would prove nothing, so each tab must have orders for
        // this employee.
        ASSERT_TRUE(until([&] { return table->numberOfRowsInSection(0) > 0; }));
        auto cell = table->cellForRowAtIndexPath({0, 0});
        ASSERT_TRUE(cell);
        ASSERT_TRUE(driver().tap(*cell));
        // Leaves time for a push to happen before the depth is compared.
        driver().wait(0.6);
        EXPECT_EQ(nav->viewControllers().size(), depth);
    }
    // The screen keeps the bar of its own theme whichever tab is shown: no flight screen's blue bar.
    EXPECT_EQ(KXCustomNavItemViewController::themeOf(*nav), 1u);
    EXPECT_FALSE(driver().findByTextContaining("返回"));
}

// The member's own road: account and security, the employee list, a row. The bar carries the
// screen's own back item, not the platform's "‹ 返回".
TEST_F(EmployeeOrdersTest, TheRoadFromAccountAndSecurityShowsTheScreensBackItem) {
    signIn(kManager);
    show(KXAccoutSecurityViewController::create());
    ASSERT_TRUE(driver().waitForText("我的员工"));
    ASSERT_TRUE(tapText("我的员工"));
    ASSERT_TRUE(driver().waitForText("陈静"));
    ASSERT_TRUE(tapText("陈静"));
    ASSERT_TRUE(driver().waitForText("陈静的订单"));
    // Here the app itself made the screen, so it is fetched from the top of the stack for
    // flightsShown(), which reads the member.
    screen = top<KXEmployeesOrderViewController>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(flightsShown());
    EXPECT_FALSE(driver().findByTextContaining("返回"));
    auto back = driver().findByTestId("back");
    ASSERT_TRUE(back);
    ASSERT_TRUE(driver().tap(*back));
    ASSERT_TRUE(driver().waitForText("员工列表"));
    EXPECT_FALSE(driver().findByText("陈静的订单"));
}

TEST_F(EmployeeOrdersTest, AnEmployeeWithoutOrdersAndAStrangerAreTold) {
    // An empty name is enough, as the request goes by the employee's id.
    open("200513", "");
    ASSERT_TRUE(tapText("鲜花"));
    ASSERT_TRUE(untilSettled([&] { return !screen->flowersOrderView()->isLoading && loadingDone(); }));
    ASSERT_TRUE(screen->flowersOrderView()->nullView);
    EXPECT_EQ(screen->flowersOrderView()->nullView->descInfo(), "暂无鲜花订单");

    // Someone not of this enterprise: the shop refuses the list.
    open("100861", "张伟");
    ASSERT_TRUE(tapText("鲜花"));
    ASSERT_TRUE(untilSettled([&] { return !screen->flowersOrderView()->isLoading && loadingDone(); }));
    // A refusal has its own text. It must not read like an employee who has no orders.
    EXPECT_EQ(screen->flowersOrderView()->nullView->descInfo(), "鲜花订单查询失败，请稍后再试");
}

TEST_F(EmployeeOrdersTest, TheFlightAndHotelTabsAskForTheEmployeesOrdersInEnterpriseMode) {
    open("200511", "陈静");
    ASSERT_TRUE(flightsShown());
    // Two ids travel together: employeeId says whose orders are wanted, userId who is asking.
    // Mixing them up would list the manager's own orders.
    EXPECT_EQ(sentBy("02", "employeeId"), "200511");
    EXPECT_EQ(sentBy("02", "userId"), kManager);
    EXPECT_EQ(sentBy("02", "isEnterprise"), "1");
    EXPECT_EQ(sentBy("02", "pageNo"), "1");
    EXPECT_EQ(sentBy("02", "pageSize"), "20");
    // Refers to the tab's live list, not a copy. The size compared at the end of the test is
    // therefore the current one, against the number saved in rows.
    auto& flights = screen->flightOrderView()->filghtOrderList;
    ASSERT_FALSE(flights.empty());
    for (const auto& o : flights) EXPECT_EQ(o->buyerId.value_or(""), "200511");
    EXPECT_TRUE(shows("乘机人:张伟、李娜"));
    shot("employee-orders-flights.png");

    ASSERT_TRUE(tapText("酒店"));
    ASSERT_TRUE(hotelsShown());
    EXPECT_EQ(sentBy("03", "employeeId"), "200511");
    EXPECT_EQ(sentBy("03", "userId"), kManager);
    EXPECT_EQ(sentBy("03", "isEnterprise"), "1");
    EXPECT_EQ(sentBy("03", "pageNo"), "1");
    EXPECT_EQ(sentBy("03", "pageSize"), "10");
    ASSERT_FALSE(screen->hotelOrderView()->hotelOrderList.empty());
    EXPECT_TRUE(driver().findByTextContaining("入住日期:"));
    shot("employee-orders-hotels.png");

    // Back and forth: each tab keeps its rows and asks nothing again.
    const size_t flightAsks = requestsOf("02"), hotelAsks = requestsOf("03"), rows = flights.size();
    for (const char* tab : {"机票", "酒店", "机票"}) {
        ASSERT_TRUE(tapText(tab));
        driver().wait(0.5);
    }
    EXPECT_EQ(requestsOf("02"), flightAsks);
    EXPECT_EQ(requestsOf("03"), hotelAsks);
    EXPECT_EQ(flights.size(), rows);
    EXPECT_TRUE(shows("乘机人:张伟、李娜"));
}

// The rows as the member reads them, each order alone on its tab. A flight row's amount is what
// the order cost with an upgrade or change still being paid and a delivered voucher added, in
// whole yuan.
TEST_F(EmployeeOrdersTest, EachRowShowsItsAmountAndTexts) {
    // Builds a complete paid ticket and lets a case replace single fields. With {"status", "1024"}
    // in extra, only the status changes and the amount stays 980.00.
    auto flight = [](fnd::Value extra) {
        fnd::Value o{{"orderId", "7001"},
                     {"orderCode", "JP7001"},
                     {"buyerId", "200511"},
                     {"orderType", "1"},
                     {"status", "2"},
                     {"orderShowStatus", "待出票"},
                     {"orderPayAmount", "980.00"},
                     {"orderItemPOList", fnd::Value::array({{{"airlineName", "中国国际航空"},
                                                             {"flightNo", "CA1301"},
                                                             {"orgAirportName", "首都机场"},
                                                             {"dstAirportName", "宝安机场"},
                                                             {"flightDate", "2026-01-08 08:00:00"},
                                                             {"takeOffTime", "08:00"},
                                                             {"arrivalTime", "11:25"}}})},
                     {"guestPOList", fnd::Value::array({{{"name", "陈静"}}, {{"name", "刘洋"}}})}};
        for (auto it = extra.begin(); it != extra.end(); ++it) o[it.key()] = it.value();
        return o;
    };
    // The hotel counterpart of flight(). Its amount is rounded to the nearest yuan as well:
    // 1541.60 is shown as ¥1542 and 238.40 as ¥238.
    auto hotel = [](fnd::Value extra) {
        fnd::Value o{{"orderId", "8001"},
                     {"orderCode", "JD8001"},
                     {"buyerId", "200511"},
                     {"orderType", "1"},
                     {"status", "64"},
                     {"orderTotalAmount", "1541.60"},
                     {"orderItemPOList", fnd::Value::array({{{"productName", "深圳香格里拉酒店华强店"}}})},
                     {"guestPOList", fnd::Value::array({{{"name", "陈静"}}})},
                     {"startTimeSpan", "2026-01-08 14:00:00"},
                     {"endTimeSpan", "2026-01-10 12:00:00"}};
        for (auto it = extra.begin(); it != extra.end(); ++it) o[it.key()] = it.value();
        return o;
    };
    // An upgrade, change or voucher attached to a flight order. Its own status, apart from the
    // order's, decides whether payTotal is added.
    auto part = [](int status, const char* payTotal) { return fnd::Value{{"status", status}, {"payTotal", payTotal}}; };
    struct Case {
        const char* name;
        bool hotelTab;
        fnd::Value order;
        // Only the texts that matter to the case; other texts on the row are not checked.
        std::vector<std::string> texts;
    };
    // The sum is rounded once, at the end. An upgrade counts when the order is at 1024 and the
    // part at 1: 980.00 + 350.40 = 1330.40, shown as ¥1330. With the part at 2, or the order at
    // 32, it stays ¥980. A change at 1 on an order at 32 gives 1100.60, shown as ¥1101, and a
    // voucher at 2 brings that to 1120.60, shown as ¥1121. A voucher at 1 adds nothing. A hotel
    // status outside the known ones falls back to the order's own description.
    const Case cases[] = {
        {"a paid ticket",
         false,
         flight({}),
         {"中国国际航空", "首都机场(2026-01-08-08:00) - 宝安机场(11:25)", "乘机人:陈静、刘洋", "¥980", "待出票"}},
        {"an upgrade being paid",
         false,
         flight({{"status", "1024"}, {"ticketRiseCabinPO", part(1, "350.40")}}),
         {"¥1330"}},
        {"an upgrade paid already",
         false,
         flight({{"status", "1024"}, {"ticketRiseCabinPO", part(2, "350.40")}}),
         {"¥980"}},
        {"an upgrade on an order in another state",
         false,
         flight({{"status", "32"}, {"ticketRiseCabinPO", part(1, "350.40")}}),
         {"¥980"}},
        {"a change being paid", false, flight({{"status", "32"}, {"ticketAlertedPO", part(1, "120.60")}}), {"¥1101"}},
        {"a change and a delivered voucher",
         false,
         flight({{"status", "32"}, {"ticketAlertedPO", part(1, "120.60")}, {"ticketJourneyPO", part(2, "20.00")}}),
         {"¥1121"}},
        {"a voucher not delivered yet, no passengers",
         false,
         flight({{"ticketJourneyPO", part(1, "20.00")}, {"guestPOList", fnd::Value::array()}}),
         {"¥980", "乘机人:"}},
        {"a paid stay",
         true,
         hotel({}),
         {"深圳香格里拉酒店华强店", "入住人:陈静", "入住日期:2026-01-08 - 2026-01-10", "¥1542", "已付款"}},
        {"a stay awaiting payment",
         true,
         hotel({{"status", "32"}, {"orderTotalAmount", "238.40"}}),
         {"待付款", "¥238"}},
        {"a status the app does not list",
         true,
         hotel({{"status", "128"}, {"orderStatusDesc", "部分退款"}}),
         {"部分退款"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A page holding just this order, so a text that is found can only come from its row.
        const auto page = sandbox::Scripted::withJson({{"status", "200"}, {"data", fnd::Value::array({c.order})}});
        if (!c.hotelTab) server->script(kListPath, page, 1);
        open("200511", "陈静");
        ASSERT_TRUE(flightsShown());
        if (c.hotelTab) {
            // Set only now, because the flight request made by open() would otherwise have used up
            // the reply.
            server->script(kListPath, page, 1);
            ASSERT_TRUE(tapText("酒店"));
            ASSERT_TRUE(hotelsShown());
        }
        for (const auto& text : c.texts) EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    }
}

// A tab without rows shows its own text in the table's place, and a tap on it asks nothing again.
TEST_F(EmployeeOrdersTest, ATabWithoutRowsTellsWhyAndOffersNoReload) {
    struct Case {
        const char* tab;
        const char* businessType;
        sandbox::Scripted reply;
        const char* text;
    };
    // An empty list and a failure give different texts. An HTTP error, a dropped connection and a
    // refusal by the shop all count as failures.
    const Case cases[] = {
        {"机票", "02", sandbox::Scripted::withJson({{"status", "200"}, {"data", fnd::Value::array()}}), "暂无机票订单"},
        {"机票", "02", sandbox::Scripted::http(500), "机票订单查询失败，请稍后再试"},
        {"酒店", "03", sandbox::Scripted::withJson({{"status", "200"}, {"data", fnd::Value::array()}}), "暂无酒店订单"},
        {"酒店", "03", sandbox::Scripted::drop(), "酒店订单查询失败，请稍后再试"},
        {"鲜花", "04", sandbox::Scripted::reply("300", "系统繁忙"), "鲜花订单查询失败，请稍后再试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The flight tab asks during open(), so its reply must be ready by then; the others ask
        // when tapped.
        const bool first = std::string(c.tab) == "机票";
        if (first) server->script(kListPath, c.reply, 1);
        open("200511", "陈静");
        ASSERT_TRUE(flightsShown());
        if (!first) {
            server->script(kListPath, c.reply, 1);
            ASSERT_TRUE(tapText(c.tab));
        }
        ASSERT_TRUE(untilSettled([&] { return shows(c.text) && loadingDone(); }));
        // Counted after the tab has settled, so only a request caused by the tap on the text could
        // raise it.
        const size_t asked = requestsOf(c.businessType);
        ASSERT_TRUE(tapText(c.text));
        driver().wait(0.5);
        EXPECT_EQ(requestsOf(c.businessType), asked);
        EXPECT_FALSE(hubShowing());
    }
}

// A later page that fails leaves the rows shown and is asked for again by the next drag to the end.
TEST_F(EmployeeOrdersTest, AFailedLaterPageIsAskedForAgain) {
    open("200511", "陈静");
    ASSERT_TRUE(flightsShown());
    ASSERT_TRUE(tapText("鲜花"));
    auto& tab = *screen->flowersOrderView();
    ASSERT_TRUE(untilSettled([&] { return settled(tab, tab.flowersOrderList.size()) && loadingDone(); }));
    ASSERT_EQ(tab.flowersOrderList.size(), 5u);
    // Scrolls to the last full screen of rows and tells the tab about it. With content 900 high in
    // a table of 600 the offset is 300; content shorter than the table would give a negative
    // number, hence the floor of 0. The result is true once the loading this may start has ended.
    auto dragToEnd = [&] {
        auto& table = *tab.tableView;
        table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().height())});
        tab.scrollViewDidScroll(table);
        return untilSettled([&] { return !tab.isLoading && loadingDone(); });
    };
    // Set after the first page has arrived, so the failure hits the second page and no other
    // request.
    server->script(kListPath, sandbox::Scripted::http(500), 1);
    ASSERT_TRUE(dragToEnd());
    EXPECT_EQ(sentByFlowers("pageNo"), "2");
    EXPECT_EQ(tab.flowersOrderList.size(), 5u);
    // The table is still there: with rows already loaded, a failure does not put the empty view in
    // its place.
    EXPECT_TRUE(tab.tableView);
    ASSERT_TRUE(dragToEnd());
    // The failed attempt must not move the page number on. If it did, this drag would ask for page
    // 3 and the orders of page 2 would never be listed.
    EXPECT_EQ(sentByFlowers("pageNo"), "2");
    // The five rows kept from page 1 plus the five of page 2, appended and not replaced.
    EXPECT_EQ(tab.flowersOrderList.size(), 10u);
}
