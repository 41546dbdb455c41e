// Local merchants, billiards tables and travel tickets with the one ledger: coupons leave the one
// account as orders are made (and never below zero), submissions are placed once also after a
// restart, and table payments cannot take one bill twice.
#include "SandboxTestSupport.h"
#include "sandbox/lib/mall/PictureDrawing.h"

#include <atomic>
#include <cmath>
#include <set>
#include <thread>

namespace sandboxtest {

class LocalLedgerTest : public SandboxTest {
protected:
    static constexpr double kMorning = 1767225600;    // 2026-01-01 08:00 Beijing time
    static constexpr const char* kMember = "100861";  // 1250 coupons, wallet 326.50, card 500.00
    static constexpr const char* kImei = "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39";

    using Sandbox = StateSandbox;
    // One request ready to send; the same one sent twice is a replay.
    struct Request {
        std::string path, body, contentType;
        httplib::Headers headers;
    };

    testsupport::TempDir state;
    std::filesystem::path folder = state.path();  // the state the next sandbox keeps
    std::atomic<double> now{kMorning};
    long long sent = 0;  // each request gets a millisecond of its own

    Sandbox openSandbox() {
        Sandbox s = openOver(settings, folder, [this] { return now.load(); });
        s.server->createSession(kMember, kImei);
        return s;
    }
    std::string stamp() { return std::to_string(std::llround(now.load() * 1000) + ++sent); }
    std::string setting(const char* key) const { return settings.at(key).get<std::string>(); }

    // The local hosts' signed envelope, from the device of the member's session.
    Request envelope(const std::string& path, const char* keySetting, const char* secretSetting, const Json& data,
                     const std::string& device = kImei) {
        const std::string ts = stamp();
        const Json env =
            sandboxclient::localEnvelope(setting(keySetting), setting(secretSetting), "", data.dump(), ts, "iOS");
        httplib::Headers h{{"timestamp", ts}, {"signature", md5(setting("requestSigningSecret") + device + ts)}};
        return {path, env.dump(), "application/json", h};
    }
    Request billiards(const std::string& action, const Json& data, const std::string& device = kImei) {
        return envelope("/o2o/billiards/Share/" + action, "localBilliardsAppKey", "localBilliardsSecret", data, device);
    }
    // The order centre's form with the signed member headers and the device's time-stamp signature.
    Request orderCentre(const std::string& action, const Fields& fields, const std::string& member = kMember,
                        const std::string& device = kImei) {
        const std::string key = setting("memberSigningKey"), name = "zhangwei", ts = stamp();
        return {"/o2o/ordercentre/" + action, formBody(fields), "application/x-www-form-urlencoded",
                httplib::Headers{{"Aid", member},
                                 {"AName", name},
                                 {"Sign", md5(key + member + name + key)},
                                 {"timestamp", ts},
                                 {"signature", md5(setting("requestSigningSecret") + device + ts)}}};
    }
    Json send(Sandbox& s, const Request& r) {
        return parse(s.client->Post(r.path, r.headers, r.body, r.contentType.c_str()));
    }
    Json tool(Sandbox& s, const std::string& target) { return parse(s.client->Post(target)); }

