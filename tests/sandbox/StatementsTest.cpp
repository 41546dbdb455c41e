// The member's two statements (余额明细 and 现金券账单) come from the ledger's movements: every
// payment, hold, refund, gift and red packet of every member, newest first, each naming its business
// and order, with the fixture member's history below them. And the orders a member starts with are
// made when the sandbox first loads the member, so the first balance read already holds them.
#include "TravelSandbox.h"
#include "sandbox/lib/routes/Account.h"
#include "sandbox/lib/routes/AccountState.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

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
        Json data{{"userId", appMember}, {"pageNo", std::to_string(page)}, {"pageSize", "10"}};
        Json reply = send(s, "/user/queryUserCashAccountTradeStream.action", sign(s, "", {}, data.dump()));
        EXPECT_EQ(reply["status"], "200") << reply.dump();
        return reply["data"]["items"];
    }
    Json couponPage(Sandbox& s, int page, const std::string& tradeType = "") {
        Json data{{"pageNo", std::to_string(page)}, {"pageSize", "20"}, {"accountType", "100"}, {"userId", appMember}};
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
    // The wallet's rows and the coupons' rows of every page, each summed as the member would add
    // them up: "326.50 / 1250".
    std::string sums(Sandbox& s, const std::string& member) {
        std::int64_t cents = 0, coupons = 0;
        for (int page = 1;; ++page) {
            Json rows = asMember(s, member, "/user/queryUserCashAccountTradeStream.action", "", {},
                                 Json{{"pageNo", std::to_string(page)}, {"pageSize", "7"}}.dump())["data"]["items"];
            if (rows.empty()) break;
            for (const auto& row : rows) {
                std::string amount = row.value("tradeAmount", "");
                const bool minus = !amount.empty() && amount[0] == '-';
                if (!amount.empty() && (amount[0] == '-' || amount[0] == '+')) amount.erase(0, 1);
                // "12", "12.5" and "12.50" alike: the fraction padded to cents.
                const auto dot = amount.find('.');
                const std::string fraction =
                    dot == std::string::npos ? "00" : (amount.substr(dot + 1) + "00").substr(0, 2);
                const std::int64_t value = std::stoll(amount.substr(0, dot)) * 100 + std::stoll(fraction);
                cents += minus ? -value : value;
            }
        }
        for (int page = 1;; ++page) {
            Json rows = asMember(s, member, "/user/queryUserVirtualAccountTradeStream.action", "", {},
                                 Json{{"pageNo", std::to_string(page)}, {"pageSize", "7"}, {"accountType", "100"}}
                                     .dump())["data"]["items"];
            if (rows.empty()) break;
            for (const auto& row : rows) coupons += std::stoll(row.value("tradeAmount", "0"));
        }
        char text[64];
        std::snprintf(text, sizeof text, "%s%lld.%02lld / %lld", cents < 0 ? "-" : "",
                      static_cast<long long>(std::llabs(cents) / 100), static_cast<long long>(std::llabs(cents) % 100),
                      static_cast<long long>(coupons));
        return text;
    }
    // The balances as the cashier reads them, then the statements' sums: "326.50 / 1250 = 326.50 / 1250".
    std::string both(Sandbox& s, const std::string& member) {
        appMember = member;
        return wallet(s) + " / " + coupons(s) + " = " + sums(s, member);
    }
};

