/*
 * Drives the sight ticket screens against the sandbox server, from the ticket list through the
 * confirmation and the cashier to the pay result, and then the list and detail of travel orders.
 * TravelTest's helpers are meant to run in that order: openTickets sets page, the row helpers act
 * on it, and pay needs the confirmation on top. They count the server's requests before an action
 * and wait for the count to rise, so a test does not go on with an older reply. Money is settled
 * in the server's ledger, outside the app, which has to find out by asking. The tests reckon with
 * 2026-01-01 as today, and a final test checks the sight catalogue's parsing without any screen.
 */
#include <memory>
#include <string>

#include "HttpKit/Local/TravelPurchaseRequest.h"
#include "HttpKit/Local/TravelSightRequest.h"
#include "MerchantTestEnv.h"
#include "core/StringAddition.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/EaseBlankPageView.h"
#include "kit/loading/ViewCommonPages.h"
#include "kit/widgets/TUCalendarContentView.h"
#include "kit/widgets/TUCalendarDayView.h"
#include "kit/widgets/TUCalendarMonthView.h"
#include "kit/widgets/TUCalendarWeekView.h"
#include "local/Screens.h"
#include "local/merchant/PostCommentViewController.h"
#include "local/travel/PaymentConfirmViewController.h"
#include "local/travel/SightCatalogue.h"
#include "local/travel/TicketDateViewController.h"
#include "local/travel/TicketPaySuccessViewController.h"
#include "local/travel/TicketingTableViewCell.h"
#include "local/travel/TicketingViewController.h"
#include "local/travel/TravelCodeViewController.h"
#include "local/travel/TravelOrdelViewController.h"
#include "local/travel/TravelQRView.h"
#include "payment/KXPaymentViewController.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/QRCode.h"
#include "platform/net/Reachability.h"
#include "platform/services/LaunchServices.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/services/SocialPost.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Screen.h"

namespace travel_tickets_test {

// These paths are the keys for scripting replies and for counting or reading requests on the
// server, so they must match what the app sends, character for character.
constexpr const char* kTickets = "/o2o/travel/v2/travel/GetTickets";
constexpr const char* kBuy = "/o2o/travel/v2/travel/BuyTicket";
constexpr const char* kOrders = "/o2o/travel/v2/travel/GetTravelOrders";
constexpr const char* kDetail = "/o2o/travel/v2/travel/GetTravelOrderDetails";
constexpr const char* kStatus = "/o2o/ordercentre/OrderCommon/GetOrderStatus";
constexpr const char* kShare = "/o2o/ordercentre/common/GetExperience";

// The sight tickets over the sandbox's travel host and order centre, as the QR reader opens them.
class TravelTest : public MerchantTestEnv {
protected:
    // Set by openTickets and replaced at each call; the row helpers and totals() dereference it
    // without a check.
    std::shared_ptr<TicketingViewController> page;

    // The base goes first, as the later steps build on it. Screens have to be registered before
    // the registry can make one, and the device singletons outlive a test, so brightness, idle
    // timer, album and shared posts are put back here. The network state is forced so that the
    // machine's own connection has no say.
    void SetUp() override {
        MerchantTestEnv::SetUp();
        registerLocalScreens();
        net::Reachability::shared().forceStatus(net::Reachability::Status::ReachableViaWiFi);
        ui::Screen::main().reset();
        ui::Application::shared().idleTimerDisabled = false;
        sdk::PhotoAlbum::reset();
        sdk::DirectShare::reset();
        signInHere(kMember);
    }
    // Lifts the forced network state and resets the display before the base is torn down, so
    // neither reaches the next test.
    void TearDown() override {
        net::Reachability::shared().forceStatus(std::nullopt);
        ui::Screen::main().reset();
        MerchantTestEnv::TearDown();
    }

    // What the reader does with a scanned sight code.
    void openTickets(const std::string& sid, std::optional<std::string> type) {
        // A fresh root screen for each call lets a test open the tickets several times, as the
        // loops do.
        show(KXMallViewBaseController::create());
        // Counted before the push, because the page asks for its tickets once it is shown.
        const size_t before = requestCount(kTickets);
        auto screen = ScreenRegistry::shared().make(
            screens::kTicketing, {{"strScenicId", sid}, {"strTicketType", ScreenRegistry::orNull(type)}});
        page = std::dynamic_pointer_cast<TicketingViewController>(screen);
        // A fatal assertion leaves only this helper, not the calling test, which is why helpers
        // that return a value use EXPECT instead.
        ASSERT_TRUE(page);
        nav->pushViewController(page, true);
        // Both halves are needed: before the request starts nothing is in flight either, so
        // without the count the wait could end at once.
        ASSERT_TRUE(untilSettled([&] { return requestCount(kTickets) > before && !page->sightRequest->inFlight(); }));
        ASSERT_TRUE(untilSettled([&] { return loadingDone(); }));
    }
    // Brings the row into view first, since a table hands out cells for rows on screen only. The
    // result is null when there is no such cell, so callers check it. The table stays scrolled
    // afterwards.
    std::shared_ptr<TicketingTableViewCell> row(int r) {
        page->tbTicket->scrollToRowAtIndexPath({0, r}, ui::TableViewScrollPosition::Middle, false);
        driver().wait(0.3);
        return std::dynamic_pointer_cast<TicketingTableViewCell>(page->tbTicket->cellForRowAtIndexPath({0, r}));
    }
    void tapPlus(int r, bool adult, int times = 1) {
        for (int i = 0; i < times; ++i) {
            // Looked up afresh for each tap, so a reload caused by the previous tap cannot leave
            // the loop holding an old cell.
            auto cell = row(r);
            ASSERT_TRUE(cell);
            ASSERT_TRUE(driver().tap(adult ? *cell->stepperAdult->plusButton : *cell->stepperChild->plusButton));
        }
    }
    void tapMinus(int r, bool adult) {
        auto cell = row(r);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(driver().tap(adult ? *cell->stepperAdult->minusButton : *cell->stepperChild->minusButton));
    }
    void scrollToEnd(ui::TableView& table) {
        // The content height is right only after layout. A table shorter than its bounds, say 400
        // in 600, would give -200, so the offset is held at 0.
        table.layoutIfNeeded();
        table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().height())});
        driver().wait(0.3);
    }
    // Money and cash coupons in one text, such as "￥360.00 40", so a single comparison covers
    // both.
    std::string totals() const { return page->lblAllPrice->text() + " " + page->lblAllCoupon->text(); }

    // Two adult day tickets and one family child ticket for tomorrow, on to the confirmation.
    std::shared_ptr<PaymentConfirmViewController> confirmTwoAdultsAndAChild() {
        // At the member price this is 2 × 180 + 129 = ￥489 and 2 × 20 + 15 = 55 cash coupons. At
        // the regular price it is 2 × 220 + 160 = ￥600, which makes the saving 111. The later
        // tests rely on these sums.
        openTickets("7001", "1");
        tapPlus(0, true, 2);
        tapPlus(1, false);
        // Sets the day directly and skips the calendar, which has a test of its own.
        page->setSelectedTicketDate("2026-01-02");
        // The row helpers left the table scrolled; this goes back to where the page opened before
        // the buy button is tapped.
        page->tbTicket->setContentOffset({0, 0});
        driver().wait(0.2);
        EXPECT_TRUE(tapText("立即购买"));
        driver().wait(0.6);
        return top<PaymentConfirmViewController>();
    }
    // Returns the cashier, or null when the purchase was refused and another screen is on top; the
    // refusal cases rely on that null. The confirmation is passed in so that its submitting flag
    // can be awaited, which falls only after the reply has been dealt with.
    std::shared_ptr<KXPaymentViewController> pay(const std::shared_ptr<PaymentConfirmViewController>& confirm) {
        const size_t before = requestCount(kBuy);
        EXPECT_TRUE(tapText("确认付款"));
        EXPECT_TRUE(untilSettled([&] { return requestCount(kBuy) > before && !confirm->submitting; }));
        return top<KXPaymentViewController>();
    }
    // The member pays an order at the cashier, as the payment server settles it.
    void payAtCashier(const std::string& payOrderId) {
        // Pays exactly the cents still due, directly in the ledger. The app gets no word of it, so
        // a screen that waits for the payment must learn of it from its own status request.
        auto order = server->ledger().find(payOrderId);
        ASSERT_TRUE(order);
        ASSERT_TRUE(server->ledger().pay(sandbox::cashier::kLocal, payOrderId, order->dueCents()));
    }
    // The QR code carries base64 text. An unreadable picture or text comes back as a marker in
    // angle brackets, so the failed comparison shows which of the two steps went wrong.
    static std::string decodedCode(const gfx::Image& image) {
        auto texts = gfx::readQRCodes(image);
        if (texts.empty()) return "<no code>";
        return base64DecodedString(texts.front()).value_or("<not base64>");
    }
    // The server's real answer as a starting point, so that a test can change one field and script
    // the rest unchanged.
    nlohmann::ordered_json ticketsReply(const std::string& sid) {
        auto req = TravelSightRequest::create();
        req->sId = sid;
        req->type = "1";
        local::prepareEnvelope(*req, TravelSightRequest::url());
        return nlohmann::ordered_json::parse(replyOf(req).dump());
    }
};

