// Hotel and flight orders with the one ledger: what is due after a part was paid, fees paid at the
// cashier, submissions placed once, rooms taken and given back, and all of it across a restart.
#include "TravelSandbox.h"

#include "sandbox/lib/payment/TravelOrderStore.h"

namespace sandboxtest {

// Fixture for these tests. Its helpers read an order from two sides: detail() and hotelDetail()
// ask over the app's own requests, while kept() looks into the store, so a test can tell a stored
// change from one merely computed for the answer.
class TravelLedgerTest : public TravelSandboxTest {
protected:
    // The business code picks the kind of order ("03" hotel, "02" flight), and the tests pass the
    // key that goes with it: orderId for hotels, orderCode for flights. A bad status is recorded
    // with EXPECT, so the test runs on with whatever data the reply held.
    Json detail(Sandbox& s, const std::string& business, const Fields& key) {
        Json reply = call(s, "/order/getOrderDetail.action", business, key);
        EXPECT_EQ(reply["status"], "200") << reply.dump();
        return reply["data"];
    }
    // The order's record as the store keeps it, whatever the ledger says.
    static Json kept(Sandbox& s, sandbox::TravelKind kind, const std::string& orderId) {
        // The lambda's result is handed back through change(). Both returns give a Json by value,
        // so the caller holds its own copy of the record and not a reference into the book; an
        // unknown id gives a null Json.
        return s.server->travelOrders().change([&](sandbox::TravelOrderBook& book) {
            for (auto& o : book.orders(kind, kMember))
                if (o.value("orderId", "") == orderId) return o;
            return Json();
        });
    }
    // The dates travel as JSON text inside the expandedRequest field, hence the inner dump(). The
    // end date is the day of departure: 2026-01-08 to 2026-01-09 is one night.
    Json hotelDetail(Sandbox& s, const std::string& start, const std::string& end) {
        return call(
            s, "/product/getProductInfo.action", "03",
            {{"productId", "300001"}, {"expandedRequest", Json{{"startDate", start}, {"endDate", end}}.dump()}});
    }
    static std::string stockOf(const Json& hotel, const std::string& sku) {
        for (const auto& r : hotel["data"]["productSKUArray"])
            if (r.value("productSKUId", "") == sku) return r.value("stock", "");
        return "<none>";
    }
};

TEST_F(TravelLedgerTest, BookingsTakeTheirNumbersFromTheSequenceEveryBusinessShares) {
    Sandbox s = openSandbox();
    // Another business's order took the first number.
    EXPECT_EQ(s.server->ledger().nextOrderNumber(), 880001);
    // Declarators in one declaration are initialised from left to right, so the flight is booked
    // first and takes 880002, and the hotel follows with 880003. Swapping them would swap the
    // expected numbers below.
    Json flight = bookFlight(s), hotel = bookHotel(s);
    EXPECT_EQ(flight.value("orderId", ""), "880002");
    // The two kinds write the shared number differently: flight 880002 ends its code in the five
    // digits 00002, while hotel 880003 carries the whole number after JD2026.
    EXPECT_EQ(flight.value("orderCode", ""), "JP202600002");
    EXPECT_EQ(hotel.value("orderId", ""), "880003");
    EXPECT_EQ(hotel.value("orderCode", ""), "JD2026880003");
    // Each is registered under its own cashier type.
    EXPECT_EQ(s.server->ledger().find(sandbox::cashier::kFlight, "880002")->orderCode, "JP202600002");
    // The ledger is asked by cashier type and order number together, so this also fails if the
    // hotel order was registered under the flight type.
    EXPECT_EQ(s.server->ledger().find(sandbox::cashier::kHotel, "880003")->orderCode, "JD2026880003");
    close(s);
}

// ￥1601 a night, 326.50 taken from the wallet towards it: the list, the detail and after a restart
// the cashier's amount is 1274.50, and the wallet pays exactly that.
TEST_F(TravelLedgerTest, AHotelOrderPartPaidAsksForTheRestAndTheWalletPaysItAfterARestart) {
    Sandbox first = openSandbox();
    Json placed = bookHotel(first);
    const std::string id = placed.value("orderId", ""), code = placed.value("orderCode", "");
    EXPECT_EQ(placed.value("orderTotalAmount", ""), "1601.00");
    // The amounts are the order's total and then the part to take from the wallet; the last
    // argument names the means of payment for what remains. Here 1601.00 - 326.50 leaves a
    // cashAmount of 1274.50, and the wallet, which held just that part, is empty afterwards.
    Json part = confirm(first, "03", id, code, "1601.000000", "326.500000", "ZFB_APP");
    ASSERT_EQ(part["status"], "200") << part.dump();
    EXPECT_EQ(part["data"].value("cashAmount", ""), "1274.50");
    EXPECT_EQ(wallet(first), "0.00");
    const Json orders = list(first, "03");
    // orderIn() gives a pointer into the list it searched, so the list is kept in a named variable
    // for as long as the pointer is read. It is null when the order is missing, which the ASSERT
    // stops before the first dereference.
    const Json* listed = orderIn(orders, id);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->value("orderPayAmount", ""), "1274.50");
    EXPECT_EQ(listed->value("orderCash", ""), "1274.50");
    EXPECT_EQ(listed->value("orderTotalAmount", ""), "1601.00");
    // The first sandbox has to be closed before the next one opens, because a folder that is still
    // being served refuses a second sandbox.
    close(first);

