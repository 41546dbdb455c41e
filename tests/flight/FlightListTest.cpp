/*
 * Shows the list of a day's flights against the sandbox server and checks requests, order, cell
 * layout and the way on to the next screen. Tests enter through open(), which fills in route,
 * class and dates, shows the list and waits for its first page; scrolling, sorting and the day bar
 * then start further loads that are awaited the same way. Some tests script the search reply to
 * fix exact fares, others use the sandbox's schedule of 28 flights, which come in pages of 20. A
 * tapped flight leads to its cabins, or to the return flights on a round trip.
 */
#include "flight/FlightTestEnv.h"
#include "flight/KXFlightCabinListViewController.h"
#include "flight/KXFlightListCell.h"
#include "flight/KXFlightListViewController.h"
#include "kit/widgets/RWSegmentControl.h"
#include "platform/ui/Label.h"

// The day's flights: what is asked, paging, sorting, the day bar, failures and the round trip.
class FlightListTest : public FlightTestEnv {
protected:
    // The cheapest fare from Shenzhen to Beijing on 2026-01-02 in the sandbox's schedule; it is on
    // the second page when the day is sorted by departure.
    static constexpr const char* kCheapest = "877.10";

    // The outbound list made by the latest open(); most helpers read it directly.
    std::shared_ptr<KXFlightListViewController> list;

    // The base set-up has to run first, then the cities are stored so that they are there before a
    // test names one in open().
    void SetUp() override {
        FlightTestEnv::SetUp();
        storeSandboxCities();
    }
    // An empty back date leaves backDate unset. All choices are made before show(), which starts
    // the search with them.
    void open(const std::string& from, const std::string& to, const std::string& day, int32_t type = 0,
              bool singleWay = true, const std::string& back = "") {
        list = KXFlightListViewController::create();
        list->orgCity = city(from);
        list->dstCity = city(to);
        list->cabin = KXCabins::create();
        list->cabin->type = type;
        list->startDate = day;
        if (!back.empty()) list->backDate = back;
        list->singleWay = singleWay;
        show(list);
        waitLoaded();
    }
    // Waits for the given list, or for the outbound one if none is given. A reply that is handled
    // centrally ends the wait through askedToDismiss(), as the list does not finish the loading
    // display itself then.
    void waitLoaded(const std::shared_ptr<KXFlightListViewController>& l = nullptr) {
        auto target = l ? l : list;
        ASSERT_TRUE(untilSettled([&] { return !target->isLoading && (loadingDone() || askedToDismiss()); }));
    }
    // Index 0 taps the left half of the bar (departure) and 1 the right half (price), at a quarter
    // or three quarters of its width: 80 or 240 on a bar 320 wide. Tapping the chosen half again
    // reverses the order. The short wait lets a load begin, so that waitLoaded() does not return
    // on the idle state before it.
    void tapSort(int index) {
        auto bar = list->sortView;
        auto b = bar->bounds();
        driver().tapAt(bar->convertPointToWindow({b.width() * (index == 0 ? 0.25 : 0.75), b.height() / 2}));
        driver().wait(0.2);
        waitLoaded();
    }
    std::vector<std::string> prices() const {
        std::vector<std::string> out;
        for (const auto& f : list->flightList) out.push_back(f->price.text());
        return out;
    }
    std::vector<std::string> times() const {
        std::vector<std::string> out;
        for (const auto& f : list->flightList) out.push_back(f->startDatetime.value_or(""));
        return out;
    }
    std::string sentCabinTypes() {
        auto expanded = fnd::json::parse(sent(kSearch, "expandedRequest"));
        if (!expanded || !expanded->contains("cabinType")) return "<none>";
        return (*expanded)["cabinType"].dump();
    }
    // The total equals the number of items, so the list has no further page to ask for.
    static sandbox::Scripted flightsReply(const fnd::Value& items) {
        return sandbox::Scripted::withJson(
            {{"status", 200},
             {"data", {{"pagePO", {{"items", items}, {"totalCount", std::to_string(items.size())}}}}}});
    }
    // Builds one flight as the server sends it, with numbers as text. Here back is the cash back
    // amount and not a return flight.
    static fnd::Value flight(const char* no, const char* price, const char* back, const char* departs) {
        return {{"productId", std::string("P-") + no},
                {"price", price},
                {"points", "45"},
                {"stock", "7"},
                {"returnAmount", back},
                {"flightNo", no},
                {"airlineName", "深圳航空"},
                {"planeType", "空客320"},
                {"cabinName", "经济舱"},
                {"startPortName", "宝安国际机场"},
                {"startTerminal", "T3"},
                {"endPortName", "首都国际机场"},
                {"startDatetime", departs},
                {"endDatetime", "2026-01-02 23:30:00"}};
    }
};

