// Red packets, car insurance and the membership renewal with the one ledger: coupons moved once and
// never again at start, renewals that hold their coupons and renew after a restart, the older car
// insurance order paid by its policy number, and submissions placed once.
#include "MemberForms.h"
#include "SandboxTestSupport.h"
#include "sandbox/lib/routes/Account.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace sandboxtest {

class PromoLedgerTest : public SandboxTest {
protected:
    static constexpr double kNewYearMorning = 1767225600;  // 2026-01-01 08:00 Beijing time
    static constexpr const char* kImei = "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39";
    static constexpr const char* kMember = "100861";  // 1250 coupons, wallet 326.50

    using Sandbox = StateSandbox;
    struct Signed {
        std::string path;
        Fields fields;
        httplib::Headers headers;
    };

    testsupport::TempDir state;                   // outlives the sandboxes
    std::filesystem::path folder = state.path();  // the state the next sandbox keeps
    double clock = kNewYearMorning;
    long long stamps = 0;  // each signed request gets a millisecond of its own

    Sandbox open(int port = 0) {
        Sandbox s = openOver(
            settings, folder, [this] { return clock; }, port);
        s.token = s.server->createSession(kMember);
        return s;
    }
    // A request signed now: fields beside the envelope, or a "data" text.
    Signed sign(const Sandbox& s, const std::string& path, const std::string& business, const Fields& extra,
                const std::string& data = "") {
        std::string stamp = std::to_string(static_cast<long long>(std::llround(clock * 1000)) + ++stamps);
        Fields f = signedEnvelope(settings, s.token, data.empty() ? "{}" : data, kImei, stamp);
        if (data.empty())
            f.erase(std::remove_if(f.begin(), f.end(), [](const auto& p) { return p.first == "data"; }), f.end());
        if (!business.empty()) setField(f, "businessType", business);
        setField(f, "userId", kMember);
        for (const auto& [k, v] : extra) setField(f, k, v);
        return {path, f, installationHeaders(settings, kImei, stamp)};
    }
    static Json send(Sandbox& s, const Signed& r) {
        return parse(s.client->Post(r.path, r.headers, formBody(r.fields), "application/x-www-form-urlencoded"));
    }
    static std::string messageOf(const Json& reply) {
        if (reply.contains("msg")) return reply.value("msg", std::string());
        return reply.contains("error_msg") ? reply["error_msg"].value("msg", std::string()) : std::string();
    }

    // ----- balances as the app reads them
    std::string coupons(Sandbox& s) {
        Json reply = send(s, sign(s, "/user/queryUserVirtualAccountInfo.action", "", {}, "{}"));
        const Json& list = reply["data"]["balanceList"];
        return list.empty() ? std::string() : list[0].value("balance", std::string());
    }
    std::string wallet(Sandbox& s) {
        Json reply = send(s, sign(s, "/user/queryUserCashAccountInfo.action", "", {}, "{}"));
        const Json& list = reply["data"]["balanceList"];
        return list.empty() ? std::string() : list[0].value("balance", std::string());
    }

    // The newest rows of the member's coupon bill (or wallet bill): text | amount | business, order.
    std::vector<std::string> billRows(Sandbox& s, bool ofCoupons, std::size_t count) {
        Json data{{"pageNo", "1"}, {"pageSize", "20"}, {"userId", kMember}};
        if (ofCoupons) data["accountType"] = "100";
        Json reply = send(s, sign(s,
                                  ofCoupons ? "/user/queryUserVirtualAccountTradeStream.action"
                                            : "/user/queryUserCashAccountTradeStream.action",
                                  "", {}, data.dump()));
        std::vector<std::string> rows;
        for (const auto& row : reply["data"]["items"])
            if (rows.size() < count)
                rows.push_back(row.value("tradeDescription", "") + " | " + row.value("tradeAmount", "") + " | " +
                               row.value(ofCoupons ? "businessType" : "businessTypeName", "") + " " +
                               row.value("tradeOrderNumber", ""));
        return rows;
    }