    Sandbox second = openSandbox();
    Json shown = detail(second, "03", {{"orderId", id}});
    // Status 32 is still "awaiting payment": a part payment lowers the amount due but does not
    // move the order on.
    EXPECT_EQ(shown.value("status", ""), "32");
    EXPECT_EQ(shown.value("orderPayAmount", ""), "1274.50");
    EXPECT_EQ(shown.value("orderCash", ""), "1274.50");
    // The whole total again is more than is due.
    second.server->ledger().setWallet(kMember, 200000);
    // The wallet was just raised to 200000 fen, that is 2000.00, so it could cover 1601.00. The
    // refusal therefore comes from the amount being above the 1274.50 due, not from a lack of
    // money.
    EXPECT_EQ(messageOf(confirm(second, "03", id, code, "1601.000000", "1601.000000", "vtr_wallet")), "支付金额不正确");
    Json rest = confirm(second, "03", id, code, "1601.000000", "1274.500000", "vtr_wallet");
    ASSERT_EQ(rest["status"], "200") << rest.dump();
    // 2000.00 - 1274.50 = 725.50, which also shows that the refused attempt before it took
    // nothing.
    EXPECT_EQ(wallet(second), "725.50");
    shown = detail(second, "03", {{"orderId", id}});
    EXPECT_EQ(shown.value("status", ""), "64");
    EXPECT_EQ(shown.value("orderStatusDesc", ""), "已付款");
    // The payment after the restart moved the kept order on, not only the ledger's record.
    EXPECT_EQ(kept(second, sandbox::TravelKind::Hotel, id).value("status", ""), "64");
    close(second);
}