// ---- the ticket page

TEST_F(TravelTest, AScannedSightListsItsTicketsWithMemberAndRegularPrices) {
    // The code's sight number travels as merId and its ticket type as type.
    openTickets("7001", std::string("1"));
    auto rec = server->lastRequest(kTickets);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->data.value("merId", ""), "7001");
    EXPECT_EQ(rec->data.value("type", ""), "1");
    // The tests address tickets by row: 0 is the adult day ticket, 1 the family ticket, and 4 the
    // one sold for cash coupons alone.
    ASSERT_EQ(page->tbTicket->numberOfRowsInSection(0), 5);
    for (const char* text : {"世界之窗", "成人日场票", "使用天数:1天", "成人 ￥180+20现金券/张",
                             "儿童 ￥90+10现金券/张", "请选择票使用日期", "￥0.00"})
        EXPECT_TRUE(seen(text)) << text;
    EXPECT_EQ(row(0)->lblPriceAdultOriginal->attributedText()->text, "原价:￥220/张");
    // The regular price is for comparison only, so it must be struck through and not just smaller.
    EXPECT_TRUE(row(0)->lblPriceAdultOriginal->attributedText()->runs.front().attributes.strikethrough);
    shot("tickets.png");

    // A code without a type asks for every ticket with an empty type.
    openTickets("7001", std::nullopt);
    EXPECT_EQ(server->lastRequest(kTickets)->data.value("type", "<none>"), "");
}

TEST_F(TravelTest, CountsMakeExactMemberTotalsAndARowSetBackToZeroStays) {
    openTickets("7001", "1");
    // 2 × 180 = 360 and 2 × 20 = 40.
    tapPlus(0, true, 2);
    EXPECT_EQ(totals(), "￥360.00 40");
    EXPECT_FALSE(row(0)->imgSelected->isHidden());
    EXPECT_EQ(page->tbTicket->indexPathForSelectedRow(), (ui::IndexPath{0, 0}));
    tapPlus(1, true, 3);  // 3 × 258.5
    // 360 + 775.50 = 1135.50, and 40 + 3 × 30 = 130 coupons. The half yuan in the price would show
    // up a total kept in whole yuan.
    EXPECT_EQ(totals(), "￥1135.50 130");
    // The table's selection follows the row whose count changed last, while the earlier row keeps
    // its count.
    EXPECT_EQ(page->tbTicket->indexPathForSelectedRow(), (ui::IndexPath{0, 1}));
    tapMinus(0, true);
    tapMinus(0, true);
    EXPECT_EQ(totals(), "￥775.50 90");
    // dicCount is keyed by the row number as text. The entry stays when its counts fall to 0, and
    // it is checked first because operator[] would create one and hide its absence.
    ASSERT_TRUE(page->dicCount.count("0"));
    EXPECT_EQ(page->dicCount["0"].countAdilt, 0);
    EXPECT_TRUE(row(0)->imgSelected->isHidden());
    EXPECT_EQ(row(0)->stepperAdult->countLabel->text(), "0");

    // Minus at 0 and plus at 100 change nothing.
    tapMinus(0, true);
    EXPECT_EQ(totals(), "￥775.50 90");
    auto cell = row(2);
    // Setting the value from code puts the stepper at its upper limit without a tap. Neither that
    // nor the refused plus may enter row 2 in dicCount, so the totals stay as they were.
    cell->stepperChild->setValue(100);
    ASSERT_TRUE(driver().tap(*cell->stepperChild->plusButton));
    EXPECT_EQ(cell->stepperChild->countLabel->text(), "100");
    EXPECT_FALSE(page->dicCount.count("2"));
    EXPECT_EQ(totals(), "￥775.50 90");
}

TEST_F(TravelTest, BuyingNeedsADayAndATicketAndCouponOnlyTicketsCanBeBought) {
    openTickets("7001", "1");
    // With both the day and the ticket still open, the day is asked for first, and the ticket only
    // once there is a day.
    ASSERT_TRUE(tapText("立即购买"));
    EXPECT_EQ(toast(), "请选择票使用日期");
    page->setSelectedTicketDate("2026-01-03");
    EXPECT_TRUE(seen("票使用日期：2026-01-03"));
    ASSERT_TRUE(tapText("立即购买"));
    EXPECT_EQ(toast(), "请选择票");
    EXPECT_FALSE(top<PaymentConfirmViewController>());

    // The member-only ticket costs cash coupons alone: the money total stays 0, yet it is bought.
    tapPlus(4, true);
    // The check for a chosen ticket must not look at the money total alone: here it is 0 with 120
    // coupons.
    EXPECT_EQ(totals(), "￥0.00 120");
    page->tbTicket->setContentOffset({0, 0});
    driver().wait(0.2);
    ASSERT_TRUE(tapText("立即购买"));
    driver().wait(0.6);
    auto confirm = top<PaymentConfirmViewController>();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->lblAllPrice->text(), "￥0.00+120现金券");
    // Holds the row numbers of the chosen tickets, not how many were taken.
    EXPECT_EQ(confirm->arrCountSelected, std::vector<int64_t>{4});
}