    // ----- red packets, through the portal proxy
    std::string portal(const Sandbox& s, const std::string& op) const {
        return proxyPath(s.server->setting("mallPortalBase") + "/api/red_packet/" + op);
    }
    // 20 coupons (or `total`) to 李娜 (100864: 860 coupons, 35 of them held by her starter bills).
    Signed packetToLiNa(const Sandbox& s, const std::string& total = "20") {
        return sign(s, portal(s, "red_packet_add"), "", packetToLiNaForm(total));
    }
    long long packetsSent(Sandbox& s) {
        Json reply = send(s, sign(s, portal(s, "send_red_packet_list"), "", {{"page", "1"}, {"num_per_page", "10"}}));
        return reply["data"].value("total", -1LL);
    }
    // A group packet of `total` coupons in `shares` shares; answers its password.
    std::string sendGroupPacket(Sandbox& s, const std::string& total, const std::string& shares) {
        Json sent = send(
            s,
            sign(
                s, portal(s, "red_packet_add"), "",
                {{"total_amount", total}, {"packet_type", "3"}, {"luck_quantity", shares}, {"greetings", "恭喜发财"}}));
        EXPECT_EQ(sent["status"], 200) << sent.dump();
        return sent.contains("data") ? sent["data"].value("luck_password", "") : std::string();
    }
    // The count of packets waiting for the session's member, as the mine tab asks for it.
    std::string waitingPackets(Sandbox& s) {
        Json reply = send(s, sign(s, portal(s, "red_packet_count"), "", {}));
        EXPECT_EQ(reply["status"], 200) << reply.dump();
        return reply.value("data", "");
    }
    // 20 coupons to 李娜 that she never opens: a week on, the next start gives them back.
    void sendAPacketThatExpiresUnopened() {
        Sandbox first = open();
        ASSERT_EQ(send(first, packetToLiNa(first))["status"], 200);
        EXPECT_EQ(coupons(first), "1230");
        close(first);

        clock += 7 * 24 * 3600 + 1;
        Sandbox second = open();
        EXPECT_EQ(packetsSent(second), 25);
        EXPECT_EQ(coupons(second), "1250");
        close(second);
    }

    // ----- the renewal "99.00元+200现金券"
    Signed renewal(const Sandbox& s) { return sign(s, "/order/memberUpgrade.action", "", renewalForm()); }
    Json renew(Sandbox& s) {
        Json placed = send(s, renewal(s));
        EXPECT_EQ(placed["status"], "200") << placed.dump();
        return placed["data"];
    }
    Json payFromWallet(Sandbox& s, const Json& order, const std::string& amount) {
        Json data{{"orderId", order.value("orderId", "")},
                  {"orderCode", order.value("orderCode", "")},
                  {"channelCode", "vtr_wallet"},
                  {"userId", kMember},
                  {"walletAmount", amount},
                  {"orderAmount", amount}};
        return send(s, sign(s, "/pay/payConfirm.action", "01", {}, data.dump()));
    }

    // ----- car insurance
    Json ci(Sandbox& s, const std::string& path, const Json& data, const std::string& business = "") {
        return send(s, sign(s, path, business, {}, data.dump()));
    }
    // A quotation of the "大众热门" package for 张伟's car; answers its session.
    std::string quote(Sandbox& s) {
        Json opened = ci(s, "/insurance/car/getCarInfoInputList.action", carOpening());
        EXPECT_EQ(opened["status"], "200") << opened.dump();
        const std::string session = opened["data"].value("sessionId", "");
        Json quoted = ci(s, "/insurance/car/queryInsuranceTypeInputList.action", carQuotation(session));
        EXPECT_EQ(quoted["status"], "200") << quoted.dump();
        return session;
    }
    Signed carOrder(const Sandbox& s, const std::string& session) {
        return sign(s, "/order/addOrder.action", "06", {}, carOrderForm(session, kMember).dump());
    }
    Json placeCarOrder(Sandbox& s, const std::string& session) {
        Json placed = send(s, carOrder(s, session));
        EXPECT_EQ(placed["status"], "200") << placed.dump();
        return placed["data"]["orderList"][0];
    }
    Json carOrders(Sandbox& s, int status) {
        Json reply = ci(s, "/order/queryOrderList.action",
                        {{"orderStatus", status}, {"userId", kMember}, {"pageNo", 1}, {"pageSize", 50}}, "06");
        EXPECT_EQ(reply["status"], "200") << reply.dump();
        return reply["data"]["items"];
    }
    static const Json* carOrderIn(const Json& items, const std::string& code) {
        for (const auto& o : items)
            if (o.value("orderCode", "") == code) return &o;
        return nullptr;
    }
    // Pays on the insurer's page the payment address leads to; answers what the page says.
    std::string payOnInsurerPage(Sandbox& s, const std::string& paymentUrl) {
        const std::string token = paymentUrl.substr(paymentUrl.find("token="));
        auto res = s.client->Get("/insurer/pay/confirm?" + token);
        return res ? res->body : std::string();
    }
};