TEST_F(FlightListTest, AsksForTheClassesOfTheForm) {
    struct Case {
        int32_t type;
        const char* sent;
    };
    // Same mapping as on the cabin screen: 1 and 2 are asked for as a pair.
    for (const Case& c : {Case{0, "[0]"}, Case{3, "[3]"}, Case{1, R"(["1","2"])"}, Case{2, R"(["1","2"])"}}) {
        SCOPED_TRACE(c.type);
        open("深圳", "北京", "2026-01-02", c.type);
        EXPECT_EQ(sentCabinTypes(), c.sent);
        EXPECT_EQ(sent(kSearch, "pageNo"), "1");
        EXPECT_EQ(list->title(), "深圳-北京");
        EXPECT_EQ(labelText("list-date"), "2026-01-02");
        nav.reset();
    }
}

TEST_F(FlightListTest, ALongDayLoadsItsLaterPagesAsTheListScrolls) {
    open("深圳", "北京", "2026-01-02");
    // The first page alone; nothing more is asked for until the list is scrolled.
    EXPECT_EQ(list->flightList.size(), 20u);
    EXPECT_EQ(requestCount(kSearch), 1u);
    // Scrolling to the end brings the rest.
    for (int i = 0; i < 12 && list->flightList.size() < 28u; ++i) {
        // The loop gives up after 12 scrolls, so a list that stops loading fails the check below
        // instead of hanging.
        driver().scroll(*list->tableView, 0, 300);
        waitLoaded();
    }
    EXPECT_EQ(list->flightList.size(), 28u);
    // The last request was for page 2, which brought the remaining 8 of 28.
    EXPECT_EQ(sent(kSearch, "pageNo"), "2");
    // Sorted by departure all along.
    auto t = times();
    // The times are written from year to second with fixed widths, so comparing them as text gives
    // their order in time.
    EXPECT_TRUE(std::is_sorted(t.begin(), t.end()));
}

TEST_F(FlightListTest, SortingByPriceCoversTheWholeDay) {
    open("深圳", "北京", "2026-01-02");
    ASSERT_EQ(list->flightList.size(), 20u);
    tapSort(1);
    // Choosing the price loads the missing page first. Sorting just the 20 flights at hand would
    // miss the cheapest, which is on the second page.
    ASSERT_EQ(list->flightList.size(), 28u);
    auto p = prices();
    EXPECT_EQ(p.front(), kCheapest);
    // Compared in cents, because as text "1210" would come before "877.10".
    auto cents = [](const std::string& t) { return Money::parse(t)->cents(); };
    for (size_t i = 1; i < p.size(); ++i) EXPECT_LE(cents(p[i - 1]), cents(p[i])) << i;
    tapSort(1);
    // The second tap on the price turns the order round, so the cheapest is now last.
    EXPECT_EQ(prices().back(), kCheapest);
    tapSort(0);  // back to departure, ascending as before
    auto t = times();
    EXPECT_TRUE(std::is_sorted(t.begin(), t.end()));
    tapSort(0);
    t = times();
    EXPECT_TRUE(std::is_sorted(t.rbegin(), t.rend()));
}