// One road on 2026-01-01, walked by 张伟 (100861: ¥326.50, 1250 coupons, a history from before) and
// by 李娜 (100862: 80 coupons, no history; the back office first sets her wallet to ¥326.50): a mall
// order of a sparkling wine and three bottles of water (266.70 and 10 coupons) paid 100.00 from the
// wallet and the rest by card; the wine refunded (56.24 back to the wallet, its 7 coupons back); a
// case of water (1 coupon) left unpaid until it closes; two bunches of flowers paid 100.00 from the
// wallet and the rest through the wallet app, which give 96 coupons; and a red packet of 20 coupons
// to 李娜 (13600136000), who opens it. Both statements read it back to the cent, newest first, income
// signed in both, each row naming its business; below the road the walker's own older rows; the
// balances agree.
TEST_F(StatementsTest, BothStatementsReadBackEveryMovementOfTheRoad) {
    struct Walker {
        const char* member;
        const char* name;               // as the packet's receiver reads it
        std::int64_t walletSetTo;       // by the back office first; 0: as the fixtures have it
        const char* couponsAtTheClose;  // once the unpaid order gave its coupon back
        const char* couponsAfter;
        const char* walletTail;                             // the wallet's row below the road
        const char* couponTail;                             // the coupons' row below the road; "" none
        std::vector<std::size_t> walletPages, couponPages;  // up to the first empty page
        const char* spentTail;                              // the expenses' first row below the road; "" none
    };
    const Walker walkers[] = {
        {"100861",
         "张伟",
         0,
         "1247",
         "1323",
         "充值 | 银行卡充值 | 2026-01-01 06:00:00 | +200.00",
         "每日签到奖励 | 2026-01-01 06:00:00 | 20",
         {10, 10, 6, 0},
         {20, 20, 13, 0},
         "商城购物抵扣：北欧实木餐椅两把 | 2025-12-28 22:48:00 | -120"},
        {"100862",
         "李娜",
         32650,
         "77",
         "153",
         "充值 | 余额调整 | 2026-01-01 08:00:00 | +267.70",
         "期初余额 | 2025-12-01 10:00:00 | 80",
         {5, 0},
         {7, 0},
         ""},
    };
    for (const Walker& w : walkers) {
        SCOPED_TRACE(w.member);
        testsupport::TempDir folder;
        clockAt = kNewYearMorning;
        appMember = w.member;
        Sandbox s = openSandboxOver(folder.path());
        if (w.walletSetTo) s.server->ledger().setWallet(w.member, w.walletSetTo);
        Json placed = tool(
            s, std::string("/sandbox/mall/orders/place?member=") + w.member + "&skus=100336001:1,100343001:3")["data"];
        ASSERT_EQ(placed.value("orderTotalAmount", ""), "266.70") << placed.dump();
        const std::string mallId = placed.value("orderId", ""), mallCode = placed.value("orderCode", "");
        Json confirmed = confirm(s, "01", mallId, mallCode, "266.700000", "100.000000", "ZGYL_APP");
        ASSERT_EQ(confirmed["status"], "200") << confirmed.dump();
        ASSERT_EQ(cardPay(s, confirmed).value("result", ""), "success");

        clockAt = clockAt + 600;  // 08:10
        const Json child = placed["childOrderPOList"][0];
        const std::string wineLine = lineOf(child, "100336001");
        Json applied = applyQuickRefund(s, child.value("orderCode", ""), wineLine);
        ASSERT_EQ(applied["status"], "200") << applied.dump();
        const std::string caseCode = applied["data"].value("returnFlowCode", "");
        ASSERT_EQ(tool(s, "/sandbox/aftersale/move?step=approve&returnFlowCode=" + caseCode)["status"], "200");
        ASSERT_EQ(tool(s, "/sandbox/aftersale/move?step=refund&returnFlowCode=" + caseCode)["status"], "200");

        clockAt = clockAt + 600;  // 08:20
        Json water =
            tool(s, std::string("/sandbox/mall/orders/place?member=") + w.member + "&skus=100343001:1")["data"];
        ASSERT_EQ(water.value("orderTotalAmount", ""), "54.90") << water.dump();
        const std::string waterCode = water.value("orderCode", "");
        clockAt = clockAt + 121 * 60;  // 10:21: the unpaid order closes and gives its coupon back
        EXPECT_EQ(coupons(s), w.couponsAtTheClose);

        Json flowers = orderFlowers(s);
        const std::string flowerId = flowers.value("orderId", ""), flowerCode = flowers.value("orderCode", "");
        Json flowersConfirmed = confirm(s, "04", flowerId, flowerCode, "476.000000", "100.000000", "ZFB_APP");
        ASSERT_EQ(flowersConfirmed["status"], "200") << flowersConfirmed.dump();
        // The wallet app pays the rest, as its processor settles a trade.
        ASSERT_EQ(s.server->ledger().settle(flowersConfirmed["data"].value("tradeItemCode", "")), "");

        clockAt = clockAt + 60;  // 10:22
        Json packet = send(s, proxyPath(s.server->setting("mallPortalBase") + "/api/red_packet/red_packet_add"),
                           sign(s, "", packetToLiNaForm()));
        ASSERT_EQ(packet["status"], 200) << packet.dump();
        Json sentList = send(s, proxyPath(s.server->setting("mallPortalBase") + "/api/red_packet/send_red_packet_list"),
                             sign(s, "", {{"page", "1"}, {"num_per_page", "10"}}));
        const std::string packetCode = sentList["data"]["items"][0].value("code", "");

        EXPECT_EQ(wallet(s), "182.74");
        EXPECT_EQ(coupons(s), w.couponsAfter);

        const Json wallet1 = walletPage(s, 1);
        ASSERT_GE(wallet1.size(), 4u) << wallet1.dump();
        EXPECT_EQ(walletRow(wallet1[0]), "消费 | 鲜花订单支付 " + flowerCode + " | 2026-01-01 10:21:00 | -100.00");
        EXPECT_EQ(walletRow(wallet1[1]), "退款 | 商城售后退款 " + mallCode + " | 2026-01-01 08:10:00 | +56.24");
        EXPECT_EQ(walletRow(wallet1[2]), "消费 | 商城订单支付 " + mallCode + " | 2026-01-01 08:00:00 | -100.00");
        EXPECT_EQ(walletRow(wallet1[3]), w.walletTail);
        EXPECT_EQ(wallet1[0].value("businessTypeName", ""), "鲜花");
        EXPECT_EQ(wallet1[0].value("tradeOrderNumber", ""), flowerCode);
        EXPECT_EQ(wallet1[1].value("businessTypeName", ""), "商城");
        EXPECT_EQ(wallet1[1].value("tradeOrderNumber", ""), mallCode);
        EXPECT_EQ(wallet1[1].value("operateTypeCode", ""), "04");
        for (std::size_t page = 0; page < w.walletPages.size(); ++page)
            EXPECT_EQ(walletPage(s, static_cast<int>(page) + 1).size(), w.walletPages[page]) << page;

        // Text | time | amount, then the business code and the order.
        const std::vector<std::string> road = {
            "发给李娜的现金券红包 | 2026-01-01 10:22:00 | -20 | 01 " + packetCode,
            "鲜花订单赠送现金券 " + flowerCode + " | 2026-01-01 10:21:00 | 96 | 04 " + flowerCode,
            "商城订单关闭，退回现金券 " + waterCode + " | 2026-01-01 10:21:00 | 1 | 01 " + waterCode,
            "商城订单抵扣 " + waterCode + " | 2026-01-01 08:20:00 | -1 | 01 " + waterCode,
            "商城售后退款，退回现金券 " + mallCode + " | 2026-01-01 08:10:00 | 7 | 01 " + mallCode,
            "商城订单抵扣 " + mallCode + " | 2026-01-01 08:00:00 | -10 | 01 " + mallCode,
        };
        auto named = [](const Json& row) {
            return couponRow(row) + " | " + row.value("businessType", "") + " " + row.value("tradeOrderNumber", "");
        };
        const Json coupons1 = couponPage(s, 1);
        ASSERT_GE(coupons1.size(), road.size()) << coupons1.dump();
        for (std::size_t i = 0; i < road.size(); ++i) EXPECT_EQ(named(coupons1[i]), road[i]) << i;
        EXPECT_EQ(coupons1.size() > road.size() ? couponRow(coupons1[road.size()]) : std::string(), w.couponTail);
        EXPECT_EQ(coupons1[0].value("tradeType", ""), "01");
        EXPECT_EQ(coupons1[1].value("tradeType", ""), "02");
        for (std::size_t page = 0; page < w.couponPages.size(); ++page)
            EXPECT_EQ(couponPage(s, static_cast<int>(page) + 1).size(), w.couponPages[page]) << page;

        // Expenses and income apart, each newest first, the ledger's above the walker's older rows.
        const Json spent = couponPage(s, 1, "01");
        ASSERT_GE(spent.size(), 3u);
        EXPECT_EQ(named(spent[0]), road[0]);
        EXPECT_EQ(named(spent[1]), road[3]);
        EXPECT_EQ(named(spent[2]), road[5]);
        EXPECT_EQ(spent.size() > 3 ? couponRow(spent[3]) : std::string(), w.spentTail);
        for (const auto& row : spent) EXPECT_EQ(row.value("tradeType", ""), "01");
        const Json earned = couponPage(s, 1, "02");
        ASSERT_GE(earned.size(), 3u);
        EXPECT_EQ(named(earned[0]), road[1]);
        EXPECT_EQ(named(earned[1]), road[2]);
        EXPECT_EQ(named(earned[2]), road[4]);
        EXPECT_EQ(earned.size() > 3 ? couponRow(earned[3]) : std::string(), w.couponTail);
        for (const auto& row : earned) EXPECT_EQ(row.value("tradeType", ""), "02");

        // 李娜 (13600136000) opens the packet: her coupon bill reads it, naming its sender, above the
        // holds her starter bills made when she first signed in.
        s.token = s.server->createSession("100864");
        const std::string portal = s.server->setting("mallPortalBase") + "/api/red_packet/";
        Json waiting =
            asMember(s, "100864", proxyPath(portal + "red_packet_list"), "", {{"page", "1"}, {"num_per_page", "50"}});
        std::string receiveCode;
        for (const auto& item : waiting["data"]["items"])
            if (item.value("code", "") == packetCode) receiveCode = item.value("receive_code", "");
        ASSERT_FALSE(receiveCode.empty()) << waiting.dump();
        clockAt = clockAt + 60;  // 10:23
        Json got = asMember(s, "100864", proxyPath(portal + "receive_red_packet"), "", {{"code", receiveCode}});
        ASSERT_EQ(got["status"], 200) << got.dump();
        Json hers = asMember(s, "100864", "/user/queryUserVirtualAccountTradeStream.action", "", {},
                             Json{{"pageNo", "1"}, {"pageSize", "20"}, {"accountType", "100"}}.dump())["data"]["items"];
        // Her starter bills' three holds and, below them, her opening balance.
        ASSERT_EQ(hers.size(), 5u) << hers.dump();
        EXPECT_EQ(named(hers[0]),
                  std::string("领取") + w.name + "的现金券红包 | 2026-01-01 10:23:00 | 20 | 01 " + packetCode);
        EXPECT_EQ(hers[1].value("tradeAmount", ""), "-5");
        EXPECT_EQ(couponRow(hers[4]), "期初余额 | 2025-12-01 10:00:00 | 860");
        EXPECT_EQ(
            asMember(s, "100864", "/user/queryUserVirtualAccountInfo.action", "", {}, "{}")["data"]["balanceList"][0]
                .value("balance", ""),
            "845");

        // Kept with the balances: a restart reads the same statements.
        close(s);
        Sandbox again = openSandboxOver(folder.path());
        EXPECT_EQ(named(couponPage(again, 1)[2]), road[2]);
        EXPECT_EQ(walletRow(walletPage(again, 1)[1]),
                  "退款 | 商城售后退款 " + mallCode + " | 2026-01-01 08:10:00 | +56.24");
        EXPECT_EQ(coupons(again), w.couponsAfter);
        close(again);
    }
}