TEST_F(TravelTest, AListThatCannotLoadSaysWhyAndLeavesNothingBusy) {
    struct Case {
        const char* name;
        sandbox::Scripted reply;
        const char* message;
    };
    // A reply that never arrives or cannot be read gives the same general text. A refusal shows
    // the server's own msg, and a fixed text when there is none.
    const Case cases[] = {
        {"no reply", sandbox::Scripted::http(500), "无法连接服务器"},
        {"dropped", sandbox::Scripted::drop(), "无法连接服务器"},
        {"not JSON", sandbox::Scripted::raw("<html>"), "无法连接服务器"},
        {"refused", sandbox::Scripted::withJson({{"code", 1}, {"msg", "景点已下线"}}), "景点已下线"},
        {"refused without a message", sandbox::Scripted::withJson({{"code", 1}}), "获取景点信息失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Scripted for one request and before the page opens, because the page asks as soon as it
        // is shown.
        server->script(kTickets, c.reply, 1);
        openTickets("7001", "1");
        EXPECT_TRUE(seen(c.message));
        EXPECT_FALSE(hubShowing());
        // dateOverlay is a weak pointer, so expired() means that no overlay is alive at all.
        page->openDateChoice();
        EXPECT_TRUE(page->dateOverlay.expired()) << "no list, no calendar";
    }
}

TEST_F(TravelTest, TheVisitDayIsOneOfSevenDaysFromTheServersDate) {
    // The server is two days ahead of the device: its day and the six after it can be chosen.
    auto reply = ticketsReply("7001");
    // The rest of the reply stays real; only the day that the calendar starts from is moved.
    reply["data"]["serverDate"] = "2026-01-03";
    server->script(kTickets, sandbox::Scripted::withJson(reply), 1);
    openTickets("7001", "1");
    ASSERT_TRUE(tapId("tickets.date"));
    driver().wait(0.5);
    // Locking keeps the overlay alive after it leaves the screen, so isClosed() can still be asked
    // further down.
    auto overlay = page->dateOverlay.lock();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->lblWeekday->text(), "星期六");
    EXPECT_EQ(overlay->lblMonth->text(), "一月");
    EXPECT_EQ(overlay->lblDay->text(), "3");
    EXPECT_EQ(overlay->lblYear->text(), "2026");
    shot("ticket-date.png");
    // Finds the cell of a date. A month's grid also shows days of its neighbours, so one date can
    // have two cells; the one shown outside its own month is passed over. Null means that the
    // calendar has no such day.
    auto day = [&](const std::string& date) -> std::shared_ptr<TUCalendarDayView> {
        const auto when = TicketDateViewController::midnightOf(date);
        for (auto& month : overlay->calendarContent->monthsViews)
            for (auto& week : month->weeksViews)
                for (auto& cell : week->daysViews)
                    if (cell->date() == when && !cell->isOtherMonth()) return cell;
        return nullptr;
    };
    // Both edges from either side: the 3rd and the 9th, 3 + 6, are open, the 2nd and the 10th are
    // not.
    for (const auto& [date, open] : std::vector<std::pair<std::string, bool>>{
             {"2026-01-02", false}, {"2026-01-03", true}, {"2026-01-09", true}, {"2026-01-10", false}}) {
        ASSERT_TRUE(day(date)) << date;
        EXPECT_EQ(day(date)->isInLimit(), open) << date;
    }
    // Choosing a day is also what closes the card; there is no separate button to confirm it.
    ASSERT_TRUE(driver().tap(*day("2026-01-09")));
    driver().wait(0.7);
    EXPECT_TRUE(overlay->isClosed());
    EXPECT_EQ(page->strSelectedDate, "2026-01-09");
    EXPECT_TRUE(seen("票使用日期：2026-01-09"));

    // Opened again it marks the chosen day; a touch beside the card closes it without a choice.
    ASSERT_TRUE(tapId("tickets.date"));
    driver().wait(0.5);
    // A new overlay is made for each opening, so the pointer has to be fetched again.
    overlay = page->dateOverlay.lock();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->calendar->dateSelected, TicketDateViewController::midnightOf("2026-01-09"));
    driver().tapAt({5, 40});
    driver().wait(0.3);
    EXPECT_TRUE(overlay->isClosed());
    EXPECT_EQ(page->strSelectedDate, "2026-01-09");
}

// ---- the confirmation

TEST_F(TravelTest, TheMemberPriceSpendsCouponsAndTheRegularPriceIsMoneyOnly) {
    auto confirm = confirmTwoAdultsAndAChild();
    ASSERT_TRUE(confirm);
    for (const char* text : {"确认付款信息", "票使用日期:2026-01-02", "成人日场票", "亲子套票", "成人票  2 张"})
        EXPECT_TRUE(seen(text)) << text;
    EXPECT_EQ(confirm->lblAllPrice->text(), "￥489.00+55现金券");
    // What the member saves: 600 - 489.
    EXPECT_EQ(confirm->btnSavePrice->titleForState(ui::ControlStateBit::Normal).value_or(""), "111.00");
    shot("ticket-confirm.png");
    scrollToEnd(*confirm->tbTickets);
    // The subtotal belongs to the family child ticket alone, 129 and 15 coupons.
    for (const char* text : {"支付类型", "会员价", "原价", "小计:￥129.00+15现金券"}) EXPECT_TRUE(seen(text)) << text;

    auto cashier = pay(confirm);
    ASSERT_TRUE(cashier);
    auto rec = server->lastRequest(kBuy);
    // priceType "1" is the member price and "2" the regular one, the same numbers that payType
    // holds on the confirmation.
    EXPECT_EQ(rec->data.value("priceType", ""), "1");
    EXPECT_EQ(rec->data.value("userId", ""), kMember);
    EXPECT_EQ(rec->data.value("cardNo", ""), "8800100861");
    EXPECT_EQ(rec->data.value("userName", ""), "张伟");
    EXPECT_EQ(rec->data.value("userDate", ""), "2026-01-02");
    // One line for each kind of ticket, so the two adult tickets share a line.
    EXPECT_EQ(rec->data["tickets"].size(), 2u);
    // The same sum is checked in each form it takes: as Money at the cashier, as text in the
    // Alipay order, and as cents in the server's ledger. The coupons travel apart from the money.
    EXPECT_EQ(cashier->amountMoney, *Money::parse("489"));
    EXPECT_EQ(cashier->point, *Money::parse("55"));
    EXPECT_EQ(cashier->type, 8);
    EXPECT_EQ(cashier->O2OpayType, 1);
    EXPECT_EQ(cashier->alipayOrder->amount.value_or(""), "489.00");
    EXPECT_EQ(server->ledger().find(cashier->orderID)->amountCents, 48900);

    // Going back keeps the confirmation and its tickets, so the second purchase differs from the
    // first only in its price.
    nav->popViewController(false);
    driver().wait(0.5);
    scrollToEnd(*confirm->tbTickets);
    ASSERT_TRUE(tapText("原价"));
    driver().wait(0.3);
    EXPECT_EQ(confirm->lblAllPrice->text(), "￥600.00");
    // 160 for the family child ticket, without a coupon part.
    EXPECT_TRUE(seen("小计:￥160.00"));
    EXPECT_TRUE(confirm->btnSavePrice->isHidden());
    cashier = pay(confirm);
    ASSERT_TRUE(cashier);
    EXPECT_EQ(server->lastRequest(kBuy)->data.value("priceType", ""), "2");
    EXPECT_EQ(cashier->amountMoney, *Money::parse("600"));
    EXPECT_TRUE(cashier->point.isZero()) << "no cash coupons with the regular price";
    EXPECT_EQ(server->ledger().find(cashier->orderID)->amountCents, 60000);
}