TEST_F(TravelLedgerTest, AFlightOrderPartPaidAsksForTheRestAndACancelAfterARestartGivesThePartBack) {
    Sandbox first = openSandbox();
    // 65300 fen is 653.00, exactly twice 326.50: enough for the two part payments below, after
    // which the wallet must read 0.00.
    first.server->ledger().setWallet(kMember, 65300);
    Json placed = bookFlight(first);
    const std::string id = placed.value("orderId", ""), code = placed.value("orderCode", "");
    EXPECT_EQ(placed.value("orderTotalAmount", ""), "2020.00");  // 1950.00 with taxes of 50.00 and 20.00
    // Leaves 2020.00 - 326.50 = 1693.50 due, the amount the second sandbox is asked for after the
    // restart.
    ASSERT_EQ(confirm(first, "02", id, code, "2020.000000", "326.500000", "ZFB_APP")["status"], "200");
    // The member's seeded order of ￥3600.00, part paid the same way.
    ASSERT_TRUE(orderIn(list(first, "02"), "7710086100"));
    // The seeded order goes through the same cashier as a freshly booked one: 3600.00 - 326.50 =
    // 3273.50.
    Json seeded = confirm(first, "02", "7710086100", "JP10086100", "3600.000000", "326.500000", "ZFB_APP");
    ASSERT_EQ(seeded["status"], "200") << seeded.dump();
    EXPECT_EQ(seeded["data"].value("cashAmount", ""), "3273.50");
    Json shown = detail(first, "02", {{"orderCode", "JP10086100"}});
    EXPECT_EQ(shown.value("orderCash", ""), "3273.50");
    EXPECT_EQ(shown.value("orderTotalAmount", ""), "3600.00");
    EXPECT_EQ(wallet(first), "0.00");
    close(first);

    Sandbox second = openSandbox();
    // Both amounts due are read before the cancel, so they show what survived the restart and not
    // an effect of the cancellation.
    EXPECT_EQ(detail(second, "02", {{"orderCode", code}}).value("orderCash", ""), "1693.50");
    EXPECT_EQ(detail(second, "02", {{"orderCode", "JP10086100"}}).value("orderCash", ""), "3273.50");
    Json cancel = call(second, "/order/cancelOrder.action", "02", {{"orderCode", "JP10086100"}});
    ASSERT_EQ(cancel["status"], "200") << cancel.dump();
    // The wallet was empty when the first sandbox closed, so the 326.50 is precisely the part paid
    // towards the cancelled order. The equal part paid on the other order stays with that order.
    EXPECT_EQ(wallet(second), "326.50");
    // The rest of the booked order from the wallet alone.
    second.server->ledger().setWallet(kMember, 200000);
    // Setting the wallet to 2000.00 overwrites the refund, so the sum afterwards is simply 2000.00
    // - 1693.50 = 306.50.
    Json rest = confirm(second, "02", id, code, "2020.000000", "1693.500000", "vtr_wallet");
    ASSERT_EQ(rest["status"], "200") << rest.dump();
    EXPECT_EQ(wallet(second), "306.50");
    shown = detail(second, "02", {{"orderCode", code}});
    EXPECT_EQ(shown.value("status", ""), "2");
    EXPECT_EQ(shown.value("orderShowStatus", ""), "已付款待出票");
    // Reads the stored record as well, since the detail alone could show the paid status while the
    // store still held the old one.
    EXPECT_EQ(kept(second, sandbox::TravelKind::Flight, id).value("status", ""), "2");
    close(second);
}