    // ----- what a member does
    Request payAfterConsumption(const std::string& amount, const std::string& coupons,
                                const std::string& device = kImei) {
        return orderCentre("vtrorder/Create",
                           {{"UserId", kMember},
                            {"Coupon", coupons},
                            {"Amount", amount},
                            {"UserName", "张伟"},
                            {"CardNo", "8800100861"},
                            {"Mobile", "13800138000"},
                            {"MerId", "1001"}},
                           kMember, device);
    }
    // Member-price tickets of 世界之窗 for today: 180.00 and 20 coupons an adult.
    Request buyTickets(int adults, const std::string& day = "2026-01-01") {
        Json line{{"tId", "700101"}, {"adultTickets", std::to_string(adults)}, {"childTickets", "0"}};
        return envelope("/o2o/travel/v2/travel/BuyTicket", "localTravelAppKey", "localTravelSecret",
                        Json{{"userId", kMember},
                             {"merId", "7001"},
                             {"cardNo", "8800100861"},
                             {"priceType", "1"},
                             {"userDate", day},
                             {"tickets", Json::array({line})}});
    }
    Request openTable(const std::string& member = kMember, const std::string& device = kImei) {
        return billiards("OpenBallTable", Json{{"uId", member}, {"merId", "9001"}, {"btId", "900101"}}, device);
    }
    // Table 900101 (45.00 and 15 coupons an hour) opened now and closed an hour later: its order id.
    std::string playAnHour(Sandbox& s) {
        Json opened = send(s, openTable());
        EXPECT_EQ(opened.value("code", -1), 0) << opened.dump();
        Json info =
            send(s, billiards("GetBilliardInfo", Json{{"uId", kMember}, {"merId", "9001"}, {"btId", "900101"}}));
        const std::string orderId = info["data"].value("OrderId", "");
        now = now.load() + 3600;
        Json closed =
            send(s, billiards("CloseBallTable",
                              Json{{"uId", kMember}, {"merId", "9001"}, {"btId", "900101"}, {"orId", orderId}}));
        EXPECT_EQ(closed.value("code", -1), 0) << closed.dump();
        return orderId;
    }
    Request tableOrder(const std::string& orderId, bool withCoupons) {
        return billiards("CreateOrder", Json{{"uId", kMember},
                                             {"cardNo", "8800100861"},
                                             {"merId", "9001"},
                                             {"orId", orderId},
                                             {"isPayCoupon", withCoupons ? 1 : 0}});
    }
    Request cardPayment(const std::string& orderId) {
        return billiards("PaySettle",
                         Json{{"payType", "0"}, {"cardNo", "8800100861"}, {"merId", "9001"}, {"orId", orderId}});
    }
    Json couponCard(Sandbox& s) {
        Json reply = send(s, envelope("/o2o/billiards/share/GetCouponCard", "localBilliardsAppKey",
                                      "localBilliardsSecret", Json{{"cardno", "8800100861"}}));
        EXPECT_EQ(reply.value("code", -1), 0) << reply.dump();
        return reply.value("data", Json::object());
    }
    // The coupons as the mine tab shows them: the member record's "points".
    static std::string points(Sandbox& s) { return s.server->member(kMember)->value("points", std::string()); }
    Json query(Sandbox& s, const std::string& target) {
        return parse(s.client->Get(target, installationHeaders(settings, kImei, stamp())));
    }
    Request travel(const std::string& action, const Json& data) {
        return envelope("/o2o/travel/v2/travel/" + action, "localTravelAppKey", "localTravelSecret", data);
    }
    // A comment of five stars without photos on an order, as the comment form sends it.
    Request comment(const std::string& orderType, const std::string& orderId, const std::string& merId,
                    const std::string& content) {
        return envelope("/o2o/merchant/v3/Merchants/AddComment", "localMerchantAppKey", "localMerchantSecret",
                        Json{{"userId", kMember},
                             {"orderType", orderType},
                             {"orderId", orderId},
                             {"merId", merId},
                             {"userName", "8800100861"},
                             {"stars", "5"},
                             {"content", content},
                             {"headPic", ""},
                             {"photos", Json::array()}});
    }
    // The contents of a merchant's newest comments.
    std::vector<std::string> commentsOn(Sandbox& s, const std::string& merId) {
        Json list = query(s, "/o2o/merchant/Merchants/Comments?MerId=" + merId + "&Type=0&pageIndex=1&pageSize=20");
        std::vector<std::string> out;
        for (const auto& c : list["Data"]) out.push_back(c.value("content", ""));
        return out;
    }
    static std::string remark(const Json& reply) { return reply.value("Remark", std::string()); }
    static std::string msg(const Json& reply) { return reply.value("msg", std::string()); }
};

// 1200 coupons paid to a merchant leave 50 of 1250; a bill beyond that is refused on every road,
// and the account never goes below zero.
TEST_F(LocalLedgerTest, CouponsPaidToMerchantsLeaveTheOneAccountAndAreNeverOverspent) {
    Sandbox s = openSandbox();
    Json paid = send(s, payAfterConsumption("0", "1200"));
    ASSERT_EQ(paid.value("Result", 0), 1) << paid.dump();
    EXPECT_EQ(points(s), "50");
    EXPECT_EQ(couponCard(s).value("coupon", ""), "50");

    Json beyond = send(s, payAfterConsumption("0", "51"));
    EXPECT_EQ(beyond.value("Result", -1), 0);
    EXPECT_EQ(remark(beyond), "现金券不足");
    // The merchant's bill for the pay code, coupons only and with money too.
    for (const char* amount : {"0", "30"}) {
        SCOPED_TRACE(amount);
        Json billed = tool(
            s, std::string("/sandbox/local/merchant-order?member=100861&merId=1001&amount=") + amount + "&coupon=60");
        EXPECT_EQ(billed["error_msg"].value("msg", ""), "现金券不足") << billed.dump();
    }
    // Travel tickets at the member price: 3 adults need 60 coupons.
    Json tickets = send(s, buyTickets(3));
    EXPECT_EQ(tickets.value("code", 0), 1);
    EXPECT_EQ(msg(tickets), "现金券不足");
    EXPECT_EQ(points(s), "50");

    // Exactly what is left still pays.
    Json billed = tool(s, "/sandbox/local/merchant-order?member=100861&merId=1001&amount=0&coupon=50");
    EXPECT_EQ(billed.value("status", ""), "200") << billed.dump();
    EXPECT_EQ(points(s), "0");
    EXPECT_EQ(s.server->ledger().coupons(kMember), 0);
    close(s);
}

// Coupons of an order with money to pay are taken as it is made and held by its cashier order;
// paying the money moves it on, also when paid after a restart.
TEST_F(LocalLedgerTest, TicketsHoldTheirCouponsAndAPaymentAfterARestartIssuesThem) {
    Sandbox first = openSandbox();
    Json placed = send(first, buyTickets(2));
    ASSERT_EQ(placed.value("code", -1), 0) << placed.dump();
    const std::string payId = placed["data"].value("c2b_order_id", "");
    EXPECT_EQ(points(first), "1210");
    auto held = first.server->ledger().find(sandbox::cashier::kLocal, payId);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->amountCents, 36000);
    EXPECT_EQ(held->couponsHeld, 40);
    // Waiting for payment: counted on the hub and listed, without tickets.
    Json hub = send(first, envelope("/o2o/ordercentre/v3/OrderCommon/MyUnPayOrder", "localOrderCentreAppKey",
                                    "memberSigningKey", Json{{"uId", kMember}}));
    EXPECT_EQ(hub["data"].value("TravelOrder", -1), 1) << hub.dump();
    Json usable = send(first, envelope("/o2o/travel/v2/travel/GetTravelOrders", "localTravelAppKey",
                                       "localTravelSecret", Json{{"userId", kMember}, {"orderType", 0}}));
    ASSERT_EQ(usable["data"].size(), 1u) << usable.dump();
    EXPECT_EQ(usable["data"][0].value("payWay", ""), "待支付");
    close(first);