TEST_F(TravelTest, ACouponShortageOpensTheNoticeAndReturnsToTheRegularPrice) {
    // The notice is registered as a bare base screen, which is enough to tell that something other
    // than the confirmation has come on top.
    ScreenRegistry::shared().add(screens::kNormalLeak, ScreenRegistry::plain<KXMallViewBaseController>());
    auto confirm = confirmTwoAdultsAndAChild();
    ASSERT_TRUE(confirm);
    struct Case {
        const char* name;
        sandbox::Scripted reply;
        const char* toast;
    };
    const Case refusals[] = {
        {"no reply", sandbox::Scripted::http(500), "无法连接服务器"},
        {"refused", sandbox::Scripted::withJson({{"code", 1}, {"msg", "门票已售罄"}}), "门票已售罄"},
        {"refused without a message", sandbox::Scripted::withJson({{"code", 1}}), "生成订单失败"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        // Scripted for one purchase, so each case has to use up its own reply before the next one
        // is set.
        server->script(kBuy, c.reply, 1);
        EXPECT_FALSE(pay(confirm));
        EXPECT_EQ(toast(), c.toast);
        EXPECT_FALSE(hubShowing());
        // An ordinary refusal leaves the member price chosen; only the coupon shortage at the end
        // switches it.
        EXPECT_EQ(confirm->payType, 1);
    }
    // Replies the shell handles (-1, 918) end the purchase too; the shell hides the indicator.
    for (const char* status : {"-1", "918"}) {
        SCOPED_TRACE(status);
        // Emptied for each status, so that the last call found below belongs to this round.
        shell->calls.clear();
        server->script(kBuy, sandbox::Scripted::reply(status, "请重新登录"), 1);
        EXPECT_FALSE(pay(confirm));
        ASSERT_FALSE(shell->calls.empty());
        EXPECT_EQ(shell->calls.back(), "dismiss");
        EXPECT_FALSE(hubShowing());
        EXPECT_EQ(nav->topViewController(), confirm);
        EXPECT_EQ(confirm->payType, 1);
    }
    // The code is 1, as in the refusals above; only the message differs, yet this one leads to the
    // notice and not to a toast.
    server->script(kBuy, sandbox::Scripted::withJson({{"code", 1}, {"msg", "现金券不足"}}), 1);
    pay(confirm);
    EXPECT_NE(nav->topViewController(), confirm) << "the notice for a paid member";
    nav->popViewController(false);
    driver().wait(0.5);
    // Back from the notice, the confirmation stands at the regular price, which needs no coupons,
    // so the order can still be bought.
    EXPECT_EQ(confirm->payType, 2);
    EXPECT_EQ(confirm->lblAllPrice->text(), "￥600.00");
}

// ---- the pay result

TEST_F(TravelTest, ThePayResultPollsUntilPaidThenShowsTheTicketCode) {
    auto confirm = confirmTwoAdultsAndAChild();
    ASSERT_TRUE(confirm);
    auto cashier = pay(confirm);
    ASSERT_TRUE(cashier);
    // Neither full brightness nor the 0.5 that the screen has after a reset, so a wrong value
    // given back on leaving would be noticed.
    ui::Screen::main().setBrightness(0.9);
    const size_t before = requestCount(kStatus);
    cashier->travelTicketsPaymentSuccess();  // as the cashier does once the member paid
    driver().wait(0.6);
    auto result = top<TicketPaySuccessViewController>();
    ASSERT_TRUE(result);
    EXPECT_DOUBLE_EQ(ui::Screen::main().brightness(), 1.0);
    EXPECT_TRUE(ui::Application::shared().idleTimerDisabled);
    // Not paid yet: the poll goes on, nothing of the code shows.
    ASSERT_TRUE(driver().waitUntil([&] { return requestCount(kStatus) >= before + 2; }, 10));
    // Lets replies that have arrived be handled, so that the checks below see their effect.
    driver().runLoop();
    EXPECT_FALSE(result->paid);
    EXPECT_TRUE(result->viewQR->isHidden());
    EXPECT_EQ(result->tbTickets->numberOfRowsInSection(0), 0);
    // The status is asked for by the trade number, while the payment further down goes by the
    // cashier's order number; the two must not be mixed up.
    EXPECT_EQ(server->lastRequest(kStatus)->field("OrderNo"), confirm->orderResult->o2o_trade_no.value_or(""));

    payAtCashier(cashier->orderID);
    // The next tick asks again and finds the order paid. A poll already on its way when the order
    // was paid may still answer unpaid: the one that counts reaches the sandbox after the payment.
    const size_t paidAt = requestCount(kStatus);
    ASSERT_TRUE(driver().waitUntil([&] { return requestCount(kStatus) > paidAt && result->paid; }, 10));
    EXPECT_FALSE(hubShowing());
    for (const char* text : {"支付成功", "成功付款 ￥489.00+55现金券", "111.00", "世界之窗", "票使用日期:2026-01-02"})
        EXPECT_TRUE(seen(text)) << text;
    EXPECT_EQ(result->tbTickets->numberOfRowsInSection(0), 3);
    // The gate reads a ticket number and a sight number. On the sandbox the ticket number is the
    // trade number with a T in front.
    EXPECT_EQ(decodedCode(result->imgQR->image()),
              "travel&tid=T" + confirm->orderResult->o2o_trade_no.value_or("") + "&sid=7001");
    EXPECT_TRUE(keepsQuietZone(result->imgQR->image(), 1));
    const size_t asked = requestCount(kStatus);
    // Watched for a while, as a poll left running would show only by the count going up.
    driver().wait(4);
    EXPECT_EQ(requestCount(kStatus), asked) << "the poll stops once paid";
    shot("ticket-code.png");
    scrollToEnd(*result->tbTickets);
    for (const char* text : {"票信息", "亲子套票", "使用天数:1天", "儿童票1张", "    去分享 获优惠    "})
        EXPECT_TRUE(seen(text)) << text;

    // Saved with the ticket rows into the album.
    ASSERT_TRUE(tapText("保存门票二维码"));
    ASSERT_TRUE(until([&] { return toast() != "<none>"; }));
    EXPECT_EQ(toast(), "已保存到系统相册");
    auto saved = sdk::PhotoAlbum::shared().pictures("锦葵坊");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_FALSE(gfx::Image::fromFile(saved[0]).isNull());

    // Leaving gives the display back exactly the brightness it had.
    nav->popToRootViewController(false);
    driver().wait(0.5);
    EXPECT_EQ(ui::Screen::main().brightness(), 0.9);
    EXPECT_FALSE(ui::Application::shared().idleTimerDisabled);
}

TEST_F(TravelTest, ACouponOnlyOrderIsPaidAtOnceAndSharesAndSavesWithoutAPoll) {
    show(KXMallViewBaseController::create());
    auto result = TicketPaySuccessViewController::create();
    auto order = std::make_shared<GNOrderNumModel>();
    order->tId = "A1";
    order->merId = "7001";
    // The reply to the purchase already carries a ticket, and this makes the screen treat the
    // order as paid. With no tickets in the order it shows the failure panel instead, as the next
    // test has it.
    order->tickets = fnd::Value::array({fnd::Value::object()});
    auto kind = std::make_shared<TravelSightInfo>();
    kind->ticketName = "会员券享票";
    kind->days = "1";
    result->setOrderModel(order);
    result->setArrTicketsList({kind});
    result->setArrCountSelected({0});
    // Keyed by row number as text, like dicCount on the ticket page; the counts are adults, then
    // children. Row 0 with {0, 2} gives the two child tickets looked for below.
    result->setDicTicketSelected({{"0", GNTicketCountModel{0, 2}}});
    result->setStrScenicName("世界之窗");
    result->setStrPaymentPrice("￥0.00+120现金券");
    result->setStrAllPrice("￥0.00");
    result->setStrTicketDate("2026-01-02");
    result->setO2O_OrderNo("O2O1");
    const size_t before = requestCount(kStatus);
    // Everything is set before the push, so the screen finds it when it first draws itself.
    nav->pushViewController(result, false);
    driver().wait(0.5);
    EXPECT_TRUE(result->paid);
    // No status request at all, since there is no payment to wait for.
    EXPECT_EQ(requestCount(kStatus), before);
    EXPECT_FALSE(hubShowing());
    EXPECT_TRUE(seen("付款成功"));
    scrollToEnd(*result->tbTickets);
    EXPECT_TRUE(seen("儿童票2张"));
    EXPECT_TRUE(result->btnSavePrice->isHidden()) << "no saving at the regular price";
    EXPECT_EQ(decodedCode(result->imgQR->image()), "travel&tid=A1&sid=7001");

    // Neither QQ nor WeChat: Weibo alone.
    sdk::QQService::shared().installed = false;
    sdk::WeChatService::shared().installed = true;
    // The rows were drawn before the installed apps changed, so they have to be built again.
    result->tbTickets->reloadData();
    scrollToEnd(*result->tbTickets);
    EXPECT_TRUE(driver().findByTestId("share.wechatfriend"));
    ASSERT_TRUE(tapId("share.weibo"));
    // The post is sent only after the share text has been fetched, so it has to be waited for.
    ASSERT_TRUE(until([&] { return !sdk::DirectShare::shared().posts.empty(); }));
    const auto& post = sdk::DirectShare::shared().posts.back();
    EXPECT_EQ(post.platform, "sina");
    EXPECT_NE(post.text.find("世界之窗"), std::string::npos);
    EXPECT_NE(post.text.find("/m/share/local?merId=7001"), std::string::npos) << "the link follows the message";
    ASSERT_TRUE(until([&] { return toast() == "分享成功"; }));
    EXPECT_EQ(server->lastRequest(kShare)->data.value("type", ""), "5");

    // An album the member keeps closed.
    sdk::PhotoAlbum::shared().denied = true;
    // Clears the toast of the share, or the wait below would be over before the save had answered.
    ui::Hud::hideAll();
    ASSERT_TRUE(tapText("保存门票二维码"));
    ASSERT_TRUE(until([&] { return toast() != "<none>"; }));
    EXPECT_EQ(toast(), "保存失败");
}

TEST_F(TravelTest, TicketsNotIssuedShowTheFailurePanelAndSaveNothing) {
    show(KXMallViewBaseController::create());
    auto result = TicketPaySuccessViewController::create();
    auto order = std::make_shared<GNOrderNumModel>();
    order->tId = "A2";
    order->merId = "7001";
    // The order has a number but no tickets, and that alone must bring up the failure panel.
    result->setOrderModel(order);
    result->setStrAllPrice("￥0.00");
    nav->pushViewController(result, false);
    driver().wait(0.5);
    EXPECT_FALSE(result->viewTicketingFailure->isHidden());
    EXPECT_EQ(result->tbTickets->numberOfRowsInSection(0), 0);
    // The button can still be tapped here, but with no ticket code to save the album must stay
    // empty.
    ASSERT_TRUE(tapText("保存门票二维码"));
    driver().wait(0.5);
    EXPECT_TRUE(sdk::PhotoAlbum::shared().pictures("锦葵坊").empty());
}

// ---- the travel orders

class TravelOrdersTest : public TravelTest {
protected:
    // Set by openOrders; cell() reads its pages, where 0 holds the usable orders and 1 the
    // history.
    std::shared_ptr<TravelOrdelViewController> orders;

    // Bought and paid on the host: one order of cash coupons alone, one paid in money.
    void buy(const std::string& date, int ticket, const char* priceType, bool paid = true) {
        // Places an order by request alone, without the screens. The ticket list is fetched first,
        // so the order line is made from the host's own prices; ticket is the index in that list
        // and must lie within it.
        auto list = TravelTicketsListModel::fromDictionary(
            *local::objectAt(fnd::Value::parse(ticketsReply("7001").dump()), "data"));
        ASSERT_TRUE(list);
        auto r = TravelPurchaseRequest::create();
        local::prepareEnvelope(*r, TravelPurchaseRequest::url());
        r->userId = kMember, r->merId = "7001", r->cardNo = "8800100861", r->priceType = priceType;
        r->merchantName = "世界之窗", r->userName = "张伟", r->userDate = date;
        // One line for one adult and no child, which keeps the expected amounts equal to a single
        // ticket's price.
        r->tickets = {*TravelPurchaseRequestTicket::lineFor(*list->tickets[static_cast<size_t>(ticket)], 1, 0)};
        // The reply names the payment order, which is looked up in the ledger. One that is still
        // unpaid is settled there, unless the caller wants it left open.
        auto answer = GNOrderNumModel::fromDictionary(*local::objectAt(replyOf(r), "data"));
        ASSERT_TRUE(answer);
        // An order of coupons alone is paid as it is made.
        if (auto po = server->ledger().find(answer->c2b_order_id.value_or(""));
            po && paid && po->status == sandbox::PayStatus::Unpaid)
            ASSERT_TRUE(server->ledger().pay(sandbox::cashier::kLocal, po->orderId, po->dueCents()));
    }
    void openOrders() {
        show(KXMallViewBaseController::create());
        orders = TravelOrdelViewController::create();
        nav->pushViewController(orders, true);
        // Both pages load at the same time. The size is tested first, so that the indexing after
        // it is valid.
        ASSERT_TRUE(untilSettled([&] {
            return orders->pages.size() == 2 && !orders->pages[0]->travelOrderRequest->inFlight() &&
                   !orders->pages[1]->travelOrderRequest->inFlight() && loadingDone();
        }));
    }
    // Each order is a section with a single row, so the section number is the order's place in the
    // list. Null when there is no such row.
    std::shared_ptr<TravelOrderListCell> cell(int page, int section) {
        auto table = orders->pages[static_cast<size_t>(page)]->contentTableView;
        table->scrollToRowAtIndexPath({section, 0}, ui::TableViewScrollPosition::Top, false);
        driver().wait(0.2);
        return std::dynamic_pointer_cast<TravelOrderListCell>(table->cellForRowAtIndexPath({section, 0}));
    }
};

TEST_F(TravelOrdersTest, TheOrderCodeIsTheOrdersScreensBackClosesItAndLeavingTakesIt) {
    buy("2026-01-02", 4, "1");
    openOrders();
    auto usable = cell(0, 0);
    ASSERT_TRUE(usable);
    // Back, as the window's Escape goes back: the code goes, the orders stay and take taps.
    ASSERT_TRUE(driver().tap(*usable->codeImage));
    driver().wait(0.5);
    auto popup = driver().find<TravelQRView>();
    ASSERT_TRUE(popup);
    // Asked of the orders screen and not of the window, so the code has to be that screen's own
    // overlay.
    ASSERT_TRUE(ui::closeOverlay(*orders));
    driver().wait(0.5);
    // The test still holds the popup, so it exists; having no window shows that it was taken off
    // the screen.
    EXPECT_FALSE(popup->window());
    EXPECT_EQ(top<TravelOrdelViewController>(), orders);
    ASSERT_TRUE(driver().tap(*usable->codeImage));
    driver().wait(0.5);
    popup = driver().find<TravelQRView>();
    ASSERT_TRUE(popup);
    // The orders left with the code up: it goes with them, and the screen below takes taps.
    nav->popViewController(true);
    // Checked before the transition has run, as the code must go when the leaving begins and not
    // when it ends.
    EXPECT_FALSE(popup->window());
    ASSERT_TRUE(driver().waitUntil([&] { return !nav->isTransitioning(); }));
    EXPECT_FALSE(driver().find<TravelQRView>());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // False means that there was nothing left to close.
    EXPECT_FALSE(ui::closeOverlay(*nav->topViewController()));
}

TEST_F(TravelOrdersTest, UsableOrdersOpenTheirCodeAndDetailAndHistoryOrdersTheComment) {
    buy("2026-01-01", 0, "2");         // money only, used today
    buy("2026-01-02", 4, "1");         // cash coupons only
    // One day later it is the 2nd. The order for the 1st has passed, while the one for the 2nd is
    // still good on its own day.
    clock->set(clock->now() + 86400);  // the first is history now
    openOrders();
    ASSERT_EQ(orders->pages[0]->dataSource.size(), 1u);
    ASSERT_EQ(orders->pages[1]->dataSource.size(), 1u);
    // The two pages ask at once, in no fixed order: the history page's type is a bare number.
    bool historyAsked = false;
    // The comparison is with a JSON number, which a text "1" would not equal. All the requests are
    // looked at, as either page may have asked first.
    for (const auto& r : server->requestsTo(kOrders)) historyAsked |= r.data["orderType"] == 1;
    EXPECT_TRUE(historyAsked) << "a bare number";
    auto usable = cell(0, 0);
    ASSERT_TRUE(usable);
    // An order without a money part shows its coupons alone, with no zero amount beside them.
    EXPECT_EQ(usable->priceLabel->attributedText()->text, "现金券支付 120现金券");
    for (const char* text : {"世界之窗", "会员券享票", "票使用日期：2026-01-02", "可用订单", "历史订单"})
        EXPECT_TRUE(seen(text)) << text;
    EXPECT_FALSE(usable->codeImage->image().isNull());
    // The sight's own logo, not the loading picture.
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_FALSE(usable->logoImage->image().sharesPixelsWith(gfx::imageNamed("loading")));
    EXPECT_FALSE(usable->logoImage->image().isNull());
    EXPECT_TRUE(keepsQuietZone(usable->codeImage->image(), 4));
    shot("travel-orders.png");

    // The small code opens the large one, which saves itself to the album and goes on a tap.
    ASSERT_TRUE(driver().tap(*usable->codeImage));
    driver().wait(0.5);
    auto popup = driver().find<TravelQRView>();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(seen("订单二维码"));
    EXPECT_EQ(popup->priceLabel->text(), "120现金券");
    EXPECT_EQ(popup->tiketNameLabel->text(), "世界之窗会员券享票");
    EXPECT_EQ(decodedCode(popup->imageView->image()),
              "travel&tid=" + orders->pages[0]->dataSource[0]->tId.value_or("") + "&sid=7001");
    EXPECT_TRUE(keepsQuietZone(popup->imageView->image(), 4));
    ASSERT_TRUE(tapText("下载订单二维码"));
    ASSERT_TRUE(until([&] { return !ui::AlertView::visibleAlerts().empty(); }));
    EXPECT_EQ(alertMessage(), "保存二维码成功");
    EXPECT_EQ(sdk::PhotoAlbum::shared().pictures("锦葵坊").size(), 1u);
    ASSERT_TRUE(driver().answerAlert("确定"));
    driver().tap(*popup->titleLabel);  // the title lets the touch through to the card
    driver().wait(0.5);
    // A view without a parent has left the screen, though the test still holds it.
    EXPECT_FALSE(popup->superview());

    // The row opens the detail with its code and ticket lines, brighter while it is up.
    ASSERT_TRUE(driver().tap(*usable->titleLabel));
    // The detail is looked up inside the wait, because it does not exist until the tap has been
    // handled.
    ASSERT_TRUE(untilSettled([&] {
        auto d = top<TravelCodeViewController>();
        return d && d->travelOrderDetailInfo && loadingDone();
    }));
    auto detail = top<TravelCodeViewController>();
    // A moderate lift from 0.5, unlike the pay result, which goes to full brightness; once the
    // detail is left it must be 0.5 again.
    EXPECT_DOUBLE_EQ(ui::Screen::main().brightness(), 0.7);
    for (const char* text : {"旅游订单二维码", "世界之窗", "（请出示该二维码以供验票）", "120现金券",
                             "票使用日期：2026-01-02", "保存订单二维码"})
        EXPECT_TRUE(seen(text)) << text;
    EXPECT_EQ(decodedCode(detail->codeImageView->image()),
              "travel&tid=" + orders->pages[0]->dataSource[0]->tId.value_or("") + "&sid=7001");
    scrollToEnd(*detail->myTableView);
    for (const char* text : {"票信息", "会员券享票", "使用天数：1天", "成人票1张"}) EXPECT_TRUE(seen(text)) << text;
    EXPECT_TRUE(detail->dateUsedLabel2->isHidden()) << "the strip's date is for the saved picture";
    EXPECT_EQ(detail->codeImageView->image().pixelWidth(), 515);
    EXPECT_TRUE(keepsQuietZone(detail->codeImageView->image(), 4));
    ASSERT_TRUE(tapText("保存订单二维码"));
    ASSERT_TRUE(until([&] { return toast() == "已保存到系统相册"; }));
    // The second picture: the first was saved from the large code over the list.
    EXPECT_EQ(sdk::PhotoAlbum::shared().pictures("锦葵坊").size(), 2u);
    nav->popViewController(false);
    driver().wait(0.5);
    EXPECT_DOUBLE_EQ(ui::Screen::main().brightness(), 0.5);

    // History: no code, the comment button opens the comment form for this travel order.
    ASSERT_TRUE(tapText("历史订单"));
    driver().wait(0.3);
    auto past = cell(1, 0);
    ASSERT_TRUE(past);
    EXPECT_TRUE(past->codeImage->isHidden());
    EXPECT_EQ(past->commentButton->currentTitle(), "去评价");
    // Ticket 0 at the regular price is 220 in money, and the comment form takes over the same
    // amount.
    EXPECT_EQ(past->priceLabel->attributedText()->text, "在线支付 ￥220.00");
    ASSERT_TRUE(driver().tap(*past->commentButton));
    driver().wait(0.6);
    auto form = top<PostCommentViewController>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->orderType, "2");
    EXPECT_EQ(form->MerId, "7001");
    EXPECT_EQ(form->orderId, orders->pages[1]->dataSource[0]->tId.value_or(""));
    EXPECT_EQ(form->money, "220.00");
}