// Sent 20 and spent 191 on the mall: a restart finds exactly what is left, before any red-packet
// route is asked.
TEST_F(PromoLedgerTest, RedPacketCouponsMoveTheOneAccountOnceAndARestartChangesNothing) {
    Sandbox first = open();
    // The account was already written, as any earlier move would have.
    ASSERT_EQ(parse(first.client->Post("/sandbox/member/points?member=100861&points=1250", "", "text/plain"))["status"],
              "200");
    Json sent = send(first, packetToLiNa(first));
    ASSERT_EQ(sent["status"], 200) << sent.dump();
    EXPECT_EQ(coupons(first), "1230");
    Json placed =
        parse(first.client->Post("/sandbox/mall/orders/place?member=100861&skus=100001001:1", "", "text/plain"));
    ASSERT_EQ(placed["status"], "200") << placed.dump();
    EXPECT_EQ(coupons(first), "1039");
    close(first);

    Sandbox second = open();
    EXPECT_EQ(coupons(second), "1039");
    EXPECT_EQ((*second.server->member(kMember))["points"], "1039");
    // Opening the records changes nothing either; the packet is there.
    EXPECT_EQ(packetsSent(second), 25);
    EXPECT_EQ(coupons(second), "1039");
    close(second);

    // Twice over, in case a start re-applies what it finds.
    Sandbox third = open();
    EXPECT_EQ(packetsSent(third), 25);
    EXPECT_EQ(coupons(third), "1039");
    close(third);
}

// 200 coupons, a packet of 20 and a mall order of 191 at the same moment: one account, so one wins.
TEST_F(PromoLedgerTest, APacketAndAMallOrderAtOnceNeverSpendMoreThanTheAccountHolds) {
    Sandbox s = open();
    s.server->ledger().setCoupons(kMember, 200);
    const Signed packet = packetToLiNa(s);
    httplib::Client other("127.0.0.1", s.server->port());
    other.set_read_timeout(20, 0);
    Json sent, placed;
    std::thread mall([&] {
        placed = parse(other.Post("/sandbox/mall/orders/place?member=100861&skus=100001001:1", "", "text/plain"));
    });
    sent = send(s, packet);
    mall.join();
    const bool packetWon = sent["status"] == 200, orderWon = placed["status"] == "200";
    EXPECT_NE(packetWon, orderWon) << sent.dump() << placed.dump();
    EXPECT_EQ(coupons(s), packetWon ? "180" : "9");
    if (!packetWon) {
        EXPECT_EQ(messageOf(sent), "您的现金券账户余额不足");
    }
    close(s);
}

// A receipt and its share in the ledger are one commit: after a restart the share is there, and
// the code received again pays nothing.
TEST_F(PromoLedgerTest, AReceivedShareIsPaidOnceAlsoAfterARestart) {
    Sandbox first = open();
    Json list = send(first, sign(first, portal(first, "red_packet_list"), "", {{"page", "1"}, {"num_per_page", "50"}}));
    std::string code;
    long long share = 0;
    for (const auto& item : list["data"]["items"])
        if (item.value("status", -9) == 0 && item.contains("receive_code")) {
            code = item.value("receive_code", "");
            share = item.value("total_amount", 0LL);
            break;
        }
    ASSERT_FALSE(code.empty()) << list.dump();
    ASSERT_EQ(coupons(first), "1250");
    Json got = send(first, sign(first, portal(first, "receive_red_packet"), "", {{"code", code}}));
    ASSERT_EQ(got["status"], 200) << got.dump();
    EXPECT_EQ(coupons(first), std::to_string(1250 + share));
    close(first);

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start ? "started again" : "the first restart");
        Sandbox s = open();
        Json again = send(s, sign(s, portal(s, "receive_red_packet"), "", {{"code", code}}));
        EXPECT_EQ(again["status"], 203) << again.dump();
        EXPECT_EQ(coupons(s), std::to_string(1250 + share));
        close(s);
    }
}

TEST_F(PromoLedgerTest, AnUnopenedPacketGoesBackToItsSenderOnceWhenItExpires) {
    ASSERT_NO_FATAL_FAILURE(sendAPacketThatExpiresUnopened());
    Sandbox third = open();
    EXPECT_EQ(packetsSent(third), 25);
    EXPECT_EQ(coupons(third), "1250");
    close(third);
}