    Sandbox second = openSandbox();
    EXPECT_EQ(points(second), "1210");
    ASSERT_TRUE(second.server->ledger().pay(sandbox::cashier::kLocal, payId, 36000));
    Json status = send(second, orderCentre("OrderCommon/GetOrderStatus",
                                           {{"OrderNo", placed["data"].value("o2o_trade_no", "")}, {"Type", "1"}}));
    EXPECT_EQ(remark(status), "支付成功") << status.dump();
    usable = send(second, envelope("/o2o/travel/v2/travel/GetTravelOrders", "localTravelAppKey", "localTravelSecret",
                                   Json{{"userId", kMember}, {"orderType", 0}}));
    ASSERT_EQ(usable["data"].size(), 1u);
    EXPECT_EQ(usable["data"][0].value("payWay", ""), "在线支付");
    EXPECT_EQ(points(second), "1210");
    close(second);
}

// Sent again byte for byte 11 s later, after a restart over the same folder, a bill, a ticket
// purchase and a table opening place nothing more.
TEST_F(LocalLedgerTest, ASubmissionSentAgainLaterAndAfterARestartPlacesNothing) {
    struct Case {
        const char* name;
        std::function<Request()> make;
        std::function<bool(const Json&)> placed;
        std::function<std::string(const Json&)> refusal;
        const char* coupons;  // left after the first
    };
    const Case cases[] = {
        {"pay after consumption", [this] { return payAfterConsumption("88.5", "10"); },
         [](const Json& r) { return r.value("Result", 0) == 1; }, remark, "1240"},
        {"travel tickets", [this] { return buyTickets(1); }, [](const Json& r) { return r.value("code", -1) == 0; },
         msg, "1230"},
        {"table opening", [this] { return openTable(); }, [](const Json& r) { return r.value("code", -1) == 0; }, msg,
         "1250"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder = state.path() / c.name;
        std::filesystem::create_directories(folder);
        now = kMorning;
        Sandbox first = openSandbox();
        const Request request = c.make();
        Json once = send(first, request);
        ASSERT_TRUE(c.placed(once)) << once.dump();
        EXPECT_EQ(points(first), c.coupons);
        close(first);

        now = now.load() + 11;
        Sandbox second = openSandbox();
        Json again = send(second, request);
        EXPECT_FALSE(c.placed(again)) << again.dump();
        EXPECT_NE(c.refusal(again).find("请勿重复提交"), std::string::npos) << again.dump();
        EXPECT_EQ(points(second), c.coupons);
        close(second);
    }
}

// The pay code's poll answers a merchant's coupon-only bill once (it is paid as it is made) and a
// bill with money while it waits for payment.
TEST_F(LocalLedgerTest, ThePayCodeAnswersAPaidCouponOnlyBillOnce) {
    Sandbox s = openSandbox();
    const Request poll = orderCentre("vtrorder/GetLatestOrder", {{"userId", kMember}});
    ASSERT_EQ(tool(s, "/sandbox/local/merchant-order?member=100861&merId=1001&amount=0&coupon=30").value("status", ""),
              "200");
    Json first = send(s, poll);
    ASSERT_EQ(first.value("Result", 0), 1) << first.dump();
    EXPECT_EQ(first["Data"].value("Is_Coupon", ""), "1");
    EXPECT_EQ(first["Data"].value("Status", ""), "已支付");
    now = now.load() + 3;
    EXPECT_EQ(remark(send(s, poll)), "暂无待支付订单");
    EXPECT_EQ(points(s), "1220");

    ASSERT_EQ(tool(s, "/sandbox/local/merchant-order?member=100861&merId=1001&amount=45&coupon=5").value("status", ""),
              "200");
    for (int i = 0; i < 2; ++i) {
        now = now.load() + 3;
        Json waiting = send(s, poll);
        ASSERT_EQ(waiting.value("Result", 0), 1) << waiting.dump();
        EXPECT_EQ(waiting["Data"].value("Is_Coupon", ""), "0");
        EXPECT_EQ(waiting["Data"].value("Amount", ""), "45.00");
    }
    const std::string payId = send(s, poll)["Data"].value("C2B_Order_ID", "");
    ASSERT_TRUE(s.server->ledger().pay(sandbox::cashier::kLocal, payId, 4500));
    EXPECT_EQ(remark(send(s, poll)), "暂无待支付订单");
    EXPECT_EQ(points(s), "1215");
    close(s);
}

// A new online order of a table gives back the 10.00 paid towards the one it replaces, and its
// coupons; a card payment closes the table's cashier order so the wallet cannot pay it again.
TEST_F(LocalLedgerTest, ReplacingOrCardPayingATableOrderGivesBackWhatWentTowardsTheOldOne) {
    Sandbox s = openSandbox();
    auto& ledger = s.server->ledger();
    const std::string orderId = playAnHour(s);

    Json online = send(s, tableOrder(orderId, true));
    ASSERT_EQ(online.value("code", -1), 0) << online.dump();
    const std::string oldPay = online["data"].value("c2b_order_id", "");
    EXPECT_EQ(ledger.find(sandbox::cashier::kLocal, oldPay)->amountCents, 4500);
    EXPECT_EQ(points(s), "1235");
    ASSERT_TRUE(ledger.payFromWallet(sandbox::cashier::kLocal, oldPay, kMember, 1000));
    EXPECT_EQ(ledger.wallet(kMember), 31650);

    // The member comes back and pays the full price: the whole bill in money, 45.00 + 15.00.
    Json again = send(s, tableOrder(orderId, false));
    ASSERT_EQ(again.value("code", -1), 0) << again.dump();
    const std::string newPay = again["data"].value("c2b_order_id", "");
    EXPECT_NE(newPay, oldPay);
    EXPECT_EQ(ledger.wallet(kMember), 32650);
    EXPECT_EQ(points(s), "1250");
    EXPECT_EQ(ledger.find(sandbox::cashier::kLocal, oldPay)->status, sandbox::PayStatus::Closed);
    EXPECT_FALSE(ledger.payFromWallet(sandbox::cashier::kLocal, oldPay, kMember, 3500));
    EXPECT_EQ(ledger.find(sandbox::cashier::kLocal, newPay)->dueCents(), 6000);

    // Then settles it with the card instead, after 20.00 went towards the online order.
    ASSERT_TRUE(ledger.payFromWallet(sandbox::cashier::kLocal, newPay, kMember, 2000));
    Json card = send(s, cardPayment(orderId));
    ASSERT_EQ(card.value("code", -1), 0) << card.dump();
    EXPECT_EQ(ledger.wallet(kMember), 32650);
    EXPECT_EQ(points(s), "1235");
    EXPECT_EQ(couponCard(s).value("card", ""), "455.00");
    EXPECT_FALSE(ledger.payFromWallet(sandbox::cashier::kLocal, newPay, kMember, 4000));
    EXPECT_EQ(msg(send(s, cardPayment(orderId))), "订单已支付");
    EXPECT_EQ(msg(send(s, tableOrder(orderId, true))), "订单已支付");
    EXPECT_EQ(couponCard(s).value("card", ""), "455.00");
    close(s);
}

// The rent follows the two clock times the member reads on the order: each hour begun between them
// costs the table's 45.00 and 15 coupons, money and coupons alike.
TEST_F(LocalLedgerTest, TheRentIsTheTimeBetweenTheShownClockTimes) {
    struct Case {
        double opensAt, plays;  // seconds after 08:00:00
        const char *startTime, *endTime, *rent, *rentCoupons;
    } cases[] = {
        {0.9, 82.2, "2026-01-01 08:00:00", "2026-01-01 08:01:23", "45.00", "15"},
        {7200.1, 52.0, "2026-01-01 10:00:00", "2026-01-01 10:00:52", "45.00", "15"},
        {14400.0, 0.0, "2026-01-01 12:00:00", "2026-01-01 12:00:00", "0.00", "0"},
        {21600.5, 3599.5, "2026-01-01 14:00:00", "2026-01-01 15:00:00", "45.00", "15"},
        {28800.0, 3601.0, "2026-01-01 16:00:00", "2026-01-01 17:00:01", "90.00", "30"},
    };
    Sandbox s = openSandbox();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endTime);
        now = kMorning + c.opensAt;
        ASSERT_EQ(send(s, openTable()).value("code", -1), 0);
        Json info =
            send(s, billiards("GetBilliardInfo", Json{{"uId", kMember}, {"merId", "9001"}, {"btId", "900101"}}));
        const std::string orderId = info["data"].value("OrderId", "");
        now = kMorning + c.opensAt + c.plays;
        Json closed =
            send(s, billiards("CloseBallTable",
                              Json{{"uId", kMember}, {"merId", "9001"}, {"btId", "900101"}, {"orId", orderId}}));
        ASSERT_EQ(closed.value("code", -1), 0) << closed.dump();
        Json order =
            send(s, billiards("GetOrderByOrId", Json{{"uId", kMember}, {"merId", "9001"}, {"orId", orderId}}))["data"];
        EXPECT_EQ(order.value("StartTime", ""), c.startTime);
        EXPECT_EQ(order.value("EndTime", ""), c.endTime);
        EXPECT_EQ(order.value("RateAmount", ""), c.rent);
        EXPECT_EQ(order.value("RateTableCoupon", ""), c.rentCoupons);
        // Settled at the counter, so the next case may open a table.
        ASSERT_EQ(send(s, cardPayment(orderId)).value("code", -1), 0);
    }
}