// An order still waiting for its payment has no ticket yet: no gate code on its row, in its
// detail or to save; a paid order beside it keeps its code.
TEST_F(TravelOrdersTest, AnUnpaidOrderShowsNoGateCode) {
    buy("2026-01-02", 4, "1");
    // A minute apart, so that the two orders have an order in time. The later one comes first in
    // the list: the unpaid order is section 0 and the paid one section 1.
    clock->set(clock->now() + 60);
    buy("2026-01-03", 0, "2", false);
    openOrders();
    ASSERT_EQ(orders->pages[0]->dataSource.size(), 2u);
    const std::string paidId = orders->pages[0]->dataSource[1]->tId.value_or("");
    auto unpaid = cell(0, 0);
    ASSERT_TRUE(unpaid);
    EXPECT_EQ(unpaid->priceLabel->attributedText()->text, "待支付 ￥220.00");
    EXPECT_TRUE(unpaid->codeImage->isHidden());
    auto paid = cell(0, 1);
    ASSERT_TRUE(paid);
    EXPECT_FALSE(paid->codeImage->isHidden());
    // What the page draws where each row's code goes: the paid order's code, nothing for the other.
    cell(0, 0);
    // Scrolled back to the top and idle, so both rows are on the screen and fully drawn when the
    // snapshot is taken.
    ASSERT_TRUE(driver().waitIdle());
    // Counts dark pixels where a view stands, whatever the view says about itself. The view's
    // bounds are turned into window points and then into pixels: if the picture is twice as wide
    // as the window, k is 2 and a view at x = 10 starts at pixel 20. Dark means a red value under
    // one half, which is enough for a black and white code.
    auto darkPixels = [&](const ui::View& place) {
        const auto picture = driver().snapshot();
        const double k = picture.pixelWidth() / driver().window().bounds().width();
        const auto r = place.convertRectTo(place.bounds(), nullptr);
        int dark = 0;
        for (int y = static_cast<int>(r.y() * k); y < static_cast<int>(r.maxY() * k); ++y)
            for (int x = static_cast<int>(r.x() * k); x < static_cast<int>(r.maxX() * k); ++x)
                dark += picture.pixel(x, y).r < 0.5;
        return dark;
    };
    // The hidden view still has its place, so this also shows that nothing else is drawn there.
    EXPECT_EQ(darkPixels(*unpaid->codeImage), 0);
    EXPECT_GT(darkPixels(*paid->codeImage), 200);
    EXPECT_EQ(decodedCode(paid->codeImage->image()), "travel&tid=" + paidId + "&sid=7001");

    // Where its code would be, a tap opens no large code; the row opens a detail without one.
    const auto spot = unpaid->codeImage->convertRectTo(unpaid->codeImage->bounds(), nullptr);
    // A hidden view takes no touches, so a tap at the middle of its place goes to the row, which
    // opens the detail.
    driver().tapAt({spot.x() + spot.width() / 2, spot.y() + spot.height() / 2});
    driver().wait(0.5);
    EXPECT_FALSE(driver().find<TravelQRView>());
    ASSERT_TRUE(until([&] { return top<TravelCodeViewController>() != nullptr; }));
    auto detail = top<TravelCodeViewController>();
    ASSERT_TRUE(untilSettled([&] { return detail->travelOrderDetailInfo && loadingDone(); }));
    // In the code's place a word says why there is none, and the amount follows close under it: no
    // blank square stands where a picture would be.
    for (const char* text : {"世界之窗", "订单待支付，支付后显示验票二维码", "￥220.00", "票使用日期：2026-01-03"})
        EXPECT_TRUE(seen(text)) << text;
    EXPECT_FALSE(seen("（请出示该二维码以供验票）"));
    EXPECT_FALSE(seen("保存订单二维码"));
    // Where a text stands in the window. A text that is not found gives an empty rectangle, so the
    // distance below means something only if the seen() checks above held.
    auto frameOf = [&](const std::string& text) {
        auto v = driver().findByText(text);
        return v ? v->convertRectTo(v->bounds(), nullptr) : gfx::Rect{};
    };
    EXPECT_LT(frameOf("￥220.00").y() - frameOf("订单待支付，支付后显示验票二维码").maxY(), 30);
    shot("travel-order-unpaid.png");
}