// Every member's statements, not only the fixture's: one without a history sees the opening balance
// of each account (at the same fixed time on every start), then the ledger's rows above it.
TEST_F(StatementsTest, AMemberWithoutAHistorySeesTheirOpeningThenTheirOwnMovements) {
    Sandbox s = openSandbox();
    s.token = s.server->createSession("100862");
    auto page = [&](const char* path) {
        Json reply = asMember(s, "100862", path, "", {}, Json{{"pageNo", "1"}, {"pageSize", "20"}}.dump());
        EXPECT_EQ(reply["status"], "200") << reply.dump();
        return reply["data"]["items"];
    };
    Json rows = page("/user/queryUserCashAccountTradeStream.action");
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    EXPECT_EQ(walletRow(rows[0]), "充值 | 期初余额 | 2025-12-01 10:00:00 | +58.80");
    rows = page("/user/queryUserVirtualAccountTradeStream.action");
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    EXPECT_EQ(couponRow(rows[0]), "期初余额 | 2025-12-01 10:00:00 | 80");
    clockAt = clockAt + 3 * 60;  // 08:03
    ASSERT_TRUE(s.server->ledger().moveWallet("100862", 1234));
    rows = page("/user/queryUserCashAccountTradeStream.action");
    ASSERT_EQ(rows.size(), 2u) << rows.dump();
    EXPECT_EQ(walletRow(rows[0]), "充值 | 余额调整 | 2026-01-01 08:03:00 | +12.34");
    EXPECT_EQ(walletRow(rows[1]), "充值 | 期初余额 | 2025-12-01 10:00:00 | +58.80");
    close(s);
}