// A member with just the table's coupons who left its online order at the cashier can still pay
// the table with the card: the coupons that order holds count, and go back to pay the table.
TEST_F(LocalLedgerTest, TheCardPaysATableWhoseCashierOrderHoldsTheMembersLastCoupons) {
    Sandbox s = openSandbox();
    auto& ledger = s.server->ledger();
    ledger.setCoupons(kMember, 15);
    const std::string orderId = playAnHour(s);
    Json online = send(s, tableOrder(orderId, true));
    ASSERT_EQ(online.value("code", -1), 0) << online.dump();
    const std::string payId = online["data"].value("c2b_order_id", "");
    EXPECT_EQ(points(s), "0");
    EXPECT_EQ(couponCard(s).value("coupon", ""), "15");

    Json card = send(s, cardPayment(orderId));
    ASSERT_EQ(card.value("code", -1), 0) << card.dump();
    EXPECT_EQ(points(s), "0");
    EXPECT_EQ(couponCard(s).value("coupon", ""), "0");
    EXPECT_EQ(couponCard(s).value("card", ""), "455.00");
    EXPECT_EQ(ledger.find(sandbox::cashier::kLocal, payId)->status, sandbox::PayStatus::Closed);
    close(s);
}

// Tickets of a sight and day bought again replace the member's earlier ones still awaiting payment
// (their coupons pay the new ones); another day's stay.
TEST_F(LocalLedgerTest, TicketsBoughtAgainForTheSameSightAndDayReplaceTheUnpaidOnes) {
    Sandbox s = openSandbox();
    auto& ledger = s.server->ledger();
    ledger.setCoupons(kMember, 80);
    Json first = send(s, buyTickets(2));
    ASSERT_EQ(first.value("code", -1), 0) << first.dump();
    EXPECT_EQ(points(s), "40");
    Json again = send(s, buyTickets(2));
    ASSERT_EQ(again.value("code", -1), 0) << again.dump();
    EXPECT_EQ(points(s), "40");
    EXPECT_EQ(ledger.find(sandbox::cashier::kLocal, first["data"].value("c2b_order_id", ""))->status,
              sandbox::PayStatus::Closed);
    Json nextDay = send(s, buyTickets(2, "2026-01-02"));
    ASSERT_EQ(nextDay.value("code", -1), 0) << nextDay.dump();
    EXPECT_EQ(points(s), "0");

    Json usable = send(s, envelope("/o2o/travel/v2/travel/GetTravelOrders", "localTravelAppKey", "localTravelSecret",
                                   Json{{"userId", kMember}, {"orderType", 0}}));
    ASSERT_EQ(usable["data"].size(), 2u) << usable.dump();
    std::set<std::string> listed;
    for (const auto& o : usable["data"]) listed.insert(o.value("tId", "") + " " + o.value("useDate", ""));
    EXPECT_EQ(listed, (std::set<std::string>{"T" + again["data"].value("o2o_trade_no", "") + " 2026-01-01",
                                             "T" + nextDay["data"].value("o2o_trade_no", "") + " 2026-01-02"}));
    Json hub = send(s, envelope("/o2o/ordercentre/v3/OrderCommon/MyUnPayOrder", "localOrderCentreAppKey",
                                "memberSigningKey", Json{{"uId", kMember}}));
    EXPECT_EQ(hub["data"].value("TravelOrder", -1), 2) << hub.dump();
    close(s);
}