TEST_F(TravelOrdersTest, OnlyAnOrderAwaitingItsCommentOffersIt) {
    // One past order with nothing paid, in which isComment alone varies.
    auto reply = [](const char* isComment) {
        return sandbox::Scripted::withJson({{"code", 0},
                                            {"data",
                                             {{{"tId", "T9"},
                                               {"merId", "7001"},
                                               {"touristName", "世界之窗"},
                                               {"ticketName", "夜场票"},
                                               {"price", "0.00"},
                                               {"coupon", "0"},
                                               {"payWay", "在线支付"},
                                               {"saveMoney", "5"},
                                               {"useDate", "2025-12-30"},
                                               {"isComment", isComment}}}}});
    };
    struct Case {
        const char* isComment;
        const char* title;
        bool opens;
    };
    // Only "0" still awaits a comment. "1" and "2" both count as done, and tapping the button must
    // then open nothing.
    for (const Case& c : {Case{"0", "去评价", true}, Case{"1", "已评价", false}, Case{"2", "已评价", false}}) {
        SCOPED_TRACE(c.isComment);
        // Scripted twice, because opening the orders sends a request for each of the two pages.
        server->script(kOrders, reply(c.isComment), 2);
        openOrders();
        ASSERT_TRUE(tapText("历史订单"));
        auto past = cell(1, 0);
        ASSERT_TRUE(past);
        EXPECT_EQ(past->commentButton->currentTitle(), c.title);
        // A price of 0.00 and 0 coupons leave the pay way standing alone, without "￥0.00" after
        // it.
        EXPECT_EQ(past->priceLabel->attributedText()->text, "在线支付") << "nothing paid, no amount";
        EXPECT_EQ(past->economizeLabel->text(), "5");
        EXPECT_FALSE(past->economizeImage->isHidden());
        ASSERT_TRUE(driver().tap(*past->commentButton));
        driver().wait(0.6);
        EXPECT_EQ(static_cast<bool>(top<PostCommentViewController>()), c.opens);
    }
}