// 20 coupons to 李娜 that she never opens: a week on, the sender's coupons as the cashier and the
// mine tab read them hold the 20 again, before anyone asks for a packet, with or without a restart.
TEST_F(PromoLedgerTest, AnExpiredPacketsCouponsAreBackWhenTheSenderNextReadsThem) {
    Sandbox s = open();
    ASSERT_EQ(send(s, packetToLiNa(s))["status"], 200);
    EXPECT_EQ(coupons(s), "1230");
    clock += 7 * 24 * 3600 + 1;
    EXPECT_EQ(coupons(s), "1250");
    close(s);

    Sandbox again = open();
    ASSERT_EQ(send(again, packetToLiNa(again, "30"))["status"], 200);
    close(again);
    clock += 7 * 24 * 3600 + 1;
    Sandbox later = open();
    EXPECT_EQ((*later.server->member(kMember))["points"], "1250");
    EXPECT_EQ(coupons(later), "1250");
    EXPECT_EQ(packetsSent(later), 26);
    close(later);
}

// The count the mine tab's dot follows is 李娜's packets neither opened nor expired: four from the
// fixtures, one more when a packet is sent to her, one less once she opens it or it expires.
TEST_F(PromoLedgerTest, ThePacketCountIsTheMembersUnopenedPacketsThatHaveNotExpired) {
    Sandbox s = open();
    auto asLiNa = [&] { s.token = s.server->createSession("100864"); };
    auto asZhangWei = [&] { s.token = s.server->createSession(kMember); };
    asLiNa();
    EXPECT_EQ(waitingPackets(s), "4");
    asZhangWei();
    ASSERT_EQ(send(s, packetToLiNa(s))["status"], 200);
    EXPECT_EQ(waitingPackets(s), "7");  // his own waiting packets, not hers
    asLiNa();
    EXPECT_EQ(waitingPackets(s), "5");
    Json list = send(s, sign(s, portal(s, "red_packet_list"), "", {{"page", "1"}, {"num_per_page", "1"}}));
    const std::string receiveCode = list["data"]["items"][0].value("receive_code", "");
    ASSERT_FALSE(receiveCode.empty()) << list.dump();
    ASSERT_EQ(send(s, sign(s, portal(s, "receive_red_packet"), "", {{"code", receiveCode}}))["status"], 200);
    EXPECT_EQ(waitingPackets(s), "4");

    asZhangWei();
    clock += 1;
    ASSERT_EQ(send(s, packetToLiNa(s, "30"))["status"], 200);
    asLiNa();
    EXPECT_EQ(waitingPackets(s), "5");
    clock += 7 * 24 * 3600 + 1;
    EXPECT_EQ(waitingPackets(s), "4");
    close(s);
}

// A group packet's code goes round a chat: whoever has it sees the packet, but the sender's number
// in full only the sender and those who took a share.
TEST_F(PromoLedgerTest, AGroupPacketsDetailMasksTheSendersNumberForWhoNeitherSentNorTookAShare) {
    Sandbox s = open();
    const std::string password = sendGroupPacket(s, "30", "3");
    ASSERT_FALSE(password.empty());
    s.token = s.server->createSession("100864");
    Json got = send(s, sign(s, portal(s, "receive_red_packet"), "", {{"luck_password", password}}));
    ASSERT_EQ(got["status"], 200) << got.dump();
    const std::string code = got["data"].value("code", "");

    struct Viewer {
        const char* member;
        const char* senderNumber;
    };
    for (const auto& v :
         {Viewer{kMember, "13800138000"}, Viewer{"100864", "13800138000"}, Viewer{"200501", "138****8000"}}) {
        SCOPED_TRACE(v.member);
        s.token = s.server->createSession(v.member);
        Json detail = send(s, sign(s, portal(s, "new_red_packet_detail"), "", {{"code", code}}));
        ASSERT_EQ(detail["status"], 200) << detail.dump();
        EXPECT_EQ(detail["data"].value("phone_mob", ""), v.senderNumber);
        EXPECT_EQ(detail["data"].value("send_user_name", ""), "张伟");
    }
    close(s);
}

// The insurer's payment is recorded with the order and its 518 coupons credited in one commit: a
// restart finds both, and the member reads them before any car-insurance request.
TEST_F(PromoLedgerTest, ACarInsurancePaymentIsCreditedOnceAndARestartFindsIt) {
    Sandbox first = open();
    const std::string session = quote(first);
    Json order = placeCarOrder(first, session);
    Json address = ci(first, "/insurance/car/getInsurancePaymentUrl.action",
                      {{"sessionId", session}, {"bizPolicyNo", order["insuranceInfo"].value("bizPolicyNo", "")}});
    ASSERT_EQ(address["status"], "200") << address.dump();
    ASSERT_NE(payOnInsurerPage(first, address["data"].value("paymentUrl", "")).find("支付成功"), std::string::npos);
    EXPECT_EQ(coupons(first), "1768");
    close(first);

    Sandbox s = open();
    EXPECT_EQ(coupons(s), "1768");
    EXPECT_TRUE(carOrderIn(carOrders(s, 30), order.value("orderCode", "")));
    EXPECT_EQ(coupons(s), "1768");
    close(s);
}