// Payments and openings that race: one bill is taken from the card once, one table opens once.
TEST_F(LocalLedgerTest, TwoCardPaymentsOrTwoOpeningsAtOnceSucceedOnce) {
    Sandbox s = openSandbox();
    const std::string orderId = playAnHour(s);
    s.server->createSession("100862", "0c9e2a7d4b6f1e3a5c8d0b2f4e6a8c1d");
    auto race = [&](const Request& a, const Request& b) {
        Json ra, rb;
        std::thread ta([&] {
            httplib::Client c("127.0.0.1", s.server->port());
            ra = parse(c.Post(a.path, a.headers, a.body, a.contentType.c_str()));
        });
        std::thread tb([&] {
            httplib::Client c("127.0.0.1", s.server->port());
            rb = parse(c.Post(b.path, b.headers, b.body, b.contentType.c_str()));
        });
        ta.join();
        tb.join();
        return (ra.value("code", -1) == 0) + (rb.value("code", -1) == 0);
    };
    // Two submissions of the same payment (time stamps of their own, so neither is a replay).
    const Request one = cardPayment(orderId), two = cardPayment(orderId);
    EXPECT_EQ(race(one, two), 1);
    EXPECT_EQ(couponCard(s).value("card", ""), "455.00");
    EXPECT_EQ(points(s), "1235");

    // Two members scan the free table 900102 at once.
    const Request mine = billiards("OpenBallTable", Json{{"uId", kMember}, {"merId", "9001"}, {"btId", "900102"}});
    const Request theirs = billiards("OpenBallTable", Json{{"uId", "100862"}, {"merId", "9001"}, {"btId", "900102"}},
                                     "0c9e2a7d4b6f1e3a5c8d0b2f4e6a8c1d");
    EXPECT_EQ(race(mine, theirs), 1);
    close(s);
}

// The member key is in every copy of the app: B's client naming A, with A's member headers signed
// and B's own device signature (or none), is refused on every order-centre route and bills A nothing;
// A's own client still passes.
TEST_F(LocalLedgerTest, AnotherMembersClientNamingTheMemberIsRefusedOnEveryOrderCentreRoute) {
    Sandbox s = openSandbox();
    const std::string other = "100862", otherDevice = "0a9b8c7d6e5f40312233445566778899";
    s.server->createSession(other, otherDevice);
    struct Case {
        const char* name;
        std::function<Request(const std::string& device)> make;
    };
    const Case cases[] = {
        {"order list",
         [&](const std::string& d) {
             return orderCentre("vtrorder/OrderList",
                                {{"UserId", kMember}, {"Status", "0"}, {"PageIndex", "1"}, {"PageSize", "10"}}, kMember,
                                d);
         }},
        {"latest order",
         [&](const std::string& d) {
             return orderCentre("vtrorder/GetLatestOrder", {{"userId", kMember}}, kMember, d);
         }},
        {"order check",
         [&](const std::string& d) {
             return orderCentre("vtrorder/CheckOrder",
                                {{"UserId", kMember},
                                 {"Coupon", "0"},
                                 {"O2O_Order_Number", "O2O1"},
                                 {"C2B_Order_Number", "C2B1"},
                                 {"CardNo", "8800100861"}},
                                kMember, d);
         }},
        {"pay status",
         [&](const std::string& d) {
             return orderCentre("OrderCommon/GetOrderStatus", {{"OrderNo", "O2O1"}, {"Type", "1"}}, kMember, d);
         }},
        {"bill of coupons only", [&](const std::string& d) { return payAfterConsumption("0", "300", d); }},
        {"share text",
         [&](const std::string& d) {
             return envelope("/o2o/ordercentre/common/GetExperience", "localOrderCentreAppKey", "memberSigningKey",
                             Json{{"userId", kMember}, {"type", "5"}, {"merchantId", "1001"}, {"price", "3"}}, d);
         }},
        {"unpaid counts",
         [&](const std::string& d) {
             return envelope("/o2o/ordercentre/v3/OrderCommon/MyUnPayOrder", "localOrderCentreAppKey",
                             "memberSigningKey", Json{{"uId", kMember}}, d);
         }},
    };
    auto refusal = [](const Json& r) { return r.contains("Remark") ? remark(r) : msg(r); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json theirs = send(s, c.make(otherDevice));
        EXPECT_EQ(refusal(theirs), "用户信息不符") << theirs.dump();
        EXPECT_FALSE(theirs.value("Result", 0) == 1 || theirs.value("code", -1) == 0);
        // Without a device signature the member headers alone name nobody.
        Request bare = c.make(otherDevice);
        bare.headers.erase("timestamp");
        bare.headers.erase("signature");
        Json unsigned_ = send(s, bare);
        EXPECT_FALSE(unsigned_.value("Result", 0) == 1 || unsigned_.value("code", -1) == 0) << unsigned_.dump();
    }
    EXPECT_EQ(points(s), "1250");
    EXPECT_EQ(s.server->ledger().coupons(kMember), 1250);

    // The member's own client is let through on every route.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json mine = send(s, c.make(kImei));
        EXPECT_NE(refusal(mine), "用户信息不符") << mine.dump();
        EXPECT_NE(refusal(mine), "请先登录") << mine.dump();
    }
    EXPECT_EQ(points(s), "950");
    close(s);
}

