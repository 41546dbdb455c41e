/*
 * Drives the cabin screen and its helper views, then checks label texts, frames and the requests
 * that went out. Tests of the whole screen call open(), which shows the controller and waits for
 * its load, then tap rows and follow the popup to the order form. Other tests build a cell, popup
 * or summary view directly and feed it a model, so no request is involved. A scripted reply has to
 * be queued before open(), because showing the screen starts the request. The loops reuse one
 * fixture, so they reset what an earlier case left behind.
 */
#include "HttpKit/HttpKitSupport.h"
#include "flight/FlightTestEnv.h"
#include "flight/KXFightCabinRTRulesView.h"
#include "flight/KXFlightCabinCell.h"
#include "flight/KXFlightCabinListViewController.h"
#include "flight/KXFlightFillOrderViewController.h"
#include "flight/KXFlightRefundView.h"
#include "flight/KXFlightSummaryView.h"
#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

// A flight's cabins, their rows, the rules popup with its book button, and the conditions view.
class CabinsTest : public FlightTestEnv {
protected:
    // Set by open() and null until then; tests that build a view directly leave it null.
    std::shared_ptr<KXFlightCabinListViewController> screen;

    // Builds a list entry without a server. The product id joins the digits of the day, the route
    // and k: day 2026-01-02 with k 0 gives "FL20260102-SZXBJS-0". The day has to be in the form
    // YYYY-MM-DD, since the pieces are cut at fixed positions 0, 5 and 8. stopTimes stays unset,
    // which the summary test relies on for a direct flight.
    static std::shared_ptr<KXFlightListSummary> entry(int k, const std::string& day = "2026-01-02") {
        auto s = KXFlightListSummary::create();
        s->productId = "FL" + day.substr(0, 4) + day.substr(5, 2) + day.substr(8, 2) + "-SZXBJS-" + std::to_string(k);
        s->startCityId = "SZX";
        s->endCityId = "BJS";
        s->startCityName = "深圳";
        s->endCityName = "北京";
        s->startPortName = "宝安国际机场";
        s->startTerminal = "T3";
        s->endPortName = "首都国际机场";
        s->airlineName = "深圳航空";
        s->flightNo = "ZH1003";
        s->planeType = "空客320";
        s->flightDate = day;
        s->startDatetime = day + " 07:15:00";
        s->endDatetime = day + " 10:35:00";
        return s;
    }
    // The summary, class and day are set before show(), because the load it starts reads them. The
    // wait ends either when loading is done or when the app was asked to dismiss it centrally, as
    // happens for status 918. A failed ASSERT_TRUE leaves this helper but not the calling test.
    void open(const std::shared_ptr<KXFlightListSummary>& summary, int32_t type = 0) {
        screen = KXFlightCabinListViewController::create();
        screen->flightSummary = summary;
        screen->type = type;
        screen->startDate = summary->flightDate;
        show(screen);
        ASSERT_TRUE(untilSettled([&] { return !screen->isLoading && (loadingDone() || askedToDismiss()); }));
    }
    // Rows lie in section 0, with i as the row. The result is null if the table gives no cell or
    // one of another type.
    std::shared_ptr<KXFlightCabinCell> row(int i) {
        return std::dynamic_pointer_cast<KXFlightCabinCell>(screen->tableView->cellForRowAtIndexPath({0, i}));
    }
    // Fills the model through readFields, so text values such as "1462.30" take the model's own
    // parsing instead of being assigned as finished members.
    static std::shared_ptr<KXFlightSKU> sku(const fnd::Value& dict) {
        auto s = KXFlightSKU::create();
        httpkit::ModelReader r(dict);
        s->readFields(r);
        return s;
    }
};

