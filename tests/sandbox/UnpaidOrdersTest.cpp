// Orders left unpaid hold nothing for ever: each business's closes in its time on the sandbox's
// clock, also when that time passed while the sandbox was stopped, giving back the coupons and
// wallet parts, freeing seats and rooms, showing closed and refused at the cashier.
#include "TravelSandbox.h"

#include "sandbox/lib/routes/AccountState.h"

#include <functional>

namespace sandboxtest {

// Runs each kind of unpaid order through one table. A place step makes the order, a shown step
// reads it back as a single string, and a shared loop compares coupons, wallet and that string
// before and after the time limit. The tests set clockAt themselves instead of waiting, and state
// carries over a restart through the folder the sandbox is opened on. Amounts are measured against
// a full balance of 1250 coupons and 326.50 in the wallet, so what an order holds is the
// difference. Two more tests cover orders closed for reasons other than time, and a finished ride,
// which must stay payable.
class UnpaidOrdersTest : public TravelSandboxTest {
protected:
    // ----- the cashier: a part paid from the wallet, the rest to pay elsewhere
    Json confirmPart(Sandbox& s, const std::string& business, const Json& order, const std::string& total,
                     const std::string& wallet) {
        // Names an outside pay way for the remainder, which the tests then leave unpaid, so the
        // order stays open with the wallet part held. An order without an orderCode sends an empty
        // one and is found by its orderId.
        return confirm(s, business, order.value("orderId", ""), order.value("orderCode", ""), total, wallet, "ZFB_APP");
    }
};

// One business's order left at the cashier: what placing it leaves the member, how its list or
// detail shows it before and after it closes, and what the cashier answers a payment then.
struct Unpaid {
    // Label for the failure trace only; no request uses it.
    const char* business;
    // Minutes counted from the clock as it stands once placing is done, not from the start of the
    // case.
    int closesAfterMinutes;
    bool restart;  // the time runs out while the sandbox is stopped
    // Balances while the order is open. With 100 taken from the wallet, 326.50 becomes 226.50;
    // with 40 taken it becomes 286.50. An order that holds nothing of one kind shows the full
    // figure, 1250 or 326.50.
    std::string couponsHeld, walletHeld;
    // What the case's shown step returns before and after closing. Both are empty for cases that
    // have no shown step.
    std::string shownOpen, shownClosed;
    std::string cashierRefusal;
};

TEST_F(UnpaidOrdersTest, EveryBusinessesUnpaidOrderClosesInItsTimeAndGivesBackWhatItHolds) {
    using Place = std::function<Json(Sandbox&)>;  // the order the cashier pays
    using Shown = std::function<std::string(Sandbox&, const Json&)>;
    struct Case {
        Unpaid expect;
        Place place;
        Shown shown;
        // An empty total means the loop takes the amount from the placed order itself.
        std::string payBusiness, total;  // a wallet payment of the whole order afterwards
    };
    // Builds a shown step that reads one field of the order in its business's list. The captured
    // pointers must outlive the returned function; string literals, as passed here, do.
    auto listed = [this](const char* business, const char* field) -> Shown {
        return [this, business, field](Sandbox& s, const Json& placed) {
            const Json orders = list(s, business);
            // Points into orders, so the list has to stay a named local until the field is read.
            const Json* o = orderIn(orders, placed.value("orderId", ""));
            // The marker keeps an order missing from the list apart from one whose field is empty.
            return o ? o->value(field, std::string()) : std::string("<not listed>");
        };
    };
    const std::vector<Case> cases = {
        {{"mall: coupons and a wallet part", 120, true, "1059", "226.50", "10 待付款", "-20 已取消", "订单已超时关闭"},
         [this](Sandbox& s) {
             Json placed = parse(
                 s.client->Post("/sandbox/mall/orders/place?member=100861&skus=100001001:1", "", "text/plain"))["data"];
             // Cashier amounts are written with six decimals, so four zeros are added to the
             // order's two-decimal total.
             Json part = confirmPart(s, "01", placed, placed.value("orderTotalAmount", "") + "0000", "100.000000");
             EXPECT_EQ(part["status"], "200") << part.dump();
             return placed;
         },
         [this](Sandbox& s, const Json& placed) {
             // The detail is asked by orderCode and joins the numeric status with the text the
             // member reads, so a change to either one fails the case.
             Json d = call(s, "/order/getOrderDetail.action", "01", {{"orderCode", placed.value("orderCode", "")}});
             return d["data"].value("status", std::string("<none>")) + " " + d["data"].value("orderShowStatus", "");
         },
         "01",
         ""},
        {{"flowers: a wallet part", 120, false, "1250", "226.50", "1", "6", "订单已超时关闭"},
         [this](Sandbox& s) {
             Json placed = orderFlowers(s);
             EXPECT_EQ(confirmPart(s, "04", placed, "476.000000", "100.000000")["status"], "200");
             return placed;
         },
         listed("04", "status"),
         "04",
         "476.000000"},
        {{"flight: a wallet part and a seat", 120, true, "1250", "226.50", "1 待付款 10", "512 已取消 11",
          "订单已超时关闭"},
         [this](Sandbox& s) {
             Json placed = bookFlight(s);
             EXPECT_EQ(
                 confirmPart(s, "02", placed, placed.value("orderTotalAmount", "") + "0000", "100.000000")["status"],
                 "200");
             return placed;
         },
         [this](Sandbox& s, const Json& placed) {
             const Json orders = list(s, "02");
             const Json* o = orderIn(orders, placed.value("orderId", ""));
             // The seat count is read with the order, from the SKU's own stock: 10 while the order
             // holds a seat, 11 once it has closed. An order that changed its status but kept the
             // seat would fail here.
             Json stock =
                 call(s, "/product/getProductSKUStock.action", "02", {{"productSKUId", "FL20260102-SZXBJS-1-Y"}});
             return (o ? o->value("status", "") + " " + o->value("orderShowStatus", "") : std::string("<none>")) + " " +
                    stock["data"].value("stock", "");
         },
         "02",
         ""},
        {{"prepaid hotel: a wallet part and a room", 30, true, "1250", "226.50", "32 4", "8 5", "订单已超时关闭"},
         [this](Sandbox& s) {
             // The one case with a 30-minute limit, so its checks fall 1740 and 1801 seconds after
             // placing; at 120 minutes they fall at 7140 and 7201.
             Json placed = bookHotel(s);
             EXPECT_EQ(confirmPart(s, "03", placed, "1601.000000", "100.000000")["status"], "200");
             return placed;
         },
         [this](Sandbox& s, const Json& placed) {
             Json d = call(s, "/order/getOrderDetail.action", "03", {{"orderId", placed.value("orderId", "")}});
             // Room stock depends on the nights asked for, which travel as a JSON text inside the
             // request, hence the dump.
             Json hotel =
                 call(s, "/product/getProductInfo.action", "03",
                      {{"productId", "300001"},
                       {"expandedRequest", Json{{"startDate", "2026-01-08"}, {"endDate", "2026-01-09"}}.dump()}});
             // Stays as the marker if no row carries the room's SKU, so a missing row can't pass
             // for a stock figure. Otherwise the count goes from 4 to 5 as the room comes free.
             std::string rooms = "<none>";
             for (const auto& r : hotel["data"]["productSKUArray"])
                 if (r.value("productSKUId", "") == kRoomSku) rooms = r.value("stock", "");
             return d["data"].value("status", std::string("<none>")) + " " + rooms;
         },
         "03",
         "1601.000000"},
        {{"renewal: its coupons", 120, true, "1050", "326.50", "", "", "订单已超时关闭"},
         [this](Sandbox& s) { return renewal(s); },
         {},
         "01",
         "99.000000"},
        // Bought before sign-in, a part then paid from the wallet of the member who signed in: it goes
        // back to that member.
        {{"card bought before sign-in: a wallet part", 120, false, "1250", "286.50", "", "", "订单已超时关闭"},
         [this](Sandbox& s) {
             // Marks the phone as a verified buyer directly in the sandbox's state before the card
             // order for that number is sent.
             s.server->withState([](Json& root) {
                 sandbox::acct::accountState(root)["verifiedBuyers"]["13912345678"] = true;
                 return 0;
             });
             Json placed = send(s, "/order/buy_card_online.action",
                                sign(s, "",
                                     {{"phone", "13912345678"},
                                      {"invitationCode", "VT2026"},
                                      {"name", "李雷"},
                                      {"sex", "M"},
                                      {"hasPolicy", "0"}}))["data"];
             EXPECT_EQ(confirmPart(s, "01", placed, "100.000000", "40.000000")["status"], "200");
             return placed;
         },
         {},
         "01",
         "100.000000"},
        {{"upgrade: a wallet part", 120, true, "1250", "286.50", "", "", "订单已超时关闭"},
         [this](Sandbox& s) {
             // The member is put on level 0 before ordering, and the changed record is stored back
             // through put. It is moved from there, so it must not be read afterwards.
             auto record = s.server->member(kMember);
             (*record)["userLevel"] = "0";
             s.server->members().put(std::move(*record));
             Json placed = send(s, "/order/memberUpgrade.action",
                                sign(s, "", {{"orderType", "4"}, {"isBuyPolicy", "0"}}))["data"];
             EXPECT_EQ(confirmPart(s, "01", placed, "100.000000", "40.000000")["status"], "200");
             return placed;
         },
         {},
         "01",
         "100.000000"},
        {{"merchant bill: its coupons", 120, true, "1220", "326.50", "1", "0", "订单已超时关闭"},
         [this](Sandbox& s) { return merchantBill(s); },
         [this](Sandbox& s, const Json&) {
             // Counts the rows of the unpaid list instead of looking for the order. That is enough
             // because the case runs on a fresh folder with this one bill: 1 before, 0 after.
             Json unpaid =
                 orderCentre(s, "vtrorder/OrderList", {{"Status", "0"}, {"PageIndex", "1"}, {"PageSize", "20"}});
             return std::to_string(unpaid["Data"]["Details"].size());
         },
         "08",
         "88.000000"},
        {{"table's cashier order: its coupons", 120, false, "1235", "326.50", "1235", "1250", "订单已超时关闭"},
         [this](Sandbox& s) {
             // The reply carries the cashier's id as c2b_order_id; it is repacked as orderId so
             // that the loop can treat this order like the others. There is no orderCode to pass
             // on.
             Json made = tableOrder(s, playAnHour(s));
             EXPECT_EQ(made.value("code", -1), 0) << made.dump();
             return Json{{"orderId", made["data"].value("c2b_order_id", "")}};
         },
         [this](Sandbox& s, const Json&) { return coupons(s); },
         "08",
         "45.000000"},
        {{"tickets: their coupons", 120, true, "1210", "326.50", "待支付", "<not listed>", "订单已超时关闭"},
         [this](Sandbox& s) {
             Json made = buyTickets(s, 2);
             EXPECT_EQ(made.value("code", -1), 0) << made.dump();
             return Json{{"orderId", made["data"].value("c2b_order_id", "")}};
         },
         [this](Sandbox& s, const Json&) {
             // The closed order leaves this list altogether, so an empty list is the expected end
             // state and row 0 may only be read when there is one.
             Json rows = travelOrders(s)["data"];
             return rows.empty() ? std::string("<not listed>") : rows[0].value("payWay", std::string());
         },
         "08",
         "360.000000"},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.expect.business);
        // A new folder for each case, so no order or balance carries over. Declared before the
        // sandboxes, it is destroyed after them.
        testsupport::TempDir folder;
        // The case before left the clock hours ahead, so it is set back before the sandbox opens.
        clockAt = kNewYearMorning;
        Sandbox first = openOnDevice(folder.path());
        const Json placed = c.place(first);
        // Without an order id the later checks would say nothing about closing, so a failed
        // placing ends the test here.
        ASSERT_FALSE(placed.value("orderId", "").empty()) << placed.dump();
        // Read after placing, because a place step may itself move the clock, and the limit is
        // counted from where it ended.
        const double placedAt = clockAt.load();
        // An empty std::function would throw when called, so cases without a shown step get one
        // that returns an empty string.
        const Shown shown = c.shown ? c.shown : Shown([](Sandbox&, const Json&) { return std::string(); });
        EXPECT_EQ(coupons(first), c.expect.couponsHeld);
        EXPECT_EQ(wallet(first), c.expect.walletHeld);
        EXPECT_EQ(shown(first, placed), c.expect.shownOpen);

        // A minute before its time it still holds everything.
        clockAt = placedAt + c.expect.closesAfterMinutes * 60 - 60;
        EXPECT_EQ(coupons(first), c.expect.couponsHeld);
        EXPECT_EQ(shown(first, placed), c.expect.shownOpen);

        // Opened only in restart cases; now points at whichever sandbox is running, so the checks
        // below serve both ways.
        Sandbox second;
        Sandbox* now = &first;
        if (c.expect.restart) {
            // The order matters: the first sandbox is closed before the clock passes the limit, so
            // it can't close the order itself. The second one must do so from the state kept in
            // the folder.
            close(first);
            clockAt = placedAt + c.expect.closesAfterMinutes * 60 + 1;
            second = openOnDevice(folder.path());
            now = &second;
        } else {
            clockAt = placedAt + c.expect.closesAfterMinutes * 60 + 1;
        }
        // Balances are asked before the order's list or detail, so the coupons and wallet part
        // must be back without anyone looking at the order.
        EXPECT_EQ(coupons(*now), "1250");
        EXPECT_EQ(wallet(*now), "326.50");
        EXPECT_EQ(shown(*now, placed), c.expect.shownClosed);
        // Nothing can be paid towards it any more.
        const std::string total = c.total.empty() ? placed.value("orderTotalAmount", "") + "0000" : c.total;
        // Offers the whole total from the wallet. Where the full balance would cover it, as with
        // the 99.00 renewal, a missing refusal would show as a lower wallet below.
        Json late = confirm(*now, c.payBusiness, placed.value("orderId", ""), placed.value("orderCode", ""), total,
                            total, "vtr_wallet");
        EXPECT_EQ(late["status"], "300") << late.dump();
        EXPECT_EQ(messageOf(late), c.expect.cashierRefusal);
        EXPECT_EQ(wallet(*now), "326.50");
        close(*now);
    }
}