// The detail's upgrade (￥680.00) and change (￥120.00) are paid at the cashier under the trade codes
// the app derives from the order's code.
TEST_F(TravelLedgerTest, UpgradeAndChangeFeesArePaidAtTheCashier) {
    Sandbox first = openSandbox();
    ASSERT_TRUE(orderIn(list(first, "02"), "7710086104"));
    Json upgrade = detail(first, "02", {{"orderCode", "JP10086104"}});
    EXPECT_EQ(upgrade.value("status", ""), "1024");
    EXPECT_EQ(upgrade["ticketRiseCabinPO"].value("status", ""), "1");
    EXPECT_EQ(upgrade["ticketRiseCabinPO"].value("orderCash", ""), "680.00");
    // The order id is the ticket's own, but the trade code is the order code with a suffix: _R_
    // for the upgrade here, _A_ for the change further down. That suffix makes the payment count
    // towards the fee: 680.00 - 326.50 leaves 353.50.
    Json part = confirm(first, "02", "7710086104", "JP10086104_R_77", "680.000000", "326.500000", "ZFB_APP");
    ASSERT_EQ(part["status"], "200") << part.dump();
    EXPECT_EQ(part["data"].value("cashAmount", ""), "353.50");
    EXPECT_EQ(detail(first, "02", {{"orderCode", "JP10086104"}})["ticketRiseCabinPO"].value("orderCash", ""), "353.50");
    close(first);

    Sandbox second = openSandbox();
    // 500.00 is meant to cover both fees paid from here on: 353.50 for the rest of the upgrade and
    // 120.00 for the change.
    second.server->ledger().setWallet(kMember, 50000);
    Json rest = confirm(second, "02", "7710086104", "JP10086104_R_77", "680.000000", "353.500000", "vtr_wallet");
    ASSERT_EQ(rest["status"], "200") << rest.dump();
    upgrade = detail(second, "02", {{"orderCode", "JP10086104"}});
    // The order's own status stays at 1024. Paying the fee moves just the nested ticketRiseCabinPO
    // from 1 to 2, so the two statuses must not be confused.
    EXPECT_EQ(upgrade.value("status", ""), "1024");
    EXPECT_EQ(upgrade["ticketRiseCabinPO"].value("status", ""), "2");
    EXPECT_EQ(kept(second, sandbox::TravelKind::Flight, "7710086104")["ticketRiseCabinPO"].value("status", ""), "2");
    Json change = confirm(second, "02", "7710086105", "JP10086105_A_5", "120.000000", "120.000000", "vtr_wallet");
    ASSERT_EQ(change["status"], "200") << change.dump();
    EXPECT_EQ(detail(second, "02", {{"orderCode", "JP10086105"}})["ticketAlertedPO"].value("status", ""), "2");
    // 500.00 - 353.50 - 120.00 = 26.50. That would still cover the 20.00 offered in the next
    // payment, so its refusal is due to the fee being paid already and not to the balance.
    EXPECT_EQ(wallet(second), "26.50");
    // Paid once only.
    EXPECT_EQ(messageOf(confirm(second, "02", "7710086105", "JP10086105_A_5", "120.000000", "20.000000", "ZFB_APP")),
              "订单已支付，请勿重复支付");
    // The statements name each fee by the code the order list and detail show, as the ticket's own.
    auto statement = [&](const char* path) {
        return send(second, path,
                    sign(second, "", {},
                         Json{{"userId", kMember}, {"pageNo", "1"}, {"pageSize", "20"}, {"accountType", "100"}}
                             .dump()))["data"]["items"];
    };
    // The rows come newest first: the change fee was paid last and is expected at index 0, the
    // rest of the upgrade at index 1.
    const Json paid = statement("/user/queryUserCashAccountTradeStream.action");
    // An ASSERT, because the checks below index the first two rows directly.
    ASSERT_GE(paid.size(), 2u) << paid.dump();
    // The order code is expected twice in the joined text: once inside the description and once as
    // the trade order number.
    EXPECT_EQ(paid[0].value("tradeDescription", "") + " " + paid[0].value("tradeOrderNumber", "") + " " +
                  paid[0].value("tradeAmount", ""),
              "机票订单支付 JP10086105 JP10086105 -120.00");
    EXPECT_EQ(paid[1].value("tradeDescription", "") + " " + paid[1].value("tradeOrderNumber", "") + " " +
                  paid[1].value("tradeAmount", ""),
              "机票订单支付 JP10086104 JP10086104 -353.50");
    for (const Json& rows : {paid, statement("/user/queryUserVirtualAccountTradeStream.action")})
        for (const auto& row : rows) {
            // The whole row is searched as text, so a suffixed trade code is caught in whichever
            // field it turns up.
            const std::string text = row.dump();
            EXPECT_EQ(text.find("_R_"), std::string::npos) << text;
            EXPECT_EQ(text.find("_A_"), std::string::npos) << text;
        }
    close(second);
}