// A paid row's pay way and amount are read whole beside the saving on the narrow screen, the longer
// pay ways of an outside app (after the wallet's part) too; where both have no room there, the amount
// takes the line below and the row grows by it.
TEST_F(TravelOrdersTest, ALongPayWayAndItsAmountAreReadWholeBesideTheSaving) {
    struct Case {
        const char *payWay, *price, *coupon, *saving, *shown;
    };
    // The second and third case have the same pay way: with 360.00 and 40 coupons it still fits on
    // one line, with 1620.00 and 180 the amount moves below.
    for (const Case& c :
         {Case{"支付宝支付", "1620.00", "180", "360.00", "支付宝支付 ￥1620.00＋180现金券"},
          Case{"钱包+支付宝支付", "360.00", "40", "60.00", "钱包+支付宝支付 ￥360.00＋40现金券"},
          Case{"钱包+支付宝支付", "1620.00", "180", "360.00", "钱包+支付宝支付\n￥1620.00＋180现金券"}}) {
        SCOPED_TRACE(c.shown);
        server->script(kOrders,
                       sandbox::Scripted::withJson({{"code", 0},
                                                    {"data",
                                                     {{{"tId", "T9"},
                                                       {"merId", "7001"},
                                                       {"touristName", "世界之窗"},
                                                       {"ticketName", "成人日场票"},
                                                       {"price", c.price},
                                                       {"coupon", c.coupon},
                                                       {"payWay", c.payWay},
                                                       {"saveMoney", c.saving},
                                                       {"useDate", "2026-01-07"},
                                                       {"isComment", "0"}}}}}),
                       2);
        openOrders();
        auto row = cell(0, 0);
        ASSERT_TRUE(row);
        // An empty answer means that the text is drawn whole; otherwise it describes what is
        // wrong, which the failed comparison then prints.
        EXPECT_EQ(driver().drawnTextFault(c.shown), "");
        EXPECT_EQ(driver().drawnTextFault(c.saving), "");
        // The drawn text is measured in the label's own coordinates, so the label's x is added
        // before it is compared with the icon, which lies in the row.
        EXPECT_LE(row->priceLabel->drawnTextRect().maxX() + row->priceLabel->frame().x(),
                  row->economizeImage->frame().x());
        // Shows that the row grew with the second line and does not cut it off.
        EXPECT_LE(row->priceLabel->frame().maxY(), row->contentView()->bounds().height());
    }
}