// Each coupon row names what the member finds on the business's own screens, and its business: the
// car-insurance gift the order number the policy list shows, a packet the friend it went to (a group
// packet has no one friend), and so does an expired packet's return.
TEST_F(PromoLedgerTest, ACouponRowNamesTheOrderOrTheFriendTheMemberSees) {
    Sandbox s = open();
    const std::string session = quote(s);
    Json order = placeCarOrder(s, session);
    Json address = ci(s, "/insurance/car/getInsurancePaymentUrl.action",
                      {{"sessionId", session}, {"bizPolicyNo", order["insuranceInfo"].value("bizPolicyNo", "")}});
    ASSERT_EQ(address["status"], "200") << address.dump();
    ASSERT_NE(payOnInsurerPage(s, address["data"].value("paymentUrl", "")).find("支付成功"), std::string::npos);
    const Json paidOrders = carOrders(s, 30);
    const Json* listed = carOrderIn(paidOrders, order.value("orderCode", ""));
    ASSERT_TRUE(listed);
    const std::string policyOrder = listed->value("orderCode", "");

    ASSERT_EQ(send(s, packetToLiNa(s))["status"], 200);
    clock += 1;
    ASSERT_FALSE(sendGroupPacket(s, "30", "3").empty());
    Json sent = send(s, sign(s, portal(s, "send_red_packet_list"), "", {{"page", "1"}, {"num_per_page", "2"}}));
    const std::string groupCode = sent["data"]["items"][0].value("code", "");
    const std::string toLiNa = sent["data"]["items"][1].value("code", "");
    clock += 7 * 24 * 3600 + 1;  // neither was opened
    EXPECT_EQ(coupons(s), "1768");
    EXPECT_EQ(billRows(s, true, 5), (std::vector<std::string>{
                                        "拼手气红包过期退回 | 30 | 01 " + groupCode,
                                        "发给李娜的现金券红包过期退回 | 20 | 01 " + toLiNa,
                                        "发出拼手气红包 | -30 | 01 " + groupCode,
                                        "发给李娜的现金券红包 | -20 | 01 " + toLiNa,
                                        "车险订单赠送现金券 " + policyOrder + " | 518 | 06 " + policyOrder,
                                    }));
    close(s);
}

// Two packets to one friend whose receive codes came out alike (the sandbox's chance seeded the same
// before each): the second draws again, each is sent, and each code receives its own packet.
TEST_F(PromoLedgerTest, AReceiveCodeAlreadyGivenIsDrawnAgainSoEachCodeReceivesItsOwnPacket) {
    Sandbox s = open();
    ASSERT_EQ(packetsSent(s), 24);  // the fixtures' passwords are drawn before the seeds below
    constexpr std::int64_t kSeed = 20260101;
    auto sendSeeded = [&](const std::string& total) {
        s.server->randomness().seed(kSeed);
        return send(s, packetToLiNa(s, total));
    };
    Json twenty = sendSeeded("20");
    ASSERT_EQ(twenty["status"], 200) << twenty.dump();
    clock += 1;  // another second: the packets' own codes differ, their receive codes would not
    Json thirty = sendSeeded("30");
    ASSERT_TRUE(thirty.is_object() && thirty["status"] == 200) << thirty.dump();
    EXPECT_EQ(coupons(s), "1200");

    s.token = s.server->createSession("100864");
    Json list = send(s, sign(s, portal(s, "red_packet_list"), "", {{"page", "1"}, {"num_per_page", "50"}}));
    auto receiveCodeOf = [&](const Json& sent) {
        for (const auto& item : list["data"]["items"])
            if (item.value("code", "") == sent["data"].value("code", "")) return item.value("receive_code", "");
        return std::string();
    };
    const std::string first = receiveCodeOf(twenty), second = receiveCodeOf(thirty);
    // The clash was there to be met: the second packet's first draw was the first packet's code.
    sandbox::Randomness chance;
    chance.seed(kSeed);
    chance.digits(4);
    ASSERT_EQ(first, "RC" + chance.digits(12)) << list.dump();
    ASSERT_FALSE(second.empty()) << list.dump();
    EXPECT_NE(second, first);

    for (const auto& [code, share] : {std::pair{second, 30}, std::pair{first, 20}}) {
        Json got = send(s, sign(s, portal(s, "receive_red_packet"), "", {{"code", code}}));
        ASSERT_EQ(got["status"], 200) << got.dump();
        EXPECT_EQ(got["data"]["items"][0].value("total_amount", 0), share) << got.dump();
    }
    // 860 less the 35 her starter bills hold since she first signed in, and the two packets.
    EXPECT_EQ(coupons(s), "875");
    close(s);
}