// The tool path standing in for a merchant's bill keeps the server's own checks: a member who
// exists, amounts that are money and not below zero, whole coupons within the member's account.
TEST_F(LocalLedgerTest, AMerchantsBillThroughTheToolPathIsCheckedAsTheServerChecksBills) {
    Sandbox s = openSandbox();
    struct Case {
        const char* query;
        const char* refusal;
    };
    const Case cases[] = {
        {"member=100861&merId=1001&amount=-45.00&coupon=5", "参数错误"},
        {"member=100861&merId=1001&amount=12.345&coupon=5", "参数错误"},
        {"member=100861&merId=1001&amount=1e3&coupon=5", "参数错误"},
        {"member=100861&merId=1001&amount=45&coupon=-5", "参数错误"},
        {"member=100861&merId=1001&amount=45&coupon=2.5", "参数错误"},
        {"member=100861&merId=1001&amount=0&coupon=0", "参数错误"},
        {"member=999999&merId=1001&amount=45&coupon=5", "参数错误"},
        {"member=&merId=1001&amount=45&coupon=5", "参数错误"},
        {"merId=1001&amount=45&coupon=5", "参数错误"},
        {"member=100861&merId=9999&amount=45&coupon=5", "参数错误"},
        {"member=100861&merId=1001&amount=0&coupon=1251", "现金券不足"},
        {"member=100861&merId=1001&amount=45&coupon=1251", "现金券不足"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        Json billed = tool(s, std::string("/sandbox/local/merchant-order?") + c.query);
        EXPECT_EQ(billed["error_msg"].value("msg", ""), c.refusal) << billed.dump();
    }
    EXPECT_EQ(points(s), "1250");
    Json none = send(s, orderCentre("vtrorder/GetLatestOrder", {{"userId", kMember}}));
    EXPECT_EQ(remark(none), "暂无待支付订单") << none.dump();

    Json billed = tool(s, "/sandbox/local/merchant-order?member=100861&merId=1001&amount=45.00&coupon=5");
    EXPECT_EQ(billed.value("status", ""), "200") << billed.dump();
    EXPECT_EQ(points(s), "1245");
    close(s);
}

// Two sandboxes over one state folder: the running table, the paid ticket order with its tickets,
// the comment with its photo and the like the first one kept are there for the second.
TEST_F(LocalLedgerTest, ARunningTableAPaidTicketOrderCommentsLikesAndPhotosOutliveARestart) {
    auto query = [&](Sandbox& s, const std::string& target) {
        return parse(s.client->Get(target, installationHeaders(settings, kImei, stamp())));
    };
    sandbox::PictureJob job;
    job.kind = "a", job.width = 120, job.height = 90, job.title = "评";
    const std::string jpeg = sandbox::drawPicture(job);
    const std::string key = "userComment_100861_image0_20260101080000_r1";

    Sandbox first = openSandbox();
    ASSERT_EQ(send(first, openTable()).value("code", -1), 0);
    const Json table = Json{{"uId", kMember}, {"merId", "9001"}, {"btId", "900101"}};
    const std::string tableOrderId = send(first, billiards("GetBilliardInfo", table))["data"].value("OrderId", "");
    ASSERT_FALSE(tableOrderId.empty());

    Json placed = send(first, buyTickets(1));
    ASSERT_EQ(placed.value("code", -1), 0) << placed.dump();
    const std::string ticketOrder = "T" + placed["data"].value("o2o_trade_no", "");
    ASSERT_TRUE(first.server->ledger().pay(sandbox::cashier::kLocal, placed["data"].value("c2b_order_id", ""), 18000));

    const std::string token = query(first, "/o2o/merchant/Merchants/Get7NiuUpToken").value("Data", "");
    httplib::MultipartFormDataItems items = {
        {"token", token, "", ""}, {"key", key, "", ""}, {"file", jpeg, key, "image/jpeg"}};
    auto stored = first.client->Post("/o2o/upload", items);
    ASSERT_TRUE(stored && stored->status == 200);
    Json billed = tool(first, "/sandbox/local/merchant-order?member=100861&merId=1001&amount=0&coupon=5");
    const std::string paidOrder = billed["data"].value("O2O_Order_Number", "");
    Json posted =
        send(first, envelope("/o2o/merchant/v3/Merchants/AddComment", "localMerchantAppKey", "localMerchantSecret",
                             Json{{"userId", kMember},
                                  {"orderType", "1"},
                                  {"orderId", paidOrder},
                                  {"merId", "1001"},
                                  {"userName", "8800100861"},
                                  {"stars", "5"},
                                  {"content", "重启之后还在"},
                                  {"headPic", ""},
                                  {"photos", Json::array({Json{{"Url", key}}})}}));
    ASSERT_EQ(posted.value("code", -1), 0) << posted.dump();
    Json list = query(first, "/o2o/merchant/Merchants/Comments?MerId=1001&Type=0&pageIndex=1&pageSize=5");
    ASSERT_GE(list["Data"].size(), 2u) << list.dump();
    const std::int64_t fixtureComment = list["Data"][1].value("com_id", std::int64_t{0});
    ASSERT_NE(fixtureComment, posted["data"].value("com_id", std::int64_t{0}));
    const std::int64_t likesBefore = list["Data"][1].value("likes", std::int64_t{0});
    Json like = query(first, "/o2o/merchant/Merchants/FavoritComment?CommentId=" + std::to_string(fixtureComment));
    ASSERT_EQ(like.value("Result", 0), 1) << like.dump();
    close(first);

    now = now.load() + 60;
    Sandbox second = openSandbox();
    Json info = send(second, billiards("GetBilliardInfo", table));
    EXPECT_EQ(info["data"].value("OrderId", ""), tableOrderId) << info.dump();
    EXPECT_EQ(info["data"].value("OrderStatus", ""), "1");

    Json detail = send(second, envelope("/o2o/travel/v2/travel/GetTravelOrderDetails", "localTravelAppKey",
                                        "localTravelSecret", Json{{"orderId", ticketOrder}}));
    ASSERT_EQ(detail.value("code", -1), 0) << detail.dump();
    EXPECT_EQ(detail["data"]["tickets"].size(), 1u) << detail.dump();
    Json usable = send(second, envelope("/o2o/travel/v2/travel/GetTravelOrders", "localTravelAppKey",
                                        "localTravelSecret", Json{{"userId", kMember}, {"orderType", 0}}));
    ASSERT_EQ(usable["data"].size(), 1u) << usable.dump();
    EXPECT_EQ(usable["data"][0].value("payWay", ""), "在线支付");

    list = query(second, "/o2o/merchant/Merchants/Comments?MerId=1001&Type=0&pageIndex=1&pageSize=5");
    ASSERT_GE(list["Data"].size(), 2u) << list.dump();
    EXPECT_EQ(list["Data"][0].value("content", ""), "重启之后还在");
    ASSERT_EQ(list["Data"][0]["pics"].size(), 1u);
    EXPECT_EQ(list["Data"][1].value("com_id", std::int64_t{0}), fixtureComment);
    EXPECT_EQ(list["Data"][1].value("likes", std::int64_t{0}), likesBefore + 1);
    EXPECT_EQ(list["Data"][1].value("is_favorite", -1), 0);
    EXPECT_EQ(query(second, "/o2o/merchant/Merchants/FavoritComment?CommentId=" + std::to_string(fixtureComment))
                  .value("Remark", ""),
              "您已经点过赞了");
    auto photo = second.client->Get("/o2o/upload/" + key);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->status, 200);
    EXPECT_EQ(photo->body, jpeg);
    close(second);
}

}  // namespace sandboxtest