// The fixture member's rows from before keep their times: read before any movement of hers, a
// while apart and after a restart, they read the same.
TEST_F(StatementsTest, TheHistoryFromBeforeKeepsItsTimes) {
    Sandbox s = openSandbox();
    const std::string first = walletRow(walletPage(s, 1)[0]) + " / " + couponRow(couponPage(s, 3).back());
    EXPECT_EQ(first, "充值 | 银行卡充值 | 2026-01-01 06:00:00 | +200.00 / 新会员注册奖励 | 2025-08-02 10:48:00 | 1000");
    clockAt = clockAt + 3 * 60 + 7;
    EXPECT_EQ(walletRow(walletPage(s, 1)[0]) + " / " + couponRow(couponPage(s, 3).back()), first);
    close(s);
    clockAt = clockAt + 86400;
    Sandbox again = openSandbox();
    EXPECT_EQ(walletRow(walletPage(again, 1)[0]) + " / " + couponRow(couponPage(again, 3).back()), first);
    close(again);
}

// 李娜 (13600136000, 860 coupons) signs in for the first time: her starter bills already hold their
// coupons (10 + 20 + 5), so the first balance she reads is 825, and her coupon statement shows each
// hold, newest first, by the number her merchant orders (发现订单) show for the bill, above her
// opening balance.
TEST_F(StatementsTest, TheFirstSignInReadsABalanceThatHoldsTheStarterBills) {
    Sandbox s = openSandbox();
    s.token = s.server->createSession("100864", kImei);
    Json balance = asMember(s, "100864", "/user/queryUserVirtualAccountInfo.action", "", {}, "{}");
    EXPECT_EQ(balance["data"]["balanceList"][0].value("balance", ""), "825") << balance.dump();
    Json rows = asMember(s, "100864", "/user/queryUserVirtualAccountTradeStream.action", "", {},
                         Json{{"pageNo", "1"}, {"pageSize", "20"}, {"accountType", "100"}}.dump())["data"]["items"];
    ASSERT_EQ(rows.size(), 4u) << rows.dump();
    EXPECT_EQ(couponRow(rows[3]), "期初余额 | 2025-12-01 10:00:00 | 860");
    Json listed =
        orderCentre(s, "vtrorder/OrderList",
                    {{"UserId", "100864"}, {"Status", "0"}, {"PageIndex", "1"}, {"PageSize", "10"}}, "100864");
    std::vector<std::string> bills;
    for (const auto& bill : listed["Data"]["Details"])
        bills.push_back(bill.value("OrderNo", "") + " " + bill.value("Coupon", ""));
    // Number and coupons of each unpaid bill as the list shows it (the one of no coupons holds none).
    EXPECT_EQ(bills, (std::vector<std::string>{"O2O202600000001 10", "O2O202600000003 0", "O2O202600000005 20",
                                               "O2O202600000007 5"}))
        << listed.dump();
    const char* shown[] = {"商家订单抵扣 O2O202600000007 | -5 | 08 O2O202600000007",
                           "商家订单抵扣 O2O202600000005 | -20 | 08 O2O202600000005",
                           "商家订单抵扣 O2O202600000001 | -10 | 08 O2O202600000001"};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(rows[i].value("tradeDescription", "") + " | " + rows[i].value("tradeAmount", "") + " | " +
                      rows[i].value("businessType", "") + " " + rows[i].value("tradeOrderNumber", ""),
                  shown[i]);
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

// A folder an earlier version kept holds balances with their openings but no movement of them: its
// first start gives each account the opening its movements leave unexplained, below them, once.
TEST_F(StatementsTest, AFolderKeptBeforeOpeningsWereJournalledGetsThemOnce) {
    Sandbox first = openSandbox();
    ASSERT_TRUE(first.server->ledger().moveWallet("100861", -2650));
    first.token = first.server->createSession("100862");
    ASSERT_TRUE(first.server->ledger().moveCoupons("100862", -30));
    close(first);
    // As the earlier version left it: no opening movement (all were before the day of the test), no
    // count of them, no mark.
    onLedgerFile(
        "DELETE FROM ledger_movements WHERE at_ms < 1767225600000; DELETE FROM ledger_movement_counts; "
        "DELETE FROM ledger_counters WHERE name = 'openings';");

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        Sandbox s = openSandbox();
        const Json wallet1 = walletPage(s, 1);
        ASSERT_GE(wallet1.size(), 2u) << wallet1.dump();
        EXPECT_EQ(walletRow(wallet1[0]), "提现 | 余额调整 | 2026-01-01 08:00:00 | -26.50");
        EXPECT_EQ(walletRow(wallet1[1]), "充值 | 银行卡充值 | 2026-01-01 06:00:00 | +200.00");
        EXPECT_EQ(walletPage(s, 3).size(), 4u);
        EXPECT_EQ(couponPage(s, 3).size(), 7u);
        EXPECT_EQ(both(s, "100861"), "300.00 / 1250 = 300.00 / 1250");
        s.token = s.server->createSession("100862");
        appMember = "100862";
        const Json hers = couponPage(s, 1);
        ASSERT_EQ(hers.size(), 2u) << hers.dump();
        EXPECT_EQ(couponRow(hers[0]), "现金券调整 | 2026-01-01 08:00:00 | -30");
        EXPECT_EQ(couponRow(hers[1]), "期初余额 | 2025-12-01 10:00:00 | 80");
        EXPECT_EQ(both(s, "100862"), "58.80 / 50 = 58.80 / 50");
        appMember = kMember;
        close(s);
    }
}