TEST_F(CabinsTest, CabinRowTextsFollowDiscountSeatsAndCashBack) {
    // One cabin and the texts its row must show; an empty back also decides where the coupon label
    // is expected.
    struct Case {
        const char* name;
        fnd::Value sku;
        const char* discount;
        const char* seats;
        const char* price;
        const char* back;  // "" when hidden
        const char* coupons;
        const char* icon;
    };
    // The cases sit on the edges of the formatting. Discount "8.0" loses its zero, "10" reads as
    // full fare and a missing one reads as 0折. Stock 9 is shown exactly, while 10 becomes ">9张".
    // Cash back of 0.50 is hidden and 12.50 is shown. Missing points give "送0现金券" when there is a
    // price, but no text when the price is missing too. sourceFrom 3 selects one icon; 2, 0 and a
    // missing value share the other.
    const Case cases[] = {
        {"discounted, partner",
         {{"price", "1462.30"},
          {"points", "70"},
          {"stock", "9"},
          {"returnAmount", "12.50"},
          {"expandedResponse", {{"cabinName", "特价经济舱"}, {"discount", "7.5"}, {"sourceFrom", "3"}}}},
         "7.5折",
         "9张",
         "1462.30",
         "返现:¥12.50",
         "送70现金券",
         "xc_cabin_icon"},
        {"whole discount, own",
         {{"price", "1560.00"},
          {"points", "75.5"},
          {"stock", "10"},
          {"returnAmount", "0.50"},
          {"expandedResponse", {{"cabinName", "经济舱"}, {"discount", "8.0"}, {"sourceFrom", "2"}}}},
         "8折",
         ">9张",
         "1560",
         "",
         "送75.5现金券",
         "vantoria_cabin_icon"},
        {"full fare",
         {{"price", "1950.00"}, {"stock", "0"}, {"expandedResponse", {{"discount", "10"}, {"sourceFrom", "0"}}}},
         "全价",
         "0张",
         "1950",
         "",
         "送0现金券",
         "vantoria_cabin_icon"},
        {"no discount, no stock, no price",
         {{"expandedResponse", {{"cabinName", "头等舱"}}}},
         "0折",
         "0张",
         "",
         "",
         "",
         "vantoria_cabin_icon"},
    };
    // One cell serves all cases, as in a table that reuses cells. The second case therefore also
    // proves that setCabin hides the cash back the first one showed.
    auto cell = KXFlightCabinCell::create("flightCabinCell");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cell->setCabin(sku(c.sku));
        EXPECT_EQ(cell->discountLab->text(), c.discount);
        EXPECT_EQ(cell->seatsLab->text(), c.seats);
        EXPECT_EQ(cell->priceLab->text(), c.price);
        // A hidden label counts as empty, whatever text it still holds from an earlier cabin.
        EXPECT_EQ(cell->returnLab->isHidden() ? "" : cell->returnLab->text(), c.back);
        EXPECT_EQ(cell->pointsLab->text(), c.coupons);
        EXPECT_TRUE(cell->sourceView->image().sharesPixelsWith(gfx::imageNamed(c.icon))) << c.icon;
        // Without cash back the coupons move into its line.
        EXPECT_EQ(cell->pointsLab->frame().y(), *c.back ? 42 : 28);
    }
}

TEST_F(CabinsTest, LoadsTheFlightsCabinsOfTheClassAndShowsTheFlight) {
    struct Case {
        int32_t type;
        const char* sent;
        size_t rows;
    };
    // Classes 1 and 2 are asked for together, so both send the same pair and get the same single
    // row; 0 and 3 are sent alone.
    for (const Case& c :
         {Case{0, "[0]", 3}, Case{3, "[3]", 2}, Case{1, R"(["1","2"])", 1}, Case{2, R"(["1","2"])", 1}}) {
        SCOPED_TRACE(c.type);
        open(entry(0), c.type);
        // expandedRequest is JSON held as text inside the request, so it is parsed on its own.
        // Comparing the dump keeps the number 0 apart from the string "1".
        auto expanded = fnd::json::parse(sent(kDetail, "expandedRequest"));
        ASSERT_TRUE(expanded);
        EXPECT_EQ((*expanded)["cabinType"].dump(), c.sent);
        EXPECT_EQ(sent(kDetail, "productId"), "FL20260102-SZXBJS-0");
        EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), static_cast<int>(c.rows));
        // Lets go of this case's navigation before the next open() shows another screen.
        nav.reset();
    }
    open(entry(0));
    EXPECT_EQ(screen->title(), "航班仓位选择");
    EXPECT_TRUE(seen("深圳航空ZH1003 机型空客320"));
    EXPECT_TRUE(seen("宝安国际机场T3"));
    EXPECT_TRUE(seen("07:15"));
    EXPECT_TRUE(seen("经济舱"));
    EXPECT_TRUE(seen("全价"));
    // The list entry's flight fields stand in the loaded detail.
    EXPECT_EQ(screen->flightDetail->startAirportTerminal.value_or(""), "T3");
    EXPECT_EQ(screen->flightDetail->airlineName.value_or(""), "深圳航空");
}