namespace sandboxtest {

// Two member-price adult tickets of 世界之窗 (220.00 each, or 180.00 and 20 coupons): the order
// shows the saving of 80.00 the purchase page showed. Paid, the comment the app sends for it (the
// order named "T" and its number, as listed) is stored, the list marks it commented and the sight
// shows it; a second comment on it is refused.
TEST_F(LocalLedgerTest, ATicketOrderShowsThePagesSavingAndTakesTheCommentTheAppSends) {
    Sandbox s = openSandbox();
    Json placed = send(s, buyTickets(2));
    ASSERT_EQ(placed.value("code", -1), 0) << placed.dump();
    const std::string tId = placed["data"].value("tId", "");
    ASSERT_EQ(tId, "T" + placed["data"].value("o2o_trade_no", ""));
    ASSERT_TRUE(s.server->ledger().pay(sandbox::cashier::kLocal, placed["data"].value("c2b_order_id", ""), 36000));

    auto listed = [&] {
        Json usable = send(s, travel("GetTravelOrders", Json{{"userId", kMember}, {"orderType", 0}}));
        EXPECT_EQ(usable["data"].size(), 1u) << usable.dump();
        return usable["data"].empty() ? Json::object() : usable["data"][0];
    };
    EXPECT_EQ(listed().value("saveMoney", ""), "80.00");
    Json detail = send(s, travel("GetTravelOrderDetails", Json{{"orderId", tId}}));
    EXPECT_EQ(detail["data"].value("saveMoney", ""), "80.00") << detail.dump();
    EXPECT_EQ(listed().value("isComment", ""), "0");

    Json stored = send(s, comment("2", tId, "7001", "夜场灯光很美，排队不久"));
    ASSERT_EQ(stored.value("code", -1), 0) << stored.dump();
    EXPECT_EQ(listed().value("isComment", ""), "1");
    const auto contents = commentsOn(s, "7001");
    ASSERT_FALSE(contents.empty());
    EXPECT_EQ(contents.front(), "夜场灯光很美，排队不久");
    Json again = send(s, comment("2", tId, "7001", "再评一次"));
    EXPECT_EQ(msg(again), "该订单已评价") << again.dump();
    close(s);
}

// The same paid order commented from two clients at the same moment: one comment is stored, the
// other refused, whichever comes first. Twelve orders, so a check apart from the write shows.
TEST_F(LocalLedgerTest, TwoCommentsOnOneOrderAtOnceStoreOne) {
    Sandbox s = openSandbox();
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        Json billed = tool(s, "/sandbox/local/merchant-order?member=100861&merId=1001&amount=0&coupon=5");
        const std::string orderId = billed["data"].value("O2O_Order_Number", "");
        ASSERT_FALSE(orderId.empty()) << billed.dump();
        const std::string texts[] = {"第" + std::to_string(round) + "轮甲", "第" + std::to_string(round) + "轮乙"};
        const Request requests[] = {comment("1", orderId, "1001", texts[0]), comment("1", orderId, "1001", texts[1])};
        Json replies[2];
        std::atomic<int> ready{0};
        std::vector<std::thread> clients;
        for (int i = 0; i < 2; ++i)
            clients.emplace_back([&, i] {
                httplib::Client own("127.0.0.1", s.server->port());
                own.set_read_timeout(20, 0);
                ++ready;
                while (ready.load() < 2) std::this_thread::yield();
                const Request& r = requests[i];
                replies[i] = parse(own.Post(r.path, r.headers, r.body, r.contentType.c_str()));
            });
        for (auto& t : clients) t.join();
        const int stored = (replies[0].value("code", -1) == 0) + (replies[1].value("code", -1) == 0);
        EXPECT_EQ(stored, 1) << replies[0].dump() << replies[1].dump();
        for (const auto& r : replies)
            if (r.value("code", -1) != 0) EXPECT_EQ(msg(r), "该订单已评价") << r.dump();
        const auto contents = commentsOn(s, "1001");
        EXPECT_EQ(std::count(contents.begin(), contents.end(), texts[0]) +
                      std::count(contents.begin(), contents.end(), texts[1]),
                  1);
    }
    close(s);
}