// The cashier says why an order closed: cancelled by the member, or replaced by a newer purchase (a
// time-out is in the table above).
TEST_F(UnpaidOrdersTest, TheCashierSaysWhyAClosedOrderClosed) {
    Sandbox s = openOnDevice(state.path());
    Json flowers = orderFlowers(s);
    ASSERT_EQ(call(s, "/order/cancelOrder.action", "04", {{"orderCode", flowers.value("orderCode", "")}})["status"],
              "200");
    // Keeps the first renewal; the second only has to succeed, since placing it is what closes the
    // first. Tickets, table bill and upgrade follow the same pattern.
    const Json replaced = renewal(s);
    ASSERT_FALSE(renewal(s).value("orderId", "").empty());
    // Tickets of the same sight and day bought again.
    Json tickets = buyTickets(s, 2);
    ASSERT_EQ(tickets.value("code", -1), 0) << tickets.dump();
    // A different number of tickets, three after two, still replaces the earlier order.
    ASSERT_EQ(buyTickets(s, 3).value("code", -1), 0);
    // The table's bill ordered again from a second pay tap.
    const std::string table = playAnHour(s);
    // Both orders are made for the same table value, which makes the second a repeat of the first
    // and not a new bill.
    Json tableBill = tableOrder(s, table);
    ASSERT_EQ(tableBill.value("code", -1), 0) << tableBill.dump();
    ASSERT_EQ(tableOrder(s, table).value("code", -1), 0);
    // A free member's upgrade ordered again (a second device).
    auto record = s.server->member(kMember);
    (*record)["userLevel"] = "0";
    s.server->members().put(std::move(*record));
    const Signed upgrade = sign(s, "", {{"orderType", "4"}, {"isBuyPolicy", "0"}});
    const Json firstUpgrade = send(s, "/order/memberUpgrade.action", upgrade)["data"];
    // Signed anew instead of sending the first request twice, so this is a second order and not a
    // repeated message.
    ASSERT_FALSE(send(s, "/order/memberUpgrade.action", sign(s, "", {{"orderType", "4"}, {"isBuyPolicy", "0"}}))["data"]
                     .value("orderId", "")
                     .empty());
    struct Closed {
        const char* why;
        std::string business;
        Json order;
        std::string total, refusal;
    };
    // Only the cancelled order is refused with its own wording; the four replaced ones share
    // another. Those that carry just an orderId send an empty orderCode.
    for (const Closed& c :
         {Closed{"cancelled", "04", flowers, "476.000000", "订单已取消"},
          Closed{"replaced renewal", "01", replaced, "99.000000", "订单已关闭"},
          Closed{"replaced tickets", "08", Json{{"orderId", tickets["data"].value("c2b_order_id", "")}}, "360.000000",
                 "订单已关闭"},
          Closed{"replaced table bill", "08", Json{{"orderId", tableBill["data"].value("c2b_order_id", "")}},
                 "45.000000", "订单已关闭"},
          Closed{"replaced upgrade", "01", firstUpgrade, "100.000000", "订单已关闭"}}) {
        SCOPED_TRACE(c.why);
        Json late = confirm(s, c.business, c.order.value("orderId", ""), c.order.value("orderCode", ""), c.total,
                            c.total, "vtr_wallet");
        EXPECT_EQ(late["status"], "300") << late.dump();
        EXPECT_EQ(messageOf(late), c.refusal);
    }
    // Five refused payments later the balance is still full, so none of them took anything.
    EXPECT_EQ(wallet(s), "326.50");
    close(s);
}