TEST_F(CabinsTest, TheSummaryShowsWhatTheEntryHas) {
    // The same view takes both entries, so the second call must also undo the stop mark of the
    // first.
    auto view = KXFlightSummaryView::create({0, 0, 320, 140});
    auto s = entry(0);
    s->stopTimes = 1;
    // An unset name and an empty terminal are two ways to have no text. Both must vanish without a
    // trace: the flight line starts at "ZH1003" and the port stands without "T3".
    s->airlineName.reset();
    s->startTerminal = "";
    view->setFlightSummary(s);
    EXPECT_EQ(view->flightLab->text(), "ZH1003 机型空客320");
    EXPECT_EQ(view->startPortLab->text(), "宝安国际机场");
    EXPECT_FALSE(view->stopView->isHidden());
    auto direct = entry(1);
    view->setFlightSummary(direct);
    EXPECT_TRUE(view->stopView->isHidden());
}

TEST_F(CabinsTest, FailuresToastAndLeaveTheSummary) {
    struct Case {
        const char* name;
        sandbox::Scripted reply;
        const char* toast;  // "" for none
    };
    // A refusal shows the server's own message and a dropped connection a fixed one. Status 918
    // shows no toast, because it is handled centrally.
    const Case cases[] = {
        {"refused", sandbox::Scripted::reply("300", "航班信息已变更，请重新查询"), "航班信息已变更，请重新查询"},
        {"dropped", sandbox::Scripted::drop(), "网络请求出现异常"},
        {"not a paid member", sandbox::Scripted::reply("918", ""), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply covers one request and must be in place before open() sends it.
        server->script(kDetail, c.reply, 1);
        open(entry(0));
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_FALSE(screen->isLoading);
        if (*c.toast)
            EXPECT_FALSE(hubShowing());
        else
            EXPECT_TRUE(centralDismissed());
        EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 0);
        // The flight header comes from the list entry, so it stays readable although no cabin
        // arrived.
        EXPECT_TRUE(seen("宝安国际机场T3"));
        // A toast left on screen would be read by the next case, and the last case expects none.
        ui::Hud::hideAll();
        nav.reset();
    }
}

TEST_F(CabinsTest, ACabinWithoutSeatsCannotBeBooked) {
    // Flight 1 of the 2nd has a discount cabin whose seats ran out: the server gives no stock.
    open(entry(1));
    // The sold-out row is searched for by its missing stock instead of a fixed index. -1 means
    // none was found, and the assertion below then stops the test before row() is asked for it.
    int soldOut = -1;
    for (int i = 0; i < screen->tableView->numberOfRowsInSection(0); ++i) {
        auto s = std::dynamic_pointer_cast<KXFlightSKU>(screen->flightDetail->productSKUArray[static_cast<size_t>(i)]);
        if (!s->stock) soldOut = i;
    }
    ASSERT_GE(soldOut, 0);
    // A missing stock reads the same as a stock of 0.
    EXPECT_EQ(row(soldOut)->seatsLab->text(), "0张");
    ASSERT_TRUE(driver().tap(*row(soldOut)));
    EXPECT_EQ(alertMessage(), "该航班仓位不可售！");
    closeAlert();
    // Checked after the alert is closed, so the popup neither replaced the alert nor waited behind
    // it.
    EXPECT_FALSE(driver().find<KXFightCabinRTRulesView>());
}

TEST_F(CabinsTest, TheRulesPopupBooksTheCabinOrCloses) {
    open(entry(0));
    ASSERT_TRUE(driver().tap(*row(0)));
    // Gives the popup time to appear before it is searched for.
    driver().wait(0.5);
    auto popup = driver().find<KXFightCabinRTRulesView>();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(seen("购票说明"));
    EXPECT_TRUE(seen("退改签说明"));
    EXPECT_TRUE(seen("改签规则"));
    EXPECT_TRUE(seen("其他"));
    EXPECT_TRUE(seen("¥1950"));
    EXPECT_TRUE(seen("立即预定"));
    // A tap outside the button closes it without booking.
    driver().tapAt({160, 200});
    driver().wait(0.5);
    EXPECT_FALSE(driver().find<KXFightCabinRTRulesView>());
    EXPECT_EQ(top<KXFlightCabinListViewController>(), screen);

    // Row 1 follows a cancelled row 0 on purpose: the order form must receive the second cabin,
    // not the one left from the first popup.
    ASSERT_TRUE(driver().tap(*row(1)));
    driver().wait(0.5);
    ASSERT_TRUE(tapText("立即预定"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightFillOrderViewController>() != nullptr; }));
    auto order = top<KXFlightFillOrderViewController>();
    // These compare pointers, so the order form must hold the very objects of this screen and not
    // equal copies.
    EXPECT_EQ(order->flightSummary, screen->flightSummary);
    EXPECT_EQ(order->flight, screen->flightDetail);
    EXPECT_EQ(order->orgCabin, screen->flightDetail->productSKUArray[1]);
    EXPECT_FALSE(driver().find<KXFightCabinRTRulesView>());
}

