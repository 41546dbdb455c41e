// The member's two statements (余额明细 and 现金券账单) come from the ledger's movements: every
// payment, hold, refund, gift and red packet of every member, newest first, each naming its business
// and order, with the fixture member's history below them. And the orders a member starts with are
// made when the sandbox first loads the member, so the first balance read already holds them.
#include "TravelSandbox.h"

namespace sandboxtest {

class StatementsTest : public TravelSandboxTest {
protected:
    Json tool(Sandbox& s, const std::string& path) { return parse(s.client->Post(path, "", "text/plain")); }
    // A request of the session's member (another than kMember), signed as the app signs it.
    Json asMember(Sandbox& s, const std::string& member, const std::string& path, const std::string& business,
                  const Fields& extra, const std::string& data = "") {
        Signed r = sign(s, business, extra, data);
        setField(r.fields, "userId", member);
        return send(s, path, r);
    }
    Json cardPay(Sandbox& s, const Json& confirmed) {
        return parse(s.client->Post("/sandbox/bankcard/pay",
                                    formBody({{"tn", confirmed["data"].value("prepayNo", "")}, {"mode", "00"}}),
                                    "application/x-www-form-urlencoded"));
    }
    // A page of a statement as the app asks for it: the wallet's (pageSize "10") or the coupons'
    // (pageSize "20", "accountType" "100", "tradeType" "01" expenses or "02" income when given).
    Json walletPage(Sandbox& s, int page) {
        Json data{{"userId", kMember}, {"pageNo", std::to_string(page)}, {"pageSize", "10"}};
        Json reply = send(s, "/user/queryUserCashAccountTradeStream.action", sign(s, "", {}, data.dump()));
        EXPECT_EQ(reply["status"], "200") << reply.dump();
        return reply["data"]["items"];
    }
    Json couponPage(Sandbox& s, int page, const std::string& tradeType = "") {
        Json data{{"pageNo", std::to_string(page)}, {"pageSize", "20"}, {"accountType", "100"}, {"userId", kMember}};
        if (!tradeType.empty()) data["tradeType"] = tradeType;
        Json reply = send(s, "/user/queryUserVirtualAccountTradeStream.action", sign(s, "", {}, data.dump()));
        EXPECT_EQ(reply["status"], "200") << reply.dump();
        return reply["data"]["items"];
    }
    // A row as the wallet statement draws it: operation, description, time, amount.
    static std::string walletRow(const Json& row) {
        return row.value("operateTypeName", "") + " | " + row.value("tradeDescription", "") + " | " +
               row.value("createdTime", "") + " | " + row.value("tradeAmount", "");
    }
    static std::string couponRow(const Json& row) {
        return row.value("tradeDescription", "") + " | " + row.value("createdTime", "") + " | " +
               row.value("tradeAmount", "");
    }
};

// 张伟 (¥326.50, 1250 coupons) on 2026-01-01: a mall order of a sparkling wine and three bottles of
// water (266.70 and 10 coupons) paid 100.00 from the wallet and the rest by card; the wine refunded
// (56.24 back to the wallet, its 7 coupons back); a case of water (1 coupon) left unpaid until it
// closes; two bunches of flowers paid 100.00 from the wallet and the rest through the wallet app, which give 96
// coupons; and a red packet of 20 coupons to 李娜, who opens it. Both statements read it back to the
// cent, newest first, above the history from before; the balances agree.
TEST_F(StatementsTest, BothStatementsReadBackEveryMovementOfTheRoad) {
    Sandbox s = openSandbox();
    Json placed = tool(s, "/sandbox/mall/orders/place?member=100861&skus=100336001:1,100343001:3")["data"];
    ASSERT_EQ(placed.value("orderTotalAmount", ""), "266.70") << placed.dump();
    const std::string mallId = placed.value("orderId", ""), mallCode = placed.value("orderCode", "");
    Json confirmed = confirm(s, "01", mallId, mallCode, "266.700000", "100.000000", "ZGYL_APP");
    ASSERT_EQ(confirmed["status"], "200") << confirmed.dump();
    ASSERT_EQ(cardPay(s, confirmed).value("result", ""), "success");

    clockAt = clockAt + 600;  // 08:10
    const Json child = placed["childOrderPOList"][0];
    std::string wineLine;
    for (const auto& line : child["orderItemPOList"])
        if (line.value("productSKUCode", "") == "100336001") wineLine = line.value("orderItemId", "");
    Json applied = applyQuickRefund(s, child.value("orderCode", ""), wineLine);
    ASSERT_EQ(applied["status"], "200") << applied.dump();
    const std::string caseCode = applied["data"].value("returnFlowCode", "");
    ASSERT_EQ(tool(s, "/sandbox/aftersale/move?step=approve&returnFlowCode=" + caseCode)["status"], "200");
    ASSERT_EQ(tool(s, "/sandbox/aftersale/move?step=refund&returnFlowCode=" + caseCode)["status"], "200");

    clockAt = clockAt + 600;  // 08:20
    Json water = tool(s, "/sandbox/mall/orders/place?member=100861&skus=100343001:1")["data"];
    ASSERT_EQ(water.value("orderTotalAmount", ""), "54.90") << water.dump();
    const std::string waterCode = water.value("orderCode", "");
    clockAt = clockAt + 121 * 60;  // 10:21: the unpaid order closes and gives its coupon back
    EXPECT_EQ(coupons(s), "1247");

    Json flowers = orderFlowers(s);
    const std::string flowerId = flowers.value("orderId", ""), flowerCode = flowers.value("orderCode", "");
    Json flowersConfirmed = confirm(s, "04", flowerId, flowerCode, "476.000000", "100.000000", "ZFB_APP");
    ASSERT_EQ(flowersConfirmed["status"], "200") << flowersConfirmed.dump();
    // The wallet app pays the rest, as its processor settles a trade.
    ASSERT_EQ(s.server->ledger().settle(flowersConfirmed["data"].value("tradeItemCode", "")), "");

    clockAt = clockAt + 60;  // 10:22
    Json packet = send(s, proxyPath(s.server->setting("mallPortalBase") + "/api/red_packet/red_packet_add"),
                       sign(s, "",
                            {{"total_amount", "20"},
                             {"packet_type", "1"},
                             {"packet_low", "0"},
                             {"packet_high", "0"},
                             {"packet_avg", "0"},
                             {"type", "1"},
                             {"greetings", "新年快乐"},
                             {"phone_num", "13600136000"}}));
    ASSERT_EQ(packet["status"], 200) << packet.dump();
    Json sentList = send(s, proxyPath(s.server->setting("mallPortalBase") + "/api/red_packet/send_red_packet_list"),
                         sign(s, "", {{"page", "1"}, {"num_per_page", "10"}}));
    const std::string packetId = sentList["data"]["items"][0]["id"].dump();

    EXPECT_EQ(wallet(s), "182.74");
    EXPECT_EQ(coupons(s), "1323");

    const Json wallet1 = walletPage(s, 1);
    ASSERT_GE(wallet1.size(), 4u) << wallet1.dump();
    EXPECT_EQ(walletRow(wallet1[0]), "消费 | 鲜花订单支付 " + flowerCode + " | 2026-01-01 10:21:00 | -100.00");
    EXPECT_EQ(walletRow(wallet1[1]), "退款 | 商城售后退款 " + mallCode + " | 2026-01-01 08:10:00 | 56.24");
    EXPECT_EQ(walletRow(wallet1[2]), "消费 | 商城订单支付 " + mallCode + " | 2026-01-01 08:00:00 | -100.00");
    // The history from before follows, older than the ledger's first movement.
    EXPECT_EQ(walletRow(wallet1[3]), "充值 | 银行卡充值 | 2026-01-01 06:00:00 | 50.00");
    EXPECT_EQ(wallet1[0].value("businessTypeName", ""), "鲜花");
    EXPECT_EQ(wallet1[0].value("tradeOrderNumber", ""), flowerCode);
    EXPECT_EQ(wallet1[1].value("businessTypeName", ""), "商城");
    EXPECT_EQ(wallet1[1].value("tradeOrderNumber", ""), mallCode);
    EXPECT_EQ(wallet1[1].value("operateTypeCode", ""), "04");
    // 3 of the ledger and 23 from before: pages of 10, 10 and 6, then an empty one.
    EXPECT_EQ(wallet1.size(), 10u);
    EXPECT_EQ(walletPage(s, 2).size(), 10u);
    EXPECT_EQ(walletPage(s, 3).size(), 6u);
    EXPECT_TRUE(walletPage(s, 4).empty());

    const Json coupons1 = couponPage(s, 1);
    ASSERT_EQ(coupons1.size(), 20u) << coupons1.dump();
    const std::vector<std::string> road = {
        "发出现金券红包 " + packetId + " | 2026-01-01 10:22:00 | -20",
        "鲜花订单赠送现金券 " + flowerCode + " | 2026-01-01 10:21:00 | 96",
        "商城订单关闭，退回现金券 " + waterCode + " | 2026-01-01 10:21:00 | 1",
        "商城订单抵扣 " + waterCode + " | 2026-01-01 08:20:00 | -1",
        "商城售后退款，退回现金券 " + mallCode + " | 2026-01-01 08:10:00 | 7",
        "商城订单抵扣 " + mallCode + " | 2026-01-01 08:00:00 | -10",
        "每日签到奖励 | 2026-01-01 06:00:00 | 20",
    };
    for (std::size_t i = 0; i < road.size(); ++i) EXPECT_EQ(couponRow(coupons1[i]), road[i]) << i;
    EXPECT_EQ(coupons1[0].value("tradeType", ""), "01");
    EXPECT_EQ(coupons1[1].value("tradeType", ""), "02");
    EXPECT_EQ(coupons1[3].value("tradeOrderNumber", ""), waterCode);
    // 6 of the ledger and 47 from before: pages of 20, 20 and 13.
    EXPECT_EQ(couponPage(s, 3).size(), 13u);
    EXPECT_TRUE(couponPage(s, 4).empty());

    // Expenses and income apart, each newest first, the ledger's above the history.
    const Json spent = couponPage(s, 1, "01");
    ASSERT_GE(spent.size(), 4u);
    EXPECT_EQ(couponRow(spent[0]), road[0]);
    EXPECT_EQ(couponRow(spent[1]), road[3]);
    EXPECT_EQ(couponRow(spent[2]), road[5]);
    EXPECT_EQ(spent[3].value("tradeAmount", ""), "-120");
    for (const auto& row : spent) EXPECT_EQ(row.value("tradeType", ""), "01");
    const Json earned = couponPage(s, 1, "02");
    ASSERT_GE(earned.size(), 4u);
    EXPECT_EQ(couponRow(earned[0]), road[1]);
    EXPECT_EQ(couponRow(earned[1]), road[2]);
    EXPECT_EQ(couponRow(earned[2]), road[4]);
    EXPECT_EQ(couponRow(earned[3]), road[6]);
    for (const auto& row : earned) EXPECT_EQ(row.value("tradeType", ""), "02");

    // 李娜 opens the packet: her coupon bill reads it above the holds her starter bills made when she
    // first signed in.
    s.token = s.server->createSession("100864");
    const std::string portal = s.server->setting("mallPortalBase") + "/api/red_packet/";
    Json waiting =
        asMember(s, "100864", proxyPath(portal + "red_packet_list"), "", {{"page", "1"}, {"num_per_page", "50"}});
    std::string receiveCode;
    for (const auto& item : waiting["data"]["items"])
        if (item["id"].dump() == packetId) receiveCode = item.value("receive_code", "");
    ASSERT_FALSE(receiveCode.empty()) << waiting.dump();
    clockAt = clockAt + 60;  // 10:23
    Json got = asMember(s, "100864", proxyPath(portal + "receive_red_packet"), "", {{"code", receiveCode}});
    ASSERT_EQ(got["status"], 200) << got.dump();
    Json hers = asMember(s, "100864", "/user/queryUserVirtualAccountTradeStream.action", "", {},
                         Json{{"pageNo", "1"}, {"pageSize", "20"}, {"accountType", "100"}}.dump())["data"]["items"];
    ASSERT_EQ(hers.size(), 4u) << hers.dump();
    EXPECT_EQ(couponRow(hers[0]), "领取好友的现金券红包 " + packetId + " | 2026-01-01 10:23:00 | 20");
    EXPECT_EQ(hers[1].value("tradeAmount", ""), "-5");
    EXPECT_EQ(
        asMember(s, "100864", "/user/queryUserVirtualAccountInfo.action", "", {}, "{}")["data"]["balanceList"][0].value(
            "balance", ""),
        "845");

    // Kept with the balances: a restart reads the same statements.
    close(s);
    Sandbox again = openSandbox();
    EXPECT_EQ(couponRow(couponPage(again, 1)[2]), road[2]);
    EXPECT_EQ(walletRow(walletPage(again, 1)[1]), "退款 | 商城售后退款 " + mallCode + " | 2026-01-01 08:10:00 | 56.24");
    EXPECT_EQ(coupons(again), "1323");
    close(again);
}

// Every member's statements, not only the fixture's: one without a history sees the ledger's rows
// alone, and a member with no movement none.
TEST_F(StatementsTest, AMemberWithoutAHistorySeesTheirOwnMovementsOnly) {
    Sandbox s = openSandbox();
    s.token = s.server->createSession("100862");
    auto page = [&](const char* path) {
        Json reply = asMember(s, "100862", path, "", {}, Json{{"pageNo", "1"}, {"pageSize", "20"}}.dump());
        EXPECT_EQ(reply["status"], "200") << reply.dump();
        return reply["data"]["items"];
    };
    EXPECT_TRUE(page("/user/queryUserCashAccountTradeStream.action").empty());
    EXPECT_TRUE(page("/user/queryUserVirtualAccountTradeStream.action").empty());
    ASSERT_TRUE(s.server->ledger().moveWallet("100862", 1234));
    const Json rows = page("/user/queryUserCashAccountTradeStream.action");
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    EXPECT_EQ(walletRow(rows[0]), "充值 | 余额调整 | 2026-01-01 08:00:00 | 12.34");
    close(s);
}

// 李娜 (13600136000, 860 coupons) signs in for the first time: her starter bills already hold their
// coupons (10 + 20 + 5), so the first balance she reads is 825, and her coupon statement shows each
// hold, newest first.
TEST_F(StatementsTest, TheFirstSignInReadsABalanceThatHoldsTheStarterBills) {
    Sandbox s = openSandbox();
    s.token = s.server->createSession("100864");
    Json balance = asMember(s, "100864", "/user/queryUserVirtualAccountInfo.action", "", {}, "{}");
    EXPECT_EQ(balance["data"]["balanceList"][0].value("balance", ""), "825") << balance.dump();
    Json rows = asMember(s, "100864", "/user/queryUserVirtualAccountTradeStream.action", "", {},
                         Json{{"pageNo", "1"}, {"pageSize", "20"}, {"accountType", "100"}}.dump())["data"]["items"];
    ASSERT_EQ(rows.size(), 3u) << rows.dump();
    const char* amounts[] = {"-5", "-20", "-10"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].value("tradeAmount", ""), amounts[i]);
        const std::string text = rows[i].value("tradeDescription", "");
        const std::string order = rows[i].value("tradeOrderNumber", "");
        EXPECT_EQ(text, "商家订单抵扣 " + order);
        EXPECT_EQ(order.rfind("C2B2026", 0), 0u) << order;
    }
    close(s);

    // A start over the same folder makes nothing twice.
    Sandbox again = openSandbox();
    again.token = again.server->createSession("100864");
    balance = asMember(again, "100864", "/user/queryUserVirtualAccountInfo.action", "", {}, "{}");
    EXPECT_EQ(balance["data"]["balanceList"][0].value("balance", ""), "825");
    close(again);
}