// A fare with cents shows them (it is what the order form adds up); a whole fare shows whole yuan.
TEST_F(FlightListTest, PricesShowTheirCentsAndKeepTheirExactOrder) {
    // The fares are chosen to catch rounding: to whole yuan, 899.50 and 900.40 are both 900 and
    // would tie, leaving the order of departure. Compared exactly, ZH9003 comes first although it
    // leaves later.
    server->script(kSearch,
                   flightsReply({flight("ZH9001", "900.40", "0", "2026-01-02 09:00:00"),
                                 flight("ZH9003", "899.50", "20", "2026-01-02 10:00:00"),
                                 flight("ZH9005", "1210.00", "0.5", "2026-01-02 11:00:00")}),
                   1);
    open("深圳", "北京", "2026-01-02");
    ASSERT_EQ(list->flightList.size(), 3u);
    tapSort(1);
    EXPECT_EQ(list->flightList[0]->flightNo.value_or(""), "ZH9003");
    EXPECT_EQ(list->flightList[1]->flightNo.value_or(""), "ZH9001");
    // Each flight is a section of its own with one row, so the index moves in the first number.
    auto cell = std::dynamic_pointer_cast<KXFlightListCell>(list->tableView->cellForRowAtIndexPath({0, 0}));
    auto cell2 = std::dynamic_pointer_cast<KXFlightListCell>(list->tableView->cellForRowAtIndexPath({1, 0}));
    auto cell3 = std::dynamic_pointer_cast<KXFlightListCell>(list->tableView->cellForRowAtIndexPath({2, 0}));
    ASSERT_TRUE(cell && cell2 && cell3);
    EXPECT_EQ(cell->priceLab->text(), "899.50");
    EXPECT_EQ(cell2->priceLab->text(), "900.40");
    EXPECT_EQ(cell3->priceLab->text(), "1210");
    EXPECT_EQ(cell->returnLab->text(), "返现:¥20");
    EXPECT_FALSE(cell->returnLab->isHidden());
    EXPECT_TRUE(cell2->returnLab->isHidden());
    EXPECT_TRUE(cell3->returnLab->isHidden());  // 0.5 is not shown
    EXPECT_EQ(cell->startPortLab->text(), "宝安国际机场T3");
    EXPECT_EQ(cell->stockLab->text(), "7张");
    EXPECT_EQ(cell->pointsLab->text(), "送45现金券");
    // With a cash back the coupons sit under it; without, in its place.
    EXPECT_GT(cell->pointsLab->frame().y(), cell->returnLab->frame().y());
    // Exactly the same height as the cash back of the first cell, so no gap is left.
    EXPECT_EQ(cell2->pointsLab->frame().y(), cell->returnLab->frame().y());
    EXPECT_TRUE(seen("09:00"));
    EXPECT_TRUE(seen("899.50"));
    EXPECT_TRUE(seen("900.40"));
    EXPECT_EQ(driver().drawnTextFault("送45现金券"), "");
}

TEST_F(FlightListTest, AReusedCellShowsItsNewFlightsCashBack) {
    // The cell is built without a table to control what it shows first: a flight without cash
    // back, then one with it.
    auto cell = KXFlightListCell::create("searchnearID");
    cell->setFrame({0, 0, 320, 80});
    auto none = KXFlightListSummary::create();
    none->returnAmount = "0";
    none->points = 30;
    cell->setFlight(none);
    // The frames compared below are set by layout, so it has to run after each flight.
    cell->layoutIfNeeded();
    double placeOfCashBack = cell->pointsLab->frame().y();
    auto some = KXFlightListSummary::create();
    some->returnAmount = "12.5";
    some->points = 40;
    cell->setFlight(some);
    cell->layoutIfNeeded();
    EXPECT_FALSE(cell->returnLab->isHidden());
    EXPECT_EQ(cell->returnLab->text(), "返现:¥12.5");
    EXPECT_EQ(cell->returnLab->frame().y(), placeOfCashBack);
    // One point of overlap is tolerated between the two lines.
    EXPECT_GT(cell->pointsLab->frame().y(), cell->returnLab->frame().maxY() - 1);
    EXPECT_EQ(cell->pointsLab->text(), "送40现金券");
}