TEST_F(PromoLedgerTest, ARenewalHoldsItsCouponsAndACancelOrAReplacementGivesThemBack) {
    Sandbox s = open();
    Json a = renew(s);
    EXPECT_EQ(coupons(s), "1050");
    auto held = s.server->ledger().find(sandbox::cashier::kRenewal, a.value("orderId", ""));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->amountCents, 9900);
    EXPECT_EQ(held->couponsHeld, 200);
    ASSERT_TRUE(s.server->ledger().cancel(sandbox::cashier::kRenewal, a.value("orderId", ""), kMember));
    EXPECT_EQ(coupons(s), "1250");

    // Ordered again from the page: the earlier order is replaced, its coupons and wallet part back.
    Json b = renew(s);
    ASSERT_TRUE(s.server->ledger().payFromWallet(sandbox::cashier::kRenewal, b.value("orderId", ""), kMember, 5000));
    EXPECT_EQ(wallet(s), "276.50");
    Json c = renew(s);
    EXPECT_NE(c.value("orderId", ""), b.value("orderId", ""));
    EXPECT_EQ(coupons(s), "1050");
    EXPECT_EQ(wallet(s), "326.50");
    EXPECT_EQ(s.server->ledger().find(sandbox::cashier::kRenewal, b.value("orderId", ""))->status,
              sandbox::PayStatus::Closed);
    // The club's record of the member's orders says so too.
    std::map<std::string, std::string> recorded;
    for (const auto& o : sandbox::accountOrders(*s.server))
        recorded[o.value("orderId", "")] = o.value("status", "open");
    EXPECT_EQ(recorded[b.value("orderId", "")], "closed");
    EXPECT_EQ(recorded[c.value("orderId", "")], "open");

    close(s);
}

TEST_F(PromoLedgerTest, ARenewalShortOfCouponsIsNotPlaced) {
    Sandbox s = open();
    s.server->ledger().setCoupons(kMember, 150);
    Json refused = send(s, renewal(s));
    EXPECT_EQ(refused["status"], "300");
    EXPECT_EQ(messageOf(refused), "您的现金券不足");
    EXPECT_EQ(coupons(s), "150");
    EXPECT_TRUE(s.server->ledger().ordersOf(kMember, sandbox::cashier::kRenewal).empty());
    close(s);
}

TEST_F(PromoLedgerTest, ARenewalPlacedBeforeARestartAndPaidAfterItRenews) {
    Sandbox first = open();
    Json order = renew(first);
    EXPECT_EQ(order.value("orderActualAmount", ""), "99.00");
    EXPECT_EQ(coupons(first), "1050");
    close(first);

    Sandbox second = open();
    Json paid = payFromWallet(second, order, "99.000000");
    ASSERT_EQ(paid["status"], "200") << paid.dump();
    EXPECT_EQ(wallet(second), "227.50");
    EXPECT_EQ(coupons(second), "1050");
    auto record = second.server->member(kMember);
    ASSERT_TRUE(record);
    const Json& policy = (*record)["policy"];
    EXPECT_EQ(policy.value("expiredDay", ""), "2028-06-30");
    EXPECT_EQ(policy.value("insuranceTypeCode", ""), "GIFT01");
    EXPECT_EQ(policy.value("insuranceTypeName", ""), "会员意外险");
    close(second);
}