TEST_F(TravelOrdersTest, AnOlderReplyNeverReplacesANewerListAndACommentReloadsTheHistory) {
    buy("2026-01-01", 0, "2");
    clock->set(clock->now() + 86400);
    openOrders();
    auto history = orders->pages[1];
    ASSERT_EQ(history->dataSource.size(), 1u);
    // The first reload answers late with the order; the second, after a comment, at once with none.
    const size_t before = requestCount(kOrders);
    server->script(kOrders, sandbox::Scripted::delayed(std::chrono::milliseconds(1500)), 1);
    history->loadDataWithType(1);
    // The first request must have reached the server before the next reply is scripted, or the two
    // could take each other's answer.
    ASSERT_TRUE(until([&] { return requestCount(kOrders) > before; }));
    server->script(kOrders, sandbox::Scripted::withJson({{"code", 0}, {"data", fnd::Value::array()}}), 1);
    // The same notice that a posted comment sends; the history answers it with a second load while
    // the first is still under way.
    fnd::NotificationCenter::defaultCenter().post(travel::kTravelCommentChanged);
    ASSERT_TRUE(until([&] { return history->dataSource.empty(); }));
    // Waits until the late reply has come in as well. Without this the last check would pass
    // simply because the older list had not arrived yet.
    ASSERT_TRUE(untilSettled([&] { return fnd::RunLoop::main().outsideWork() == 0 && loadingDone(); }));
    // One request for each load and no more, so the usable orders did not reload.
    EXPECT_EQ(requestCount(kOrders), before + 2);
    EXPECT_TRUE(history->dataSource.empty()) << "the late reply belonged to an earlier load";
    EXPECT_TRUE(seen("暂无订单信息"));
}

TEST_F(TravelOrdersTest, OfflineListsAndDetailsSendNothingUntilReloaded) {
    // The order is placed before the network is forced off.
    buy("2026-01-02", 4, "1");
    net::Reachability::shared().forceStatus(net::Reachability::Status::NotReachable);
    const size_t before = requestCount(kOrders);
    show(KXMallViewBaseController::create());
    orders = TravelOrdelViewController::create();
    nav->pushViewController(orders, true);
    // A plain wait, as there is no request whose arrival could be awaited.
    driver().wait(0.6);
    EXPECT_EQ(requestCount(kOrders), before);
    EXPECT_TRUE(seen("网络异常,请检查网络状态"));
    net::Reachability::shared().forceStatus(net::Reachability::Status::ReachableViaWiFi);
    // Each page has its own blank page and reload button; this presses the one of the usable
    // orders only, so only that list is expected to fill.
    auto blank = blankPageView(*orders->pages[0]);
    ASSERT_TRUE(blank && blank->reloadButton);
    ASSERT_TRUE(driver().tap(*blank->reloadButton));
    driver().wait(0.3);
    ASSERT_TRUE(untilSettled([&] { return orders->pages[0]->dataSource.size() == 1 && loadingDone(); }));
    EXPECT_TRUE(seen("会员券享票"));

    struct Case {
        const char* name;
        sandbox::Scripted reply;
        const char* toast;
    };
    const Case cases[] = {
        {"no reply", sandbox::Scripted::http(500), "无法连接服务器"},
        {"refused", sandbox::Scripted::withJson({{"code", 1}, {"msg", "订单不存在"}}), "订单不存在"},
        {"refused without a message", sandbox::Scripted::withJson({{"code", 1}}), "获取订单详情失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A toast from the case before would otherwise be read as this one's.
        ui::Hud::hideAll();
        server->script(kDetail, c.reply, 1);
        auto detail = TravelCodeViewController::create();
        // The detail takes its order from the list and has to be given it before the push, because
        // it asks for the details on opening.
        detail->setTravelOrderInfo(orders->pages[0]->dataSource[0]);
        nav->pushViewController(detail, false);
        ASSERT_TRUE(untilSettled([&] { return !detail->orderDetailRequest->inFlight() && loadingDone(); }));
        EXPECT_EQ(toast(), c.toast);
        EXPECT_FALSE(detail->travelOrderDetailInfo);
        // A detail that could not load stays empty and does not fall back on what the list already
        // knew.
        EXPECT_EQ(detail->myTableView->numberOfRowsInSection(0), 0);
        EXPECT_FALSE(hubShowing());
        nav->popViewController(false);
        driver().wait(0.3);
    }
}

// ---- the sight catalogue

TEST(SightCatalogue, ListsAreSetOnlyFromNonEmptyArraysAndTextsOnlyFromTexts) {
    // Holds one field for each kind of input: an empty list, a filled one, null, a text, and a
    // number where a text belongs.
    auto sight = fnd::Value::parse(
        R"({"theme":[],"suitherd":[{"suitherdId":3,"suitherdName":"亲子"}],"sceneryName":null,"sceneryId":"88","cityName":5})");
    RWAttListObject s(sight);
    EXPECT_FALSE(s.themeList);
    ASSERT_TRUE(s.suitherdList);
    // The id is kept as the JSON value it came as, so a number stays a number here, while the
    // plain text fields drop one.
    EXPECT_EQ(*(*s.suitherdList)[0]->suitherdId, fnd::Value(3));
    // The key is absent altogether, which ends the same way as the empty list above.
    EXPECT_FALSE(s.impressionList);
    EXPECT_FALSE(s.sceneryName);
    EXPECT_EQ(s.sceneryId.value_or(""), "88");
    EXPECT_FALSE(s.cityName) << "a number is not a text";
    RWAttractionPriceInfo price(fnd::Value::parse(R"({"buyCount":7,"price":"99"})"));
    // The 7 in the reply is not taken over: the count is the member's own choice and starts at 1.
    EXPECT_EQ(price.buyCount, 1);
    EXPECT_EQ(price.price.value_or(""), "99");
    // Compares addresses, so two calls must give the same object and not merely an equal one.
    EXPECT_EQ(&TravleManager::sharedManager(), &TravleManager::sharedManager());
}

}  // namespace travel_tickets_test