// A fare with cents leaves the departure airport no room beside the stop mark: the mark moves to the
// arrival line, and both airports are drawn whole.
TEST_F(FlightListTest, AWideFareMovesTheStopMarkUnderTheAirport) {
    // A one-stop flight with a fare of seven characters, the case in which the first line becomes
    // too narrow.
    auto stop = flight("HU1007", "1267.30", "0", "2026-01-02 08:25:00");
    stop["stopTimes"] = "1";
    stop["endPortName"] = "大兴国际机场";
    server->script(kSearch, flightsReply(fnd::Value::array({stop})), 1);
    open("深圳", "北京", "2026-01-02");
    ASSERT_EQ(list->flightList.size(), 1u);
    auto cell = std::dynamic_pointer_cast<KXFlightListCell>(list->tableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->stopView->isHidden());
    for (const char* text : {"宝安国际机场T3", "大兴国际机场", "1267.30"}) EXPECT_TRUE(seen(text)) << text;
    EXPECT_EQ(cell->stopView->frame().y(), 34);
    // The mark must end before the currency sign, so the moved mark does not run into the fare.
    EXPECT_LE(cell->stopView->frame().maxX(), cell->currencyLab->frame().x());
}

TEST_F(FlightListTest, TheDayBarMovesBetweenDaysButNotBeforeToday) {
    // This is today for the sandbox, so the bar must refuse to go back.
    open("深圳", "北京", "2026-01-01");
    size_t before = requestCount(kSearch);
    ASSERT_TRUE(tapId("previous-day"));
    // No load is expected and so there is nothing to wait for; the pause gives a wrong request
    // time to show in the count.
    driver().wait(0.5);
    EXPECT_EQ(requestCount(kSearch), before);
    EXPECT_EQ(labelText("list-date"), "2026-01-01");

    ASSERT_TRUE(tapId("next-day"));
    EXPECT_TRUE(list->flightList.empty());  // emptied while the next day loads
    waitLoaded();
    EXPECT_EQ(labelText("list-date"), "2026-01-02");
    EXPECT_EQ(list->startDate.value_or(""), "2026-01-02");
    // The day is searched for in the request itself, because a right label alone would not prove
    // that the right day was asked for.
    EXPECT_NE(sent(kSearch, "expandedRequest").find("2026-01-02"), std::string::npos);
    ASSERT_TRUE(tapId("next-day"));
    waitLoaded();
    EXPECT_EQ(labelText("list-date"), "2026-01-03");
    // From the 3rd, two steps back are allowed and end on today.
    ASSERT_TRUE(tapId("previous-day"));
    waitLoaded();
    ASSERT_TRUE(tapId("previous-day"));
    waitLoaded();
    EXPECT_EQ(labelText("list-date"), "2026-01-01");
}