// Two orders of one quotation: the list's pay button on the older one pays the older one.
TEST_F(PromoLedgerTest, TheOlderCarInsuranceOrderIsPaidByItsPolicyNumberAndEarnsItsCouponsOnce) {
    Sandbox s = open();
    const std::string session = quote(s);
    Json older = placeCarOrder(s, session);
    Json newer = placeCarOrder(s, session);
    const std::string points = older.value("points", "");
    ASSERT_EQ(points, "518");
    ASSERT_NE(older["insuranceInfo"].value("bizPolicyNo", ""), newer["insuranceInfo"].value("bizPolicyNo", ""));

    // Neither code was checked: an order awaiting payment is still paid from the list.
    Json address = ci(s, "/insurance/car/getInsurancePaymentUrl.action",
                      {{"sessionId", session},
                       {"insuredName", "张伟"},
                       {"bizPolicyNo", older["insuranceInfo"].value("bizPolicyNo", "")}});
    ASSERT_EQ(address["status"], "200") << address.dump();
    const std::string url = address["data"].value("paymentUrl", "");
    EXPECT_NE(payOnInsurerPage(s, url).find("支付成功"), std::string::npos);
    EXPECT_EQ(coupons(s), "1768");

    const Json unpaid = carOrders(s, 10), paidList = carOrders(s, 30);
    EXPECT_TRUE(carOrderIn(paidList, older.value("orderCode", "")));
    EXPECT_FALSE(carOrderIn(unpaid, older.value("orderCode", "")));
    EXPECT_TRUE(carOrderIn(unpaid, newer.value("orderCode", "")));

    // Paid once: the same page again and the older one's address refuse; no second coupons.
    EXPECT_NE(payOnInsurerPage(s, url).find("支付失败"), std::string::npos);
    Json again = ci(s, "/insurance/car/getInsurancePaymentUrl.action",
                    {{"sessionId", session}, {"bizPolicyNo", older["insuranceInfo"].value("bizPolicyNo", "")}});
    EXPECT_EQ(messageOf(again), "订单已支付");
    EXPECT_EQ(coupons(s), "1768");
    // The newer one is paid in its turn.
    Json newerAddress = ci(s, "/insurance/car/getInsurancePaymentUrl.action",
                           {{"sessionId", session}, {"bizPolicyNo", newer["insuranceInfo"].value("bizPolicyNo", "")}});
    ASSERT_EQ(newerAddress["status"], "200") << newerAddress.dump();
    EXPECT_NE(payOnInsurerPage(s, newerAddress["data"].value("paymentUrl", "")).find("支付成功"), std::string::npos);
    EXPECT_EQ(coupons(s), "2286");
    // Another member's policy number finds nothing.
    s.token = s.server->createSession("100864");
    Json foreign = ci(s, "/insurance/car/getInsurancePaymentUrl.action",
                      {{"sessionId", session}, {"bizPolicyNo", newer["insuranceInfo"].value("bizPolicyNo", "")}});
    EXPECT_EQ(messageOf(foreign), "订单不存在");
    close(s);
}

// Captured and sent again byte for byte 11 s later, and again after a restart: one order, one
// packet, one debit.
TEST_F(PromoLedgerTest, ASubmissionSentAgainIsNotPlacedAgainEvenAfterARestart) {
    Sandbox first = open();
    const std::string session = quote(first);
    const Signed car = carOrder(first, session), packet = packetToLiNa(first), renewing = renewal(first);
    struct Case {
        const char* name;
        const Signed& request;
        const char* refusal;
    };
    const Case cases[] = {{"car insurance", car, "订单已提交，请勿重复提交"},
                          {"red packet", packet, "红包已发出，请勿重复提交"},
                          {"renewal", renewing, "订单已提交，请勿重复提交"}};
    const long long packets = packetsSent(first);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json placed = send(first, c.request);
        ASSERT_TRUE(placed["status"] == "200" || placed["status"] == 200) << placed.dump();
    }
    clock += 11;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json again = send(first, c.request);
        EXPECT_EQ(messageOf(again), c.refusal) << again.dump();
    }
    EXPECT_EQ(coupons(first), "1030");
    const size_t carUnpaid = carOrders(first, 10).size();
    const int port = first.server->port();
    close(first);

    clock += 11;
    Sandbox second = open(port);
    second.token = first.token;  // the session the requests were signed with lives on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(messageOf(send(second, c.request)), c.refusal);
    }
    EXPECT_EQ(coupons(second), "1030");
    EXPECT_EQ(packetsSent(second), packets + 1);
    EXPECT_EQ(carOrders(second, 10).size(), carUnpaid);
    EXPECT_EQ(second.server->ledger().ordersOf(kMember, sandbox::cashier::kRenewal).size(), 1u);
    close(second);
}

// A free member's upgrade ordered before a restart and paid after it: the member is made a paid
// member with the upgrade's 1000 coupons; the same order sent again is not placed.
TEST_F(PromoLedgerTest, AnUpgradePlacedBeforeARestartAndPaidAfterItUpgradesOnce) {
    Sandbox first = open();
    auto record = first.server->member(kMember);
    ASSERT_TRUE(record);
    (*record)["userLevel"] = "0";
    first.server->members().put(std::move(*record));
    const Signed upgrade = sign(first, "/order/memberUpgrade.action", "", {{"orderType", "4"}, {"isBuyPolicy", "0"}});
    Json placed = send(first, upgrade);
    ASSERT_EQ(placed["status"], "200") << placed.dump();
    clock += 11;
    EXPECT_EQ(messageOf(send(first, upgrade)), "订单已提交，请勿重复提交");
    EXPECT_EQ(first.server->ledger().ordersOf(kMember, sandbox::cashier::kUpgrade).size(), 1u);
    const int port = first.server->port();
    close(first);

    Sandbox second = open(port);
    Json paid = payFromWallet(second, placed["data"], "100.000000");
    ASSERT_EQ(paid["status"], "200") << paid.dump();
    EXPECT_EQ(wallet(second), "226.50");
    EXPECT_EQ(coupons(second), "2250");
    EXPECT_EQ((*second.server->member(kMember))["userLevel"], "1");
    close(second);
}

