// Flower orders and taxi rides with the one ledger: numbers from the one sequence, what is due
// after a part was paid, parts kept and given back across a restart, submissions placed once.
#include "TravelSandbox.h"

namespace sandboxtest {

class FlowerTaxiLedgerTest : public TravelSandboxTest {
protected:
    double now = kNewYearMorning;

    Sandbox open(int port = 0) {
        Sandbox s = openSandbox(port);
        s.server->setClock([this] { return now; });
        return s;
    }

    // ----- flowers: 238.00 a bunch
    Json flowerListed(Sandbox& s, const std::string& orderId) {
        const Json orders = list(s, "04");
        const Json* o = orderIn(orders, orderId);
        return o ? *o : Json();
    }

    // ----- taxi: 35.35 from 市民中心 to 深圳北站
    Signed taxiCall(const Sandbox& s) {
        Json data = taxiCallData();
        data["userId"] = kMember;
        return sign(s, "22", {}, data.dump());
    }
    Json taxi(Sandbox& s, const std::string& path, const Json& data) {
        return send(s, path, sign(s, "22", {}, data.dump()));
    }
    // A ride called and driven to its end: its fare awaits payment.
    Json ride(Sandbox& s) {
        Json placed = send(s, "/order/addOrder.action", taxiCall(s));
        EXPECT_EQ(placed["status"], "200") << placed.dump();
        if (!placed.contains("data")) return Json();
        Json order = placed["data"]["parentOrder"];
        now += 110;
        EXPECT_EQ(rideInfo(s, order.value("orderCode", "")).value("status", ""), "20");
        return order;
    }
    Json rideInfo(Sandbox& s, const std::string& code) {
        Json reply = taxi(s, "/order/getOrderInfo.action", {{"orderCode", code}});
        EXPECT_EQ(reply["status"], "200") << reply.dump();
        return reply["data"];
    }
    std::string rideCount(Sandbox& s) {
        Json rides = taxi(s, "/order/queryOrderList.action", {{"pageNo", "1"}, {"pageSize", "50"}});
        return rides["data"].value("totalCount", "");
    }
    Json cancelRide(Sandbox& s, const std::string& code) {
        return taxi(s, "/order/cancelOrder.action", {{"orderCode", code}, {"isForceCancel", "0"}});
    }
};

TEST_F(FlowerTaxiLedgerTest, FlowersRidesAndFlightsNumberFromOneSequenceAndKeepToTheirOwnOrders) {
    Sandbox s = open();
    s.server->ledger().setWallet(kMember, 50000);
    Json flowers = orderFlowers(s);
    Json taxiRide = ride(s);
    Json flight = bookFlight(s);
    const std::string flowerId = flowers.value("orderId", ""), rideId = taxiRide.value("orderId", ""),
                      flightId = flight.value("orderId", "");
    EXPECT_NE(flowerId, rideId);
    EXPECT_NE(rideId, flightId);
    EXPECT_NE(flowerId, flightId);
    EXPECT_EQ(flowers.value("orderCode", ""), "HW" + flowerId);
    auto& ledger = s.server->ledger();
    EXPECT_EQ(ledger.find(sandbox::cashier::kFlower, flowerId)->amountCents, 47600);
    EXPECT_EQ(ledger.find(sandbox::cashier::kTaxi, rideId)->amountCents, 3535);
    EXPECT_EQ(ledger.find(sandbox::cashier::kFlight, flightId)->amountCents, 202000);

    // A part of each from the wallet; the flower order is cancelled and only its part comes back.
    ASSERT_EQ(
        confirm(s, "04", flowerId, flowers.value("orderCode", ""), "476.000000", "100.000000", "ZFB_APP")["status"],
        "200");
    ASSERT_EQ(confirm(s, "22", rideId, taxiRide.value("orderCode", ""), "35.350000", "20.000000", "ZFB_APP")["status"],
              "200");
    ASSERT_EQ(
        confirm(s, "02", flightId, flight.value("orderCode", ""), "2020.000000", "30.000000", "ZFB_APP")["status"],
        "200");
    EXPECT_EQ(wallet(s), "350.00");
    Json cancelled = call(s, "/order/cancelOrder.action", "04", {{"orderCode", flowers.value("orderCode", "")}});
    ASSERT_EQ(cancelled["status"], "200") << cancelled.dump();
    EXPECT_EQ(wallet(s), "450.00");
    EXPECT_EQ(rideInfo(s, taxiRide.value("orderCode", "")).value("orderPayAmount", ""), "15.35");
    EXPECT_EQ(ledger.find(sandbox::cashier::kTaxi, rideId)->status, sandbox::PayStatus::Unpaid);
    EXPECT_EQ(ledger.find(sandbox::cashier::kFlight, flightId)->paidCents, 3000);
    EXPECT_EQ(ledger.find(sandbox::cashier::kFlight, flightId)->status, sandbox::PayStatus::Unpaid);

    // The ride paid in full finishes the ride alone.
    Json rest = confirm(s, "22", rideId, taxiRide.value("orderCode", ""), "35.350000", "15.350000", "vtr_wallet");
    ASSERT_EQ(rest["status"], "200") << rest.dump();
    EXPECT_EQ(rideInfo(s, taxiRide.value("orderCode", "")).value("status", ""), "30");
    EXPECT_EQ(flowerListed(s, flowerId).value("status", ""), "6");
    EXPECT_EQ(ledger.find(sandbox::cashier::kFlight, flightId)->status, sandbox::PayStatus::Unpaid);
    close(s);
}

// ￥476.00 of flowers, 326.50 from the wallet: 149.50 is due before and after a restart; a cancel
// after it gives the part back once, and the other order's rest is paid from the wallet alone.
TEST_F(FlowerTaxiLedgerTest, AFlowerOrdersPartOutlivesARestartAndACancelGivesItBackOnce) {
    Sandbox first = open();
    Json kept = orderFlowers(first), paid = orderFlowers(first);
    for (const Json* o : {&kept, &paid}) {
        first.server->ledger().setWallet(kMember, 32650);
        Json part = confirm(first, "04", o->value("orderId", ""), o->value("orderCode", ""), "476.000000", "326.500000",
                            "ZFB_APP");
        ASSERT_EQ(part["status"], "200") << part.dump();
        EXPECT_EQ(part["data"].value("cashAmount", ""), "149.50");
    }
    Json listed = flowerListed(first, kept.value("orderId", ""));
    EXPECT_EQ(listed.value("orderCash", ""), "149.50");
    EXPECT_EQ(listed.value("orderPayAmount", ""), "476.00");
    EXPECT_EQ(wallet(first), "0.00");
    close(first);

    Sandbox second = open();
    listed = flowerListed(second, kept.value("orderId", ""));
    EXPECT_EQ(listed.value("status", ""), "1");
    EXPECT_EQ(listed.value("orderCash", ""), "149.50");
    EXPECT_EQ(listed.value("orderTotalAmount", ""), "476.00");
    Json cancel = call(second, "/order/cancelOrder.action", "04", {{"orderCode", kept.value("orderCode", "")}});
    ASSERT_EQ(cancel["status"], "200") << cancel.dump();
    EXPECT_EQ(wallet(second), "326.50");
    // The rest of the other order: exactly what is due, from the wallet alone.
    Json rest = confirm(second, "04", paid.value("orderId", ""), paid.value("orderCode", ""), "476.000000",
                        "149.500000", "vtr_wallet");
    ASSERT_EQ(rest["status"], "200") << rest.dump();
    EXPECT_EQ(wallet(second), "177.00");
    // Paid after the restart, the shop's order moved on too.
    Json shown = flowerListed(second, paid.value("orderId", ""));
    EXPECT_EQ(shown.value("status", ""), "2");
    EXPECT_EQ(shown.value("orderCash", ""), "0.00");
    Json again = call(second, "/order/cancelOrder.action", "04", {{"orderCode", kept.value("orderCode", "")}});
    EXPECT_EQ(messageOf(again), "订单当前状态不能取消");
    EXPECT_EQ(wallet(second), "177.00");
    EXPECT_EQ(flowerListed(second, kept.value("orderId", "")).value("orderCash", ""), "0.00");
    close(second);
}

// What a member typed is kept only within what the forms allow: a day from today to six months on,
// names, phones, an address and a message of bounded length.
TEST_F(FlowerTaxiLedgerTest, AFlowerOrdersTextsAndDeliveryDayAreChecked) {
    Sandbox s = open();
    auto repeat = [](const std::string& unit, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += unit;
        return text;
    };
    struct Case {
        const char* field;
        std::string value;
        const char* refusal;  // nullptr: placed
    };
    const Case cases[] = {
        {"deliveryTime", "9999-99-99", "配送日期有误"},
        {"deliveryTime", "2026-02-30", "配送日期有误"},
        {"deliveryTime", "2025-12-31", "配送日期有误"},
        {"deliveryTime", "2026-07-02", "配送日期有误"},
        {"deliveryTime", "2026-7-1", "配送日期有误"},
        {"deliveryTime", "2026-07-01", nullptr},
        {"receiverName", repeat("陈", 21), "收货人信息有误"},
        {"receiverName", repeat("陈", 20), nullptr},
        {"receiverPhone", "1370101234", "收货人信息有误"},
        {"receiverPhone", "1370101234x", "收货人信息有误"},
        {"receiverAddress", repeat("路", 101), "收货人信息有误"},
        {"receiverAddress", repeat("路", 100), nullptr},
        {"presentName", repeat("王", 21), "赠送人信息有误"},
        {"presentPhone", "12345", "赠送人信息有误"},
        {"presentPhone", "13912345678", nullptr},
        {"bless", repeat("福", 251), "祝福语不能超过250个字"},
        {"bless", repeat("福", 250), nullptr},
    };
    for (const Case& c : cases) {
        Json item{{"productSKUCode", "FS1001"}, {"quantity", 1}};
        Fields fields{{"deliveryTime", "2026-01-02"},
                      {"provinceId", "440000"},
                      {"cityId", "440300"},
                      {"regionId", "440301"},
                      {"receiverName", "陈静"},
                      {"receiverPhone", "13701012346"},
                      {"receiverAddress", "福华三路88号"}};
        if (std::string(c.field) == "bless")
            item["bless"] = c.value;
        else {
            bool replaced = false;
            for (auto& [key, value] : fields)
                if (key == c.field) value = c.value, replaced = true;
            if (!replaced) fields.emplace_back(c.field, c.value);
        }
        fields.emplace_back("orderItemList", Json::array({item}).dump());
        Json reply = send(s, "/order/addFlowerOrder.action", sign(s, "04", fields));
        if (c.refusal)
            EXPECT_EQ(messageOf(reply), c.refusal) << c.field << " " << c.value;
        else
            EXPECT_EQ(reply["status"], "200") << c.field << " " << c.value << " " << reply.dump();
    }
}

// The list gives back the day chosen, three days on, not the day after the order.
TEST_F(FlowerTaxiLedgerTest, AFlowerOrderListsTheChosenDeliveryDay) {
    Sandbox s = open();
    Fields fields{{"deliveryTime", "2026-01-04"},
                  {"provinceId", "440000"},
                  {"cityId", "440300"},
                  {"regionId", "440301"},
                  {"receiverName", "陈静"},
                  {"receiverPhone", "13701012346"},
                  {"receiverAddress", "福华三路88号"},
                  {"orderItemList", Json::array({{{"productSKUCode", "FS1001"}, {"quantity", 1}}}).dump()}};
    Json placed = send(s, "/order/addFlowerOrder.action", sign(s, "04", fields));
    ASSERT_EQ(placed["status"], "200") << placed.dump();
    Json listed = flowerListed(s, placed["data"][0].value("orderId", ""));
    EXPECT_EQ(listed.value("deliveryTime", ""), "1767488400");  // 2026-01-04 09:00 in China
    EXPECT_EQ(listed.value("shippingTime", ""), "2026-01-04 09:00-18:00");
}

// A fare of 35.35 with 20.00 from the wallet: 15.35 is due after a restart and the wallet pays it;
// the next ride, part paid and awaiting payment, cannot be cancelled after a restart: its rest stays
// due, no new ride is called until it is paid, and the wallet pays exactly that rest.
TEST_F(FlowerTaxiLedgerTest, ARidesPartOutlivesARestartAndARideWhoseTripEndedKeepsItsFareDue) {
    Sandbox first = open();
    Json paid = ride(first);
    const std::string code = paid.value("orderCode", "");
    ASSERT_EQ(confirm(first, "22", paid.value("orderId", ""), code, "35.350000", "20.000000", "ZFB_APP")["status"],
              "200");
    EXPECT_EQ(rideInfo(first, code).value("orderPayAmount", ""), "15.35");
    close(first);

    Sandbox second = open();
    Json info = rideInfo(second, code);
    EXPECT_EQ(info.value("status", ""), "20");
    EXPECT_EQ(info.value("orderTotalAmount", ""), "35.35");
    EXPECT_EQ(info.value("orderPayAmount", ""), "15.35");
    EXPECT_EQ(wallet(second), "306.50");
    Json rest = confirm(second, "22", paid.value("orderId", ""), code, "35.350000", "15.350000", "vtr_wallet");
    ASSERT_EQ(rest["status"], "200") << rest.dump();
    EXPECT_EQ(rideInfo(second, code).value("status", ""), "30");
    EXPECT_EQ(wallet(second), "291.15");

    Json unpaid = ride(second);
    const std::string next = unpaid.value("orderCode", "");
    ASSERT_EQ(confirm(second, "22", unpaid.value("orderId", ""), next, "35.350000", "20.000000", "ZFB_APP")["status"],
              "200");
    EXPECT_EQ(wallet(second), "271.15");
    close(second);

    Sandbox third = open();
    EXPECT_EQ(messageOf(cancelRide(third, next)), "行程已结束，请支付车费");
    EXPECT_EQ(messageOf(cancelRide(third, next)), "行程已结束，请支付车费");
    EXPECT_EQ(wallet(third), "271.15");
    info = rideInfo(third, next);
    EXPECT_EQ(info.value("status", ""), "20");
    EXPECT_EQ(info.value("orderPayAmount", ""), "15.35");
    EXPECT_EQ(messageOf(send(third, "/order/addOrder.action", taxiCall(third))), "您还有未完成的打车订单");
    EXPECT_EQ(
        messageOf(confirm(third, "22", unpaid.value("orderId", ""), next, "35.350000", "35.350000", "vtr_wallet")),
        "支付金额不正确");
    Json last = confirm(third, "22", unpaid.value("orderId", ""), next, "35.350000", "15.350000", "vtr_wallet");
    ASSERT_EQ(last["status"], "200") << last.dump();
    EXPECT_EQ(wallet(third), "255.80");
    EXPECT_EQ(rideInfo(third, next).value("status", ""), "30");
    // Nothing unfinished is left: the member can ride again.
    Json again = send(third, "/order/addOrder.action", taxiCall(third));
    EXPECT_EQ(again["status"], "200") << again.dump();
    close(third);
}

// A ride paid earns its coupons once, one for every ten whole yuan of its fare: 35.35 earns 3, shown
// on its order and in the list, credited once also after a restart; a cancellation fee earns none.
TEST_F(FlowerTaxiLedgerTest, APaidRideCreditsItsCouponsOnce) {
    Sandbox first = open();
    Json fare = ride(first);
    const std::string code = fare.value("orderCode", "");
    EXPECT_EQ(rideInfo(first, code).value("points", ""), "3");
    EXPECT_EQ(coupons(first), "1250");
    ASSERT_EQ(confirm(first, "22", fare.value("orderId", ""), code, "35.350000", "20.000000", "ZFB_APP")["status"],
              "200");
    EXPECT_EQ(coupons(first), "1250");
    Json paid = confirm(first, "22", fare.value("orderId", ""), code, "35.350000", "15.350000", "vtr_wallet");
    ASSERT_EQ(paid["status"], "200") << paid.dump();
    EXPECT_EQ(coupons(first), "1253");
    // The coupon bill names the ride's gift by the time the taxi orders show it called.
    ASSERT_EQ(code.rfind("TX20260101", 0), 0u) << code;
    std::string listedAt = "<not listed>";
    const Json rides = taxi(first, "/order/queryOrderList.action", {{"pageNo", "1"}, {"pageSize", "50"}});
    for (const auto& o : rides["data"]["items"])
        if (o.value("orderCode", "") == code) listedAt = o.value("createdTime", "");
    Json bill =
        send(first, "/user/queryUserVirtualAccountTradeStream.action",
             sign(first, "", {},
                  Json{{"pageNo", "1"}, {"pageSize", "20"}, {"accountType", "100"}, {"userId", kMember}}.dump()));
    const Json& gift = bill["data"]["items"][0];
    EXPECT_EQ(gift.value("tradeDescription", "") + " | " + gift.value("tradeAmount", "") + " | " +
                  gift.value("businessType", "") + " " + gift.value("tradeOrderNumber", ""),
              "打车订单赠送现金券 2026-01-01 08:00 | 3 | 22 2026-01-01 08:00");
    EXPECT_EQ(listedAt, "2026-01-01 08:00");
    close(first);

    Sandbox second = open();
    EXPECT_EQ(coupons(second), "1253");
    Json listed = taxi(second, "/order/queryOrderList.action", {{"pageNo", "1"}, {"pageSize", "50"}});
    std::string shown = "<not listed>";
    for (const auto& o : listed["data"]["items"])
        if (o.value("orderCode", "") == code) shown = o.value("status", "") + " " + o.value("points", "");
    EXPECT_EQ(shown, "30 3");

    // Cancelled after a driver answered: its 5.00 fee is paid and earns nothing.
    Json called = send(second, "/order/addOrder.action", taxiCall(second));
    ASSERT_EQ(called["status"], "200") << called.dump();
    const Json cancelled = called["data"]["parentOrder"];
    now += 30;
    Json forced = taxi(second, "/order/cancelOrder.action",
                       {{"orderCode", cancelled.value("orderCode", "")}, {"isForceCancel", "1"}});
    ASSERT_EQ(forced["status"], "200") << forced.dump();
    Json fee = confirm(second, "22", cancelled.value("orderId", ""), cancelled.value("orderCode", ""), "5.000000",
                       "5.000000", "vtr_wallet");
    ASSERT_EQ(fee["status"], "200") << fee.dump();
    EXPECT_EQ(rideInfo(second, cancelled.value("orderCode", "")).value("points", ""), "0");
    EXPECT_EQ(coupons(second), "1253");
    EXPECT_EQ(wallet(second), "286.15");
    close(second);
}

TEST_F(FlowerTaxiLedgerTest, AnOrderOrACallSentAgainByteForByteIsNotPlacedAgainEvenAfterARestart) {
    Sandbox first = open();
    Signed flowers = flowerOrder(first), call = taxiCall(first);
    Json placed = send(first, "/order/addFlowerOrder.action", flowers);
    ASSERT_EQ(placed["status"], "200") << placed.dump();
    Json called = send(first, "/order/addOrder.action", call);
    ASSERT_EQ(called["status"], "200") << called.dump();
    // The call is cancelled while calling, so only the replay check stands in the way.
    ASSERT_EQ(cancelRide(first, called["data"]["parentOrder"].value("orderCode", ""))["status"], "200");
    now += 11;
    struct Case {
        const char* name;
        const char* path;
        const Signed& request;
    };
    const Case cases[] = {{"flowers", "/order/addFlowerOrder.action", flowers},
                          {"taxi", "/order/addOrder.action", call}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json again = send(first, c.path, c.request);
        EXPECT_EQ(again["status"], "300");
        EXPECT_EQ(messageOf(again), "订单已提交，请勿重复提交");
    }
    const size_t orders = list(first, "04").size();
    const std::string rides = rideCount(first);
    const int port = first.server->port();
    close(first);

    Sandbox second = open(port);
    second.token = first.token;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(messageOf(send(second, c.path, c.request)), "订单已提交，请勿重复提交");
    }
    EXPECT_EQ(list(second, "04").size(), orders);
    EXPECT_EQ(rideCount(second), rides);
    close(second);
}

}  // namespace sandboxtest