TEST_F(FlightListTest, FailuresAlertAndEndTheLoading) {
    struct Case {
        const char* name;
        sandbox::Scripted reply;
        const char* message;  // "" when no alert shows
    };
    // The last two statuses are handled centrally and must show no alert. An empty list is a
    // successful reply, but it is reported to the user like a failure.
    const Case cases[] = {
        {"refused", sandbox::Scripted::reply("300", "查询失败，请稍后再试"), "查询失败，请稍后再试"},
        {"dropped", sandbox::Scripted::drop(), "网络请求出现异常"},
        {"not JSON", sandbox::Scripted::raw("oops"), "服务器请求异常"},
        {"no flights", flightsReply(fnd::Value::array()), "暂无可售航班信息"},
        {"not a paid member", sandbox::Scripted::reply("918", ""), ""},
        {"signed in elsewhere", sandbox::Scripted::reply("-1", ""), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->script(kSearch, c.reply, 1);
        open("深圳", "北京", "2026-01-02");
        EXPECT_FALSE(list->isLoading);
        if (*c.message)
            EXPECT_FALSE(hubShowing());
        else
            EXPECT_TRUE(centralDismissed());
        // The message is read only when an alert is up; no alert counts as an empty message.
        EXPECT_EQ(alertShown() ? alertMessage() : "", c.message);
        EXPECT_TRUE(list->flightList.empty());
        // An alert left open would be in the way of the tap below and could be read by the next
        // case.
        ui::AlertView::removeAll();
        // The day can be searched again.
        ASSERT_TRUE(tapId("next-day"));
        // The script covered one request, so this search gets the sandbox's normal answer.
        waitLoaded();
        EXPECT_FALSE(list->flightList.empty());
        nav.reset();
    }
}

TEST_F(FlightListTest, AOneWayFlightOpensItsCabins) {
    open("深圳", "北京", "2026-01-02", 3);
    // The second flight is tapped, so a screen that passed on the first one would be noticed.
    auto cell = list->tableView->cellForRowAtIndexPath({1, 0});
    ASSERT_TRUE(cell);
    ASSERT_TRUE(driver().tap(*cell));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightCabinListViewController>() != nullptr; }));
    auto cabins = top<KXFlightCabinListViewController>();
    // The same object is handed over, together with the class and day of the search.
    EXPECT_EQ(cabins->flightSummary, list->flightList[1]);
    EXPECT_EQ(cabins->type, 3);
    EXPECT_EQ(cabins->startDate.value_or(""), "2026-01-02");
}

TEST_F(FlightListTest, ARoundTripShowsTheReturnFlightsButBooksNoPair) {
    // With singleWay false, choosing a flight opens the return list instead of the cabins.
    open("深圳", "北京", "2026-01-02", 0, false, "2026-01-05");
    auto cell = list->tableView->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(driver().tap(*cell));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightBackListViewController>() != nullptr; }));
    auto back = top<KXFlightBackListViewController>();
    // The return list is passed in, since the outbound one finished loading long ago and would end
    // the wait at once.
    waitLoaded(back);
    EXPECT_EQ(back->title(), "北京-深圳");
    EXPECT_EQ(labelText("list-date"), "2026-01-05");
    // The class chosen for the way out is asked for on the way back too.
    EXPECT_EQ(sentCabinTypes(), "[0]");
    ASSERT_FALSE(back->flightList.empty());
    ASSERT_TRUE(driver().tap(*back->tableView->cellForRowAtIndexPath({0, 0})));
    EXPECT_EQ(alertMessage(), "您选择的往返航班不支持在同一订单中预订，建议您分开下单或选择其他航班");
    ASSERT_TRUE(driver().answerAlert("确定"));
    // Confirming the alert closes the return list and leaves the user on the outbound one.
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightBackListViewController>() == nullptr; }));
    EXPECT_EQ(top<KXFlightListViewController>(), list);
}

TEST_F(FlightListTest, TheSortBarMovesAsideWhileTheListIsDraggedUp) {
    open("深圳", "北京", "2026-01-02");
    const double shownY = list->sortView->frame().y();
    auto table = list->tableView;
    // Starts in the middle of the table, in window coordinates, so the finger stays over the list
    // during the drag.
    gfx::Point c = table->convertPointToWindow({table->bounds().width() / 2, table->bounds().height() / 2});
    auto touch = driver().touchDown(c);
    // Six steps of 20 make a drag of 120 upwards, sent as separate moves like those of a finger.
    for (int i = 1; i <= 6; ++i) driver().touchMove(touch, {c.x, c.y - 20.0 * i});
    driver().wait(0.5);
    // Measured with the finger still down: the bar sits 64 lower than its normal place until the
    // touch ends.
    EXPECT_EQ(list->sortView->frame().y(), shownY + 64);
    driver().touchUp(touch);
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_EQ(list->sortView->frame().y(), shownY);
    // The day bar's text must be drawn without a fault once the sort bar is back.
    EXPECT_EQ(driver().drawnTextFault("后一天"), "");
}