// Two upgrade orders of one free member (a second device, a cashier left open): the newer replaces
// the earlier, which gives back its wallet part, and once upgraded the member pays no upgrade again.
TEST_F(PromoLedgerTest, AnUpgradeIsPaidOnceWhateverOrdersWereOpened) {
    Sandbox s = open();
    auto record = s.server->member(kMember);
    ASSERT_TRUE(record);
    (*record)["userLevel"] = "0";
    s.server->members().put(std::move(*record));
    s.server->ledger().setWallet(kMember, 30000);
    s.server->ledger().setCoupons(kMember, 80);
    auto upgrade = [&] {
        return send(s, sign(s, "/order/memberUpgrade.action", "", {{"orderType", "4"}, {"isBuyPolicy", "0"}}));
    };
    const Json earlier = upgrade()["data"];
    // 40.00 of it from the wallet, the rest left to a card that never pays.
    Json part = send(s, sign(s, "/pay/payConfirm.action", "01", {},
                             Json{{"orderId", earlier.value("orderId", "")},
                                  {"orderCode", earlier.value("orderCode", "")},
                                  {"channelCode", "ZGYL_APP"},
                                  {"userId", kMember},
                                  {"walletAmount", "40.000000"},
                                  {"orderAmount", "100.000000"}}
                                 .dump()));
    ASSERT_EQ(part["status"], "200") << part.dump();
    EXPECT_EQ(wallet(s), "260.00");

    const Json later = upgrade()["data"];
    ASSERT_NE(later.value("orderId", ""), earlier.value("orderId", ""));
    EXPECT_EQ(wallet(s), "300.00");
    // Codes of the day they were made; the wallet bill names the replaced order's part coming back by
    // the member's card, which no upgrade changes.
    EXPECT_EQ(earlier.value("orderCode", ""), "UP202601010001");
    EXPECT_EQ(later.value("orderCode", ""), "UP202601010002");
    EXPECT_EQ(billRows(s, false, 2), (std::vector<std::string>{
                                         "会员升级订单关闭退款 8800100861 | +40.00 | 会员升级 8800100861",
                                         "会员升级订单支付 8800100861 | -40.00 | 会员升级 8800100861",
                                     }));
    Json replaced = payFromWallet(s, earlier, "100.000000");
    EXPECT_EQ(replaced["status"], "300");
    EXPECT_EQ(messageOf(replaced), "订单已关闭");

    Json paid = payFromWallet(s, later, "100.000000");
    ASSERT_EQ(paid["status"], "200") << paid.dump();
    EXPECT_EQ(wallet(s), "200.00");
    EXPECT_EQ(coupons(s), "1080");
    EXPECT_EQ((*s.server->member(kMember))["userLevel"], "1");
    EXPECT_EQ(billRows(s, true, 1),
              std::vector<std::string>{"升级正式会员赠送现金券 8800100861 | 1000 | 02 8800100861"});

    // Upgraded: neither the replaced order, nor one an earlier server kept open, nor a new one.
    sandbox::PayableOrder kept;
    kept.memberId = kMember;
    kept.cashierType = sandbox::cashier::kUpgrade;
    kept.orderId = std::to_string(s.server->ledger().nextOrderNumber());
    kept.orderCode = "UP" + kept.orderId;
    kept.amountCents = 10000;
    s.server->ledger().add(kept);
    for (const Json& order : {earlier, Json{{"orderId", kept.orderId}, {"orderCode", kept.orderCode}}}) {
        Json again = payFromWallet(s, order, "100.000000");
        EXPECT_EQ(again["status"], "300") << again.dump();
        EXPECT_EQ(messageOf(again), "您已经是正式会员");
    }
    EXPECT_EQ(messageOf(upgrade()), "您已经是正式会员");
    EXPECT_EQ(wallet(s), "200.00");
    EXPECT_EQ(coupons(s), "1080");
    close(s);
}

}  // namespace sandboxtest