TEST_F(CabinsTest, PopupSectionsAndBarFollowTheCabin) {
    struct Case {
        const char* name;
        fnd::Value sku;
        std::vector<std::string> titles;
        const char* coupons;
        double couponsY;
    };
    // With cash back of 20 the coupon label stands at 45; with "0" there is no cash back line and
    // it moves up to 25.
    const Case cases[] = {
        {"only other notes",
         {{"price", "880"},
          {"points", "40"},
          {"returnAmount", "0"},
          {"expandedResponse", {{"otherRule", "特价舱位不累计里程。"}}}},
         {"其他"},
         "现金券:40",
         25},
        {"no rules",
         {{"price", "880"}, {"points", "40"}, {"returnAmount", "20"}, {"expandedResponse", fnd::Value::object()}},
         {},
         "现金券:40",
         45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto popup = KXFightCabinRTRulesView::initWithCabinRTRules(sku(c.sku));
        std::vector<std::string> titles;
        // Only the headings are compared; the order matters because both sides are vectors.
        for (const auto& [t, text] : popup->titleAndContents()) titles.push_back(t);
        EXPECT_EQ(titles, c.titles);
        // Without sections the scroll content still has a height of 60.
        if (c.titles.empty()) EXPECT_EQ(popup->scrollView->contentSize().height, 60);
        // Finds the coupon label by its exact text among the bar's direct subviews. The return
        // type is spelled out because a label pointer and nullptr would not deduce to one type. No
        // match gives null, which the assertion below catches.
        auto coupons = std::dynamic_pointer_cast<ui::Label>([&]() -> std::shared_ptr<ui::View> {
            for (auto& v : popup->contentView->viewWithTestId("rules-bar")->subviews())
                if (auto l = std::dynamic_pointer_cast<ui::Label>(v); l && l->text() == c.coupons) return l;
            return nullptr;
        }());
        ASSERT_TRUE(coupons);
        EXPECT_EQ(coupons->frame().y(), c.couponsY);
        // Closing a popup that is not on screen does nothing.
        popup->dismiss();
        EXPECT_FALSE(popup->superview());
    }
}

TEST_F(CabinsTest, LongRulesScrollToTheirEnd) {
    open(entry(0), 1);  // the first-class cabin has the longest notes
    ASSERT_TRUE(driver().tap(*row(0)));
    driver().wait(0.5);
    auto popup = driver().find<KXFightCabinRTRulesView>();
    ASSERT_TRUE(popup);
    auto scroll = popup->scrollView;
    // If the text fitted, the scroll below would prove nothing.
    EXPECT_GT(scroll->contentSize().height, scroll->bounds().height());
    // The full content height is more than the distance left to scroll, so the end is reached
    // whatever the popup's height.
    driver().scroll(*scroll, 0, scroll->contentSize().height);
    driver().wait(1);
    EXPECT_EQ(driver().drawnTextFault("其他"), "");
}

TEST_F(CabinsTest, ConditionsViewShowsOnlyTextsItHas) {
    auto view = KXFlightRefundView::create({0, 0, 270, 300});
    auto rules = KXFlightRTRules::create();
    // The change text stays unset, so its heading and label must both be hidden.
    rules->Refund = "起飞前2小时以前退票收取票面价20%退票费。";
    rules->Remark = "不得签转。";
    view->setRules(rules);
    EXPECT_TRUE(view->changeTitle->isHidden());
    EXPECT_TRUE(view->changeLab->isHidden());
    EXPECT_FALSE(view->refundTitle->isHidden());
    // The hidden change section takes no room: refund starts at the top margin of 6.
    EXPECT_EQ(view->refundTitle->frame().y(), 6);
    EXPECT_EQ(view->refundLab->frame().y(), 26);
    // The refund text starts at 26 and a gap of 6 follows it. A refund text 40 high would put this
    // heading at 40 + 26 + 6 = 72.
    EXPECT_EQ(view->remarkTitle->frame().y(), rules->refundHeight() + 26 + 6);
    EXPECT_EQ(view->remarkLab->text(), "不得签转。");
}