// 李娜 orders before she ever opens her mall orders or cases: her three starter orders and their
// cases are there all the same, below her own order (before, a member's first order kept them away).
TEST_F(StatementsTest, TheStarterMallOrdersAndCasesAppearAfterOrderingFirst) {
    Sandbox s = openSandbox();
    Json placed = tool(s, "/sandbox/mall/orders/place?member=13600136000&skus=100343001:1")["data"];
    ASSERT_FALSE(placed.value("orderCode", "").empty()) << placed.dump();
    s.token = s.server->createSession("100864");
    auto post = [&](const std::string& path, const Fields& extra) { return asMember(s, "100864", path, "01", extra); };
    Json orders = post("/order/orderList.action", {{"pageNo", "1"}, {"pageSize", "10"}, {"type", "0"}});
    ASSERT_EQ(orders["status"], "200") << orders.dump();
    // Her own, the three starter orders and the three orders their exchanges made.
    ASSERT_EQ(orders["data"].size(), 7u);
    EXPECT_EQ(orders["data"][0].value("orderCode", ""), placed.value("orderCode", ""));
    Json cases =
        post("/afterSeller/getReturnFlowList.action", {{"pageNo", "1"}, {"pageSize", "10"}, {"operationType", "2"}});
    ASSERT_EQ(cases["status"], "200") << cases.dump();
    EXPECT_FALSE(cases["data"].empty()) << cases.dump();
    close(s);
}

}  // namespace sandboxtest