TEST_F(TravelLedgerTest, ABookingSentAgainByteForByteIsNotPlacedAgainEvenAfterARestart) {
    Sandbox first = openSandbox();
    // Each booking is signed once and the same Signed object is sent again later. Signing anew
    // would give the request a new time stamp and make it a new submission instead of a repeat.
    Signed hotel = hotelBooking(first), flight = flightBooking(first);
    struct Case {
        const char* name;
        const char* path;
        // A reference, so the hotel and flight requests above must outlive the table; they do, as
        // the replays after the restart use it too.
        const Signed& request;
    };
    const Case cases[] = {{"hotel", "/order/addHotelOrder.action", hotel},
                          {"flight", "/order/addTicketOrder.action", flight}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(send(first, c.path, c.request)["status"], "200");
        Json again = send(first, c.path, c.request);
        EXPECT_EQ(again["status"], "300");
        EXPECT_EQ(messageOf(again), "订单已提交，请勿重复提交");
    }
    // Counted after the repeats were refused and compared again after the restart, so a replay
    // that placed an order in the second sandbox would show as a longer list.
    const size_t hotels = list(first, "03").size(), flights = list(first, "02").size();
    const int port = first.server->port();
    close(first);

    Sandbox second = openSandbox(port);
    // The session the requests were signed with lives on across the restart; the replays stay refused.
    second.token = first.token;
    for (const auto& c : cases) EXPECT_EQ(messageOf(send(second, c.path, c.request)), "订单已提交，请勿重复提交");
    EXPECT_EQ(list(second, "03").size(), hotels);
    EXPECT_EQ(list(second, "02").size(), flights);
    // The app's own new submission has a time stamp of its own.
    EXPECT_EQ(bookFlight(second, "7002").value("orderId", ""), "880003");
    close(second);
}

TEST_F(TravelLedgerTest, RoomsBookedAreTakenForTheirNightsAndGivenBackOnCancel) {
    Sandbox first = openSandbox();
    // A SKU names the room type, the first night and the number of nights, as in
    // 30000101B-20260107-2, so the dates passed here have to match the SKU; otherwise the detail
    // may not list it.
    auto left = [&](Sandbox& s, const std::string& start, const std::string& end, const std::string& sku) {
        return stockOf(hotelDetail(s, start, end), sku);
    };
    EXPECT_EQ(left(first, "2026-01-08", "2026-01-09", kRoomSku), "5");
    // Two rooms for one night: 2 x 1601.00 = 3202.00, and the stock falls from 5 to 3.
    Json two = bookHotel(first, 2);
    ASSERT_TRUE(two.is_object());
    EXPECT_EQ(two.value("orderTotalAmount", ""), "3202.00");
    EXPECT_EQ(left(first, "2026-01-08", "2026-01-09", kRoomSku), "3");
    // A stay over that night has three rooms left too; the next night and another room type are free.
    EXPECT_EQ(left(first, "2026-01-07", "2026-01-09", "30000101B-20260107-2"), "3");
    // Stock is counted by night and by room type, so the same room a night later and the other
    // type on the same night both still show 5.
    EXPECT_EQ(left(first, "2026-01-09", "2026-01-10", "30000101B-20260109-1"), "5");
    EXPECT_EQ(left(first, "2026-01-08", "2026-01-09", "30000102B-20260108-1"), "5");
    // More rooms than are left are refused, by the check and by the booking.
    EXPECT_EQ(roomStock(first, kRoomSku, 3)["status"], "200");
    EXPECT_EQ(messageOf(roomStock(first, kRoomSku, 4)), "该房型房量不足");
    // Starts from a valid booking of three rooms and raises it to four. The total is raised with
    // it, 4 x 1601.00 = 6404.00, so that the stock is what refuses the order and not a wrong
    // amount.
    Signed four = hotelBooking(first, 3);
    setField(four.fields, "orderItemList", Json::array({{{"productSKUCode", kRoomSku}, {"quantity", "4"}}}).dump());
    setField(four.fields, "orderTotalAmount", "6404.00");
    EXPECT_EQ(messageOf(send(first, "/order/addHotelOrder.action", four)), "该房型房量不足");
    // Taking exactly the three rooms left must still work; it also shows that the refused booking
    // of four held none back.
    ASSERT_TRUE(bookHotel(first, 3).is_object());
    EXPECT_EQ(left(first, "2026-01-08", "2026-01-09", kRoomSku), "0");
    close(first);

    Sandbox second = openSandbox();
    EXPECT_EQ(messageOf(roomStock(second)), "该房型房量不足");
    EXPECT_EQ(left(second, "2026-01-08", "2026-01-09", kRoomSku), "0");
    // Cancels the order for two rooms, while the one for three stays. The stock therefore goes
    // from 0 to 2 and not back to 5, although both orders were placed before the restart.
    Json cancel = call(second, "/order/cancelOrder.action", "03",
                       {{"orderId", two.value("orderId", "")}, {"reasonContent", "行程有变"}});
    ASSERT_EQ(cancel["status"], "200") << cancel.dump();
    EXPECT_EQ(left(second, "2026-01-08", "2026-01-09", kRoomSku), "2");
    EXPECT_EQ(roomStock(second, kRoomSku, 2)["status"], "200");
    close(second);
}