// Every statement explains its balance: the rows of all its pages add up to it. For every fixture
// member as they start; for a member who signs up (100 coupons, the gift the sign-up page names)
// and upgrades, paid by card (1000 more); and for 张伟 after a payment from the wallet, the coupons
// and a card, and the refund of part of it.
TEST_F(StatementsTest, EveryStatementAddsUpToItsBalance) {
    Sandbox s = openSandbox();
    const std::pair<const char*, const char*> fixtures[] = {
        {"100861", "326.50 / 1250 = 326.50 / 1250"}, {"100862", "58.80 / 80 = 58.80 / 80"},
        {"100863", "0.00 / 0 = 0.00 / 0"},           {"200501", "12800.00 / 36800 = 12800.00 / 36800"},
        {"100864", "1288.00 / 825 = 1288.00 / 825"},  // her starter bills hold 35
    };
    for (const auto& [member, read] : fixtures) {
        s.token = s.server->createSession(member);
        EXPECT_EQ(both(s, member), read) << member;
    }

    // A new member signs in with a code: the club makes her a member with her gift.
    const std::string phone = "13700000031";
    appMember = "";
    ASSERT_EQ(send(s, "/user/experienceUserLoginSendSMS.action", sign(s, "", {}, Json{{"mobilephone", phone}}.dump()))
                  .value("status", ""),
              "200");
    Json signedIn = send(s, "/user/experienceUserLogin.action",
                         sign(s, "", {},
                              Json{{"mobilephone", phone},
                                   {"checkCode", *sandbox::lastSmsCode(*s.server, phone)},
                                   {"invitationCode", "VT2026"}}
                                  .dump()));
    ASSERT_EQ(signedIn.value("status", ""), "200") << signedIn.dump();
    const std::string newcomer = signedIn["data"]["loginResult"].value("userId", "");
    s.token = signedIn["data"]["loginResult"].value("token", "");
    EXPECT_EQ(both(s, newcomer), "0.00 / 100 = 0.00 / 100");
    Json rows = asMember(s, newcomer, "/user/queryUserVirtualAccountTradeStream.action", "", {},
                         Json{{"pageNo", "1"}, {"pageSize", "20"}, {"accountType", "100"}}.dump())["data"]["items"];
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    EXPECT_EQ(couponRow(rows[0]), "新会员注册赠送现金券 | 2026-01-01 08:00:00 | 100");

    clockAt = clockAt + 5 * 60;  // 08:05: she upgrades and pays the 100.00 by card
    Json upgrade = send(s, "/order/memberUpgrade.action", sign(s, "", {{"orderType", "4"}, {"isBuyPolicy", "0"}}));
    ASSERT_EQ(upgrade.value("status", ""), "200") << upgrade.dump();
    const std::string upgradeCode = upgrade["data"].value("orderCode", "");
    Json confirmed =
        confirm(s, "01", upgrade["data"].value("orderId", ""), upgradeCode, "100.000000", "0.000000", "ZGYL_APP");
    ASSERT_EQ(confirmed.value("status", ""), "200") << confirmed.dump();
    ASSERT_EQ(cardPay(s, confirmed).value("result", ""), "success");
    EXPECT_EQ(both(s, newcomer), "0.00 / 1100 = 0.00 / 1100");
    rows = asMember(s, newcomer, "/user/queryUserVirtualAccountTradeStream.action", "", {},
                    Json{{"pageNo", "1"}, {"pageSize", "20"}, {"accountType", "100"}}.dump())["data"]["items"];
    ASSERT_EQ(rows.size(), 2u) << rows.dump();
    // Named by the card she now has, as her record shows it.
    EXPECT_EQ(couponRow(rows[0]), "升级正式会员赠送现金券 880030000001 | 2026-01-01 08:05:00 | 1000");
    EXPECT_EQ(rows[0].value("tradeOrderNumber", ""), "880030000001");
    EXPECT_EQ(s.server->member(newcomer)->value("memberCardNumber", ""), "880030000001");

    // 张伟 pays 266.70 and 10 coupons: 100.00 from the wallet, the rest by card; the wine is refunded
    // (56.24 back to the wallet, its 7 coupons back).
    appMember = "100861";
    s.token = s.server->createSession("100861");
    Json placed = tool(s, "/sandbox/mall/orders/place?member=100861&skus=100336001:1,100343001:3")["data"];
    const std::string mallCode = placed.value("orderCode", "");
    confirmed = confirm(s, "01", placed.value("orderId", ""), mallCode, "266.700000", "100.000000", "ZGYL_APP");
    ASSERT_EQ(confirmed.value("status", ""), "200") << confirmed.dump();
    ASSERT_EQ(cardPay(s, confirmed).value("result", ""), "success");
    EXPECT_EQ(both(s, "100861"), "226.50 / 1240 = 226.50 / 1240");
    const Json child = placed["childOrderPOList"][0];
    Json applied = applyQuickRefund(s, child.value("orderCode", ""), lineOf(child, "100336001"));
    ASSERT_EQ(applied.value("status", ""), "200") << applied.dump();
    const std::string caseCode = applied["data"].value("returnFlowCode", "");
    ASSERT_EQ(tool(s, "/sandbox/aftersale/move?step=approve&returnFlowCode=" + caseCode).value("status", ""), "200");
    ASSERT_EQ(tool(s, "/sandbox/aftersale/move?step=refund&returnFlowCode=" + caseCode).value("status", ""), "200");
    EXPECT_EQ(both(s, "100861"), "282.74 / 1247 = 282.74 / 1247");
    close(s);
}