// A ride whose trip ended is no order left at the cashier: its fare stays due past the others' time
// and a restart, and the wallet still pays it.
TEST_F(UnpaidOrdersTest, ARideWhoseTripEndedKeepsItsFareDue) {
    testsupport::TempDir folder;
    Sandbox first = openOnDevice(folder.path());
    Json data = taxiCallData();
    data["userId"] = kMember;
    Json called = send(first, "/order/addOrder.action", sign(first, "22", {}, data.dump()));
    ASSERT_EQ(called["status"], "200") << called.dump();
    const Json ride = called["data"]["parentOrder"];
    const std::string code = ride.value("orderCode", "");
    // Signs for whichever sandbox it is given, so the same question can be put before and after
    // the restart. It returns status and amount due as one string.
    auto info = [&](Sandbox& s) {
        Json reply = send(s, "/order/getOrderInfo.action", sign(s, "22", {}, Json{{"orderCode", code}}.dump()));
        return reply["data"].value("status", "") + " " + reply["data"].value("orderPayAmount", "");
    };
    // By 110 seconds after the call the trip is over and the fare is fixed at 35.35.
    clockAt = clockAt.load() + 110;
    EXPECT_EQ(info(first), "20 35.35");
    close(first);

    // Three hours is 10800 seconds, well past the 7200 after which the 120-minute orders above
    // close.
    clockAt = clockAt.load() + 3 * 3600;
    Sandbox second = openOnDevice(folder.path());
    EXPECT_EQ(info(second), "20 35.35");
    Json paid = confirm(second, "22", ride.value("orderId", ""), code, "35.350000", "35.350000", "vtr_wallet");
    EXPECT_EQ(paid["status"], "200") << paid.dump();
    // 326.50 less the fare of 35.35.
    EXPECT_EQ(wallet(second), "291.15");
    close(second);
}

}  // namespace sandboxtest