// Distances come only from a position given whole and on the earth; anything else lists the shops
// as the catalogue orders them, without distances.
TEST_F(LocalLedgerTest, TheMerchantSearchTakesAPositionOnlyFromBothHalvesInRange) {
    Sandbox s = openSandbox();
    struct Case {
        const char* name;
        Json position;
        bool located;
    };
    const Case cases[] = {
        {"latitude alone", Json{{"Latitude", "22.54"}}, false},
        {"longitude alone", Json{{"Longitude", 114.05}}, false},
        {"latitude 999", Json{{"Latitude", "999"}, {"Longitude", "114.05"}}, false},
        {"longitude -181", Json{{"Latitude", 22.54}, {"Longitude", -181}}, false},
        {"not a number", Json{{"Latitude", "北纬22度"}, {"Longitude", "114.05"}}, false},
        {"both, as numbers", Json{{"Latitude", 22.54}, {"Longitude", 114.05}}, true},
        {"both, as texts", Json{{"Latitude", "22.54"}, {"Longitude", "114.05"}}, true},
    };
    for (const char* action : {"GetMerchantsByName", "GetNearMerchants"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(action) + ": " + c.name);
            Json data{{"City", "深圳"}, {"PageIndex", 1}, {"PageSize", 5}};
            data.update(c.position);
            Json rows = send(s, envelope(std::string("/o2o/merchant/v3/Merchants/") + action, "localMerchantAppKey",
                                         "localMerchantSecret", data));
            ASSERT_EQ(rows.value("code", -1), 0) << rows.dump();
            ASSERT_FALSE(rows["data"].empty()) << rows.dump();
            for (const auto& row : rows["data"]) EXPECT_EQ(row.contains("Distance"), c.located) << row.dump();
            if (!c.located) EXPECT_EQ(rows["data"][0].value("MerId", ""), "1001");
        }
    close(s);
}

// An upload token serves its hour and is then refused and forgotten.
TEST_F(LocalLedgerTest, AnUploadTokenPastItsHourIsRefusedAndThenForgotten) {
    sandbox::PictureJob job;
    job.kind = "a", job.width = 120, job.height = 90, job.title = "评";
    const std::string jpeg = sandbox::drawPicture(job);
    Sandbox s = openSandbox();
    const std::string token = query(s, "/o2o/merchant/Merchants/Get7NiuUpToken").value("Data", "");
    ASSERT_FALSE(token.empty());
    auto upload = [&](int n) {
        const std::string key = "userComment_100861_image0_20260101080000_" + std::to_string(n);
        httplib::MultipartFormDataItems items = {
            {"token", token, "", ""}, {"key", key, "", ""}, {"file", jpeg, key, "image/jpeg"}};
        auto r = s.client->Post("/o2o/upload", items);
        return r ? std::pair<int, std::string>{r->status, parse(r).value("error", "")}
                 : std::pair<int, std::string>{0, ""};
    };
    now = now.load() + 3599;
    EXPECT_EQ(upload(0).first, 200);
    now = now.load() + 2;
    EXPECT_EQ(upload(1), (std::pair<int, std::string>{401, "expired token"}));
    EXPECT_EQ(upload(2), (std::pair<int, std::string>{401, "bad token"}));
    close(s);
}

}  // namespace sandboxtest