// Each row names its order by the code that business's list holds: a table's cashier order by the
// table's order under the name the card's payment has too, tickets by their ticket order, a card bought
// online by the card it made, whose number and password reach the buyer's phone and activate it.
TEST_F(StatementsTest, EachRowNamesTheCodeItsListShows) {
    Sandbox s = openOnDevice();
    std::mutex mu;
    std::vector<std::string> messages;
    s.server->setTextMessageListener([&](const std::string& to, const std::string& text) {
        std::lock_guard lock(mu);
        messages.push_back(to + " " + text);
    });
    auto newestRow = [&] { return walletPage(s, 1)[0].value("tradeDescription", ""); };

    // The table: 45.00 from the wallet, its 15 coupons held by its cashier order.
    const std::string table = playAnHour(s);
    Json made = tableOrder(s, table);
    ASSERT_EQ(made.value("code", -1), 0) << made.dump();
    Json paid = confirm(s, "08", made["data"].value("c2b_order_id", ""), made["data"].value("c2b_trade_no", ""),
                        "45.000000", "45.000000", "vtr_wallet");
    ASSERT_EQ(paid.value("status", ""), "200") << paid.dump();
    Json listed =
        billiards(s, "GetOrderList", Json{{"uId", kMember}, {"status", 1}, {"pageIndex", 1}, {"pageSize", 20}});
    ASSERT_FALSE(listed["data"].empty()) << listed.dump();
    EXPECT_EQ(listed["data"][0].value("OrderId", ""), table);
    EXPECT_EQ(newestRow(), "台球订单支付 " + table);
    EXPECT_EQ(couponPage(s, 1)[0].value("tradeDescription", ""), "台球订单抵扣 " + table);

    // Tickets for one, paid from the wallet: named as the ticket list names them, and paid "钱包支付".
    Json bought = buyTickets(s, 1);
    ASSERT_EQ(bought.value("code", -1), 0) << bought.dump();
    paid = confirm(s, "08", bought["data"].value("c2b_order_id", ""), bought["data"].value("c2b_trade_no", ""),
                   "180.000000", "180.000000", "vtr_wallet");
    ASSERT_EQ(paid.value("status", ""), "200") << paid.dump();
    Json tickets = travelOrders(s);
    ASSERT_EQ(tickets["data"].size(), 1u) << tickets.dump();
    EXPECT_EQ(tickets["data"][0].value("payWay", ""), "钱包支付");
    EXPECT_EQ(newestRow(), "商家订单支付 " + tickets["data"][0].value("tId", ""));

    // A card for 13912345678, paid from the wallet of the member signed in.
    s.server->withState([](Json& root) {
        sandbox::acct::accountState(root)["verifiedBuyers"]["13912345678"] = true;
        return 0;
    });
    Json card = send(s, "/order/buy_card_online.action",
                     sign(s, "",
                          {{"phone", "13912345678"},
                           {"invitationCode", "VT2026"},
                           {"name", "李雷"},
                           {"sex", "M"},
                           {"hasPolicy", "0"}}))["data"];
    paid = confirm(s, "01", card.value("orderId", ""), card.value("orderCode", ""), "100.000000", "100.000000",
                   "vtr_wallet");
    ASSERT_EQ(paid.value("status", ""), "200") << paid.dump();
    EXPECT_EQ(newestRow(), "会员卡订单支付 880030000001");
    std::string told;
    {
        std::lock_guard lock(mu);
        ASSERT_EQ(messages.size(), 1u);
        told = messages[0];
    }
    const std::string opening = "13912345678 恭喜您购卡成功！您的锦葵坊会员卡号为880030000001，初始密码为";
    ASSERT_EQ(told.rfind(opening, 0), 0u) << told;
    const std::string password = told.substr(opening.size(), 6);
    EXPECT_EQ(told.substr(opening.size() + 6), "，请登录锦葵坊激活会员卡。");
    Json activation = send(s, "/user/activateUserStepOne.action",
                           sign(s, "", {{"memberCardNumber", "880030000001"}, {"memberCardPassword", password}}));
    EXPECT_EQ(activation.value("status", ""), "200") << activation.dump();
    EXPECT_EQ(activation["data"].value("memberCardNumber", ""), "880030000001");
    close(s);
}

// A paid member an earlier version made without a card (an upgrade before cards came with it) has one
// from the first time a start loads her, kept from then on.
TEST_F(StatementsTest, APaidMemberKeptWithoutACardGetsOneWhenLoaded) {
    std::string member;
    {
        Sandbox s = openSandbox();
        Json record = sandbox::acct::newMemberRecord("13700000041");
        record["userLevel"] = "1";
        member = sandbox::acct::addMember(*s.server, record, "");
        close(s);
    }
    Sandbox s = openSandbox();
    s.token = s.server->createSession(member);
    EXPECT_EQ(s.server->member(member)->value("memberCardNumber", ""), "880030000001");
    close(s);
    Sandbox again = openSandbox();
    again.token = again.server->createSession(member);
    EXPECT_EQ(again.server->member(member)->value("memberCardNumber", ""), "880030000001");
    close(again);
}

}  // namespace sandboxtest