TEST_F(TravelLedgerTest, AStayThatBeganBeforeTodayOrLongerThanTheDetailSellsIsRefused) {
    Sandbox s = openSandbox();
    // The sandbox's today is 2026-01-01.
    EXPECT_EQ(messageOf(roomStock(s, "30000101B-20251231-1")), "入住日期不能早于今天");
    // The booking itself must refuse a past date as the stock check does, since it can be sent
    // without that check.
    EXPECT_EQ(messageOf(send(s, "/order/addHotelOrder.action", hotelBooking(s, 1, "30000101B-20251231-1"))),
              "入住日期不能早于今天");
    // The boundary: a stay beginning today is accepted, one beginning the day before is not.
    EXPECT_EQ(roomStock(s, "30000101B-20260101-1")["status"], "200");
    auto search = [&](const std::string& end) {
        return call(
            s, "/product/searchProduct.action", "03",
            {{"pageNo", "1"},
             {"pageSize", "20"},
             {"expandedRequest", Json{{"cityId", "103"}, {"startDate", "2026-01-02"}, {"endDate", end}}.dump()}});
    };
    struct Case {
        const char* end;
        const char* refusal;  // "" when answered
    };
    // Counted from 2026-01-02: the 22nd makes 20 nights and is the longest stay answered, the 23rd
    // makes 21 and is refused, and 2026-02-05 lies well beyond the limit.
    const Case cases[] = {
        {"2026-01-22", ""}, {"2026-01-23", "入住时间不能超过20天"}, {"2026-02-05", "入住时间不能超过20天"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        Json found = search(c.end), opened = hotelDetail(s, "2026-01-02", c.end);
        EXPECT_EQ(messageOf(found), c.refusal);
        // The detail answers as the search did.
        EXPECT_EQ(messageOf(opened), c.refusal);
        // An answered search must also find something. A missing totalCount falls back to "0" and
        // so fails here too.
        if (!*c.refusal) EXPECT_NE(found["data"]["pagePO"].value("totalCount", "0"), "0");
    }
    close(s);
}

TEST_F(TravelLedgerTest, AVisitorOpeningTheFlightOrderFormIsRefusedAsAnyCheckIsNotSignedOut) {
    Sandbox s = openSandbox();
    const Fields sku{{"productSKUId", "FL20260102-SZXBJS-1-Y"}};
    // The signed-in case comes first and proves the SKU valid, so the visitor's refusal further
    // down cannot be blamed on the flight.
    Json member = call(s, "/product/getProductSKUStock.action", "02", sku);
    ASSERT_EQ(member["status"], "200") << member.dump();
    EXPECT_EQ(member["data"].value("singlePrice", ""), "1950.00");
    // Signed out, the form sends no business fields at all.
    const std::string token = s.token;
    s.token.clear();
    Signed signedOut = sign(s, "02", {});
    // Drops any userId that signing put in, so that with the token cleared as well nothing in the
    // request names the member.
    signedOut.fields.erase(std::remove_if(signedOut.fields.begin(), signedOut.fields.end(),
                                          [](const auto& f) { return f.first == "userId"; }),
                           signedOut.fields.end());
    Json visitor = send(s, "/product/getProductSKUStock.action", signedOut);
    // Status 300 is an ordinary refusal with a message. It must differ from the -1 expected below
    // for a token whose session was revoked; mixing the two would treat a visitor as a member
    // whose session ended.
    EXPECT_EQ(visitor["status"], "300");
    EXPECT_EQ(messageOf(visitor), "请先登录");
    // A session that ended is still told so.
    s.server->revokeSession(token);
    s.token = token;
    EXPECT_EQ(call(s, "/product/getProductSKUStock.action", "02", sku)["status"], "-1");
    close(s);
}

TEST_F(TravelLedgerTest, TravellersAndAddressesKeepTheirIdsAcrossARestart) {
    Sandbox first = openSandbox();
    Json traveller = call(first, "/user/addContact.action", "",
                          {{"realName", "周杰"}, {"certificateCode", "02"}, {"certificateNumber", "E1234567"}});
    ASSERT_EQ(traveller["status"], "200") << traveller.dump();
    Json address = call(
        first, "/user/addAddressDetail.action", "",
        {{"consignee", "周杰"}, {"regionId", "440305"}, {"address", "科技园南区8栋"}, {"phoneMobile", "13800138000"}});
    ASSERT_EQ(address["status"], "200") << address.dump();
    const std::string travellerId = traveller["data"].value("contactId", "");
    const std::string addressId = address["data"].value("addressId", "");
    // The complete lists are kept, so the comparison after the restart covers ids, fields and
    // order, including entries the member had before this test.
    const Json travellers = call(first, "/user/queryContactList.action", "", {})["data"];
    const Json addresses = call(first, "/user/queryAddresses.action", "", {})["data"];
    close(first);

    Sandbox second = openSandbox();
    EXPECT_EQ(call(second, "/user/queryContactList.action", "", {})["data"], travellers);
    EXPECT_EQ(call(second, "/user/queryAddresses.action", "", {})["data"], addresses);
    // Still the member's to change, under the same ids.
    Json renamed =
        call(second, "/user/updateContactDetail.action", "", {{"contactId", travellerId}, {"realName", "周杰伦"}});
    EXPECT_EQ(renamed["status"], "200") << renamed.dump();
    // New ones take ids never given before.
    Json another = call(second, "/user/addContact.action", "", {{"realName", "周小杰"}});
    Json anotherAddress = call(second, "/user/addAddressDetail.action", "",
                               {{"consignee", "周小杰"},
                                {"regionId", "440305"},
                                {"address", "科技园北区2栋"},
                                {"phoneMobile", "13800138001"}});
    // The next id is one above the last given before the restart, so the counter went on and did
    // not start over. The "0" default turns a missing id into a failed comparison instead of an
    // exception from stoi.
    EXPECT_EQ(std::stoi(another["data"].value("contactId", "0")), std::stoi(travellerId) + 1);
    EXPECT_EQ(std::stoi(anotherAddress["data"].value("addressId", "0")), std::stoi(addressId) + 1);
    close(second);
}

// The first morning flight's full-fare economy, a cabin of 10 seats.
TEST_F(TravelLedgerTest, FlightSeatsAreTakenByOrdersAndGivenBackOnCancelAcrossARestart) {
    const std::string sku = "FL20260102-SZXBJS-0-Y";
    // Each order for a traveller of its own: one traveller holds one unpaid order of a flight.
    int travellers = 0;
    // The counter is captured by reference and runs on across both sandboxes, so names and
    // certificate numbers do not repeat after the restart: the first order uses E71000001, the
    // next E71000002.
    auto book = [&](Sandbox& s) {
        ++travellers;
        const std::string guest =
            addTraveller(s, "旅客" + std::to_string(travellers), "E7" + std::to_string(1000000 + travellers));
        return send(s, "/order/addTicketOrder.action",
                    sign(s, "02",
                         {{"contactPhone", "13800138000"},
                          {"orderItemPOList", Json::array({{{"productSKUCode", sku}}}).dump()},
                          {"guestIdList", Json::array({guest}).dump()}}));
    };
    auto seatsLeft = [&](Sandbox& s) {
        Json stock = call(s, "/product/getProductSKUStock.action", "02", {{"productSKUId", sku}});
        return stock["data"].value("stock", std::string());
    };
    Sandbox first = openSandbox();
    EXPECT_EQ(seatsLeft(first), "10");
    std::vector<std::string> codes;
    // Fills the cabin exactly: ten orders of one seat each bring the stock from 10 to 0, so the
    // eleventh is the first to be refused.
    for (int i = 0; i < 10; ++i) {
        Json placed = book(first);
        ASSERT_EQ(placed["status"], "200") << "order " << i + 1 << ": " << placed.dump();
        codes.push_back(placed["data"][0].value("orderCode", ""));
    }
    EXPECT_EQ(seatsLeft(first), "0");
    Json eleventh = book(first);
    EXPECT_EQ(eleventh["status"], "300");
    EXPECT_EQ(messageOf(eleventh), "当前舱位余票不足");
    close(first);

    Sandbox second = openSandbox();
    EXPECT_EQ(messageOf(book(second)), "当前舱位余票不足");
    // Any of the ten would do; index 3 is the fourth order, placed before the restart, so its seat
    // is given back by a sandbox that did not take it.
    Json cancel = call(second, "/order/cancelOrder.action", "02", {{"orderCode", codes[3]}});
    ASSERT_EQ(cancel["status"], "200") << cancel.dump();
    EXPECT_EQ(seatsLeft(second), "1");
    // One seat was freed, so one more booking succeeds and the one after it is refused again.
    EXPECT_EQ(book(second)["status"], "200");
    EXPECT_EQ(messageOf(book(second)), "当前舱位余票不足");
    close(second);
}

// One traveller, one flight, one order awaiting payment: a second for the same flight (any cabin)
// is refused and takes no seat; another traveller, or after the first is cancelled, may book.
TEST_F(TravelLedgerTest, ATravellerHoldsOneUnpaidOrderOfAFlight) {
    Sandbox s = openSandbox();
    auto seatsLeft = [&](const std::string& sku) {
        return call(s, "/product/getProductSKUStock.action", "02", {{"productSKUId", sku}})["data"].value("stock", "");
    };
    const std::string economy = "FL20260102-SZXBJS-1-Y";
    // The starting stock is not fixed here; the test relies only on it changing with the first
    // booking and then standing still through the refused ones.
    const std::string left = seatsLeft(economy);
    Json first = bookFlight(s);
    ASSERT_TRUE(first.is_object());
    const std::string afterFirst = seatsLeft(economy);
    EXPECT_NE(afterFirst, left);
    for (const std::string& sku : {economy, std::string("FL20260102-SZXBJS-1-C")}) {
        SCOPED_TRACE(sku);
        // A freshly signed booking for the same traveller, so it is not a repeated submission. The
        // refusal comes from the unpaid order, and the second pass shows that changing the cabin
        // to C does not get past it.
        Json again = send(s, "/order/addTicketOrder.action", flightBooking(s, "7001", sku));
        EXPECT_EQ(again["status"], "300") << again.dump();
        EXPECT_EQ(messageOf(again), "您已有该航班的未支付订单");
    }
    EXPECT_EQ(seatsLeft(economy), afterFirst);
    size_t booked = 0;  // beside the member's history (ids "77...")
    for (const auto& o : list(s, "02"))
        if (o.value("orderId", "").rfind("77", 0) != 0) ++booked;
    EXPECT_EQ(booked, 1u);

    // The rule is tied to the traveller, not to the member who books: the same account may order
    // the flight for 7002 while the order for 7001 is unpaid.
    EXPECT_TRUE(bookFlight(s, "7002").is_object());
    Json cancel = call(s, "/order/cancelOrder.action", "02", {{"orderCode", first.value("orderCode", "")}});
    ASSERT_EQ(cancel["status"], "200") << cancel.dump();
    // Cancelling releases the traveller for this flight, even though the order for 7002 is still
    // unpaid.
    Json rebooked = send(s, "/order/addTicketOrder.action", flightBooking(s, "7001"));
    EXPECT_EQ(rebooked["status"], "200") << rebooked.dump();
    close(s);
}

}  // namespace sandboxtest
