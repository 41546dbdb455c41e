// A mall after-sale case that ends refunded gives the payer back the returned line's share of what
// was paid, part by part (wallet, coupons, bank card), once. An order every piece of which went back
// refunded is closed.
#include "TravelSandbox.h"

namespace sandboxtest {

class CaseRefundsTest : public TravelSandboxTest {
protected:
    // 张伟 buys the sparkling wine alone (150.00 + 15.00 freight, 7 coupons) and pays it from the
    // wallet: 326.50 becomes 161.50, 1250 coupons 1243.
    void buyTheWine(Sandbox& s) {
        Json placed = tool(s, "/sandbox/mall/orders/place?member=100861&skus=100336001:1")["data"];
        ASSERT_EQ(placed.value("orderTotalAmount", ""), "165.00") << placed.dump();
        id = placed.value("orderId", "");
        code = placed.value("orderCode", "");
        childCode = placed["childOrderPOList"][0].value("orderCode", "");
        wineLine = lineOf(placed["childOrderPOList"][0], "100336001");
        Json paid = confirm(s, "01", id, code, "165.000000", "165.000000", "vtr_wallet");
        ASSERT_EQ(paid["status"], "200") << paid.dump();
        ASSERT_EQ(wallet(s), "161.50");
        ASSERT_EQ(coupons(s), "1243");
    }
    // The order as the list of a tab shows it ("<not listed>" when the tab leaves it out), and as the
    // detail shows it: status, status text and whether a comment is offered.
    std::string listed(Sandbox& s, const char* tab) {
        Json page = call(s, "/order/orderList.action", "01", {{"pageNo", "1"}, {"pageSize", "10"}, {"type", tab}});
        for (const auto& o : page["data"])
            if (o.value("orderCode", "") == code) return o.value("status", "") + " " + o.value("orderShowStatus", "");
        return "<not listed>";
    }
    std::string detail(Sandbox& s) {
        Json d = call(s, "/order/getOrderDetail.action", "01", {{"orderCode", code}})["data"];
        return d.value("status", "") + " " + d.value("orderShowStatus", "") + " due " + d.value("orderPayAmount", "") +
               " evaluable " + d.value("isEvaluable", "");
    }
    // What the member is told when reminding, confirming and commenting, and the merchant's ship step.
    std::vector<std::string> refusals(Sandbox& s) {
        return {messageOf(call(s, "/order/remindDeliver.action", "01", {{"orderCode", code}})),
                messageOf(call(s, "/order/confirmReceived.action", "01", {{"orderCode", code}})),
                messageOf(call(s, "/comment/addProductComment.action", "01",
                               {{"orderCode", childCode},
                                {"productSkuCode", "100336001"},
                                {"comment", "酒很好喝"},
                                {"productScore", "5"},
                                {"serviceScore", "5"},
                                {"deliveryScore", "5"}})),
                messageOf(tool(s, "/sandbox/mall/orders/ship?orderCode=" + code))};
    }
    // The newest rows of the member's wallet statement as it draws them: description and amount.
    std::vector<std::string> newestWalletRows(Sandbox& s, std::size_t count) {
        Json data{{"userId", appMember}, {"pageNo", "1"}, {"pageSize", "10"}};
        Json reply = send(s, "/user/queryUserCashAccountTradeStream.action", sign(s, "", {}, data.dump()));
        std::vector<std::string> rows;
        for (const auto& row : reply["data"]["items"])
            if (rows.size() < count)
                rows.push_back(row.value("tradeDescription", "") + " | " + row.value("tradeAmount", ""));
        return rows;
    }
    // The wine back by the older return form, a photo of the broken bottle with it.
    Json wineBackWithPhoto(Sandbox& s) {
        Json detailed = call(s, "/order/getOrderDetail.action", "01", {{"orderCode", childCode}})["data"];
        const Signed envelope = sign(s, "",
                                     {{"order_id", detailed.value("orderId", "")},
                                      {"refund_type", "1"},
                                      {"goods[" + wineLine + "]", "1"},
                                      {"refund_desc", "酒瓶破损"}});
        return parse(s.client->Post(proxyPath(s.server->setting("mallPortalBase") + "/api/order/return_request"),
                                    envelope.headers, withPhoto(envelope, "attachments[0]", "酒瓶破损", "broken.jpg")));
    }
    std::string id, code, childCode, wineLine;
};

// The first after-sale request of a folder makes the tables its photos are kept in, or brings an
// earlier version's up to date (their pictures had no names, the older returns' no member). Refused
// at its commit (as a full disk refuses it) it keeps nothing, and asked again at once in the same
// sandbox it goes through with its photo: a quick refund, and a return by the older form.
TEST_F(CaseRefundsTest, TheFirstAfterSaleRequestOfAFolderRefusedAtItsCommitGoesThroughAskedAgain) {
    struct Case {
        const char* what;
        bool shipped;  // the older form takes back goods sent
        std::function<Json(Sandbox&)> ask;
        // "" when it went through, else the member's message; and the photos its detail then shows.
        std::function<std::string(const Json&)> told;
        std::function<std::size_t(Sandbox&, const Json&)> photos;
    };
    const std::vector<Case> cases = {
        {"a quick refund", false, [this](Sandbox& s) { return applyQuickRefund(s, childCode, wineLine); },
         [](const Json& reply) { return reply["status"] == "200" ? std::string() : messageOf(reply); },
         [this](Sandbox& s, const Json& reply) {
             const Json d = caseDetail(s, reply["data"].value("returnFlowCode", ""));
             return d["mallReturnFlowDetailDTOList"][0]["mallReturnProofPOList"].size();
         }},
        {"a return by the older form", true, [this](Sandbox& s) { return wineBackWithPhoto(s); },
         [](const Json& reply) { return reply["status"] == 200 ? std::string() : reply.dump(); },
         [this](Sandbox& s, const Json& reply) {
             Json d = call(s, proxyPath(s.server->setting("mallPortalBase") + "/api/order/order_return_detail"), "",
                           {{"return_id", reply["data"].value("return_id", "")}});
             return d["data"]["attachments"].size();
         }},
    };
    // The photo tables as the earlier version made them.
    const std::string earlierTables =
        "CREATE TABLE case_proofs (proof_id INTEGER PRIMARY KEY AUTOINCREMENT, case_id INTEGER NOT NULL, "
        "bytes BLOB NOT NULL, deleted INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL); "
        "CREATE INDEX case_proofs_case ON case_proofs (case_id); "
        "CREATE TABLE portal_return_photos (photo_id INTEGER PRIMARY KEY AUTOINCREMENT, bytes BLOB NOT NULL);";
    for (const bool earlier : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (earlier ? " over an earlier folder" : ""));
            testsupport::TempDir folder;
            Sandbox s = openOnDevice(folder.path());
            buyTheWine(s);
            if (c.shipped) ASSERT_EQ(tool(s, "/sandbox/mall/orders/ship?orderCode=" + code)["status"], "200");
            if (earlier) {
                close(s);
                sqlite3* db = nullptr;
                ASSERT_EQ(sqlite3_open((folder.path() / "sandbox.sqlite").c_str(), &db), SQLITE_OK);
                EXPECT_EQ(sqlite3_exec(db, earlierTables.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
                    << sqlite3_errmsg(db);
                sqlite3_close(db);
                s = openOnDevice(folder.path());
                // The member is loaded (his starter orders checked) before the refused commit.
                EXPECT_EQ(wallet(s), "161.50");
            }
            s.server->stateDatabase().refuseCommit(1);
            const Json refused = c.ask(s);
            EXPECT_NE(c.told(refused).find("服务器繁忙，请稍后重试"), std::string::npos) << refused.dump();
            const Json again = c.ask(s);
            ASSERT_EQ(c.told(again), "") << again.dump();
            EXPECT_EQ(c.photos(s, again), 1u);
            close(s);
            Sandbox restarted = openOnDevice(folder.path());
            EXPECT_EQ(c.photos(restarted, again), 1u) << "after a restart";
            close(restarted);
        }
}

// 张伟 (¥326.50, 1250 coupons) buys a sparkling wine (150.00 and 7 coupons) and three bottles of water
// (3 x 38.90 and 3 coupons), sent free: 266.70, of it 100.00 from the wallet and 166.70 by bank card.
// The wine is refunded: of its 150.00 the wallet's share is 150.00 x 100.00 / 266.70 = 56.2429, so
// 56.24 goes back to the wallet and 93.76 (with the odd part of a cent) to the card, and its 7
// coupons to the account.
TEST_F(CaseRefundsTest, ARefundedCaseGivesBackItsLinesShareOfEachPartOnce) {
    Sandbox s = openSandbox();
    Json placed = tool(s, "/sandbox/mall/orders/place?member=100861&skus=100336001:1,100343001:3")["data"];
    ASSERT_EQ(placed.value("orderTotalAmount", ""), "266.70") << placed.dump();
    const std::string id = placed.value("orderId", ""), code = placed.value("orderCode", "");
    Json confirmed = confirm(s, "01", id, code, "266.700000", "100.000000", "ZGYL_APP");
    ASSERT_EQ(confirmed["status"], "200") << confirmed.dump();
    const std::string tn = confirmed["data"].value("prepayNo", "");
    Json paid = parse(s.client->Post("/sandbox/bankcard/pay", formBody({{"tn", tn}, {"mode", "00"}}),
                                     "application/x-www-form-urlencoded"));
    ASSERT_EQ(paid.value("result", ""), "success") << paid.dump();
    EXPECT_EQ(wallet(s), "226.50");
    EXPECT_EQ(coupons(s), "1240");
    EXPECT_EQ(cardRefunded(s, tn), "0.00");

    const Json child = placed["childOrderPOList"][0];
    const std::string wineLine = lineOf(child, "100336001");
    Json applied = applyQuickRefund(s, child.value("orderCode", ""), wineLine);
    ASSERT_EQ(applied["status"], "200") << applied.dump();
    const std::string caseCode = applied["data"].value("returnFlowCode", "");
    ASSERT_EQ(tool(s, "/sandbox/aftersale/move?step=approve&returnFlowCode=" + caseCode)["status"], "200");
    Json refunded = tool(s, "/sandbox/aftersale/move?step=refund&returnFlowCode=" + caseCode);
    ASSERT_EQ(refunded["status"], "200") << refunded.dump();

    EXPECT_EQ(wallet(s), "282.74");
    EXPECT_EQ(coupons(s), "1247");
    EXPECT_EQ(cardRefunded(s, tn), "93.76");
    const Json shown = caseDetail(s, caseCode);
    EXPECT_EQ(shown.value("statusShowName", ""), "已退款");
    EXPECT_EQ(shown["mallReturnFlowDetailDTOList"][0].value("salePrice", ""), "150.00");
    EXPECT_EQ(shown["mallReturnFlowDetailDTOList"][0].value("point", ""), "7");
    EXPECT_EQ(shown.value("refundWalletAmount", ""), "56.24");
    EXPECT_EQ(shown.value("refundCardAmount", ""), "93.76");
    const Json listed = call(s, "/order/orderList.action", "01", {{"pageNo", "1"}, {"pageSize", "10"}, {"type", "0"}});
    ASSERT_EQ(listed["data"][0].value("orderCode", ""), code);
    EXPECT_EQ(
        listed["data"][0]["refoundsList"],
        Json::parse(R"([{"refundCode":")" + caseCode +
                    R"(","refundAmount":"150.00","walletAmount":"56.24","cardAmount":"93.76","refundPoint":"7"}])"));

    // The same refund again, by the tool or by a replay of the ledger's step, gives nothing more.
    EXPECT_NE(tool(s, "/sandbox/aftersale/move?step=refund&returnFlowCode=" + caseCode)["status"], "200");
    auto again = s.server->ledger().refundPart(sandbox::cashier::kMall, id, caseCode, 15000, 7);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->givenNow);
    EXPECT_EQ(wallet(s), "282.74");
    EXPECT_EQ(coupons(s), "1247");
    EXPECT_EQ(cardRefunded(s, tn), "93.76");
    close(s);
}

// The wine goes back before it was shipped: once refunded the order is closed, its 15.00 freight
// back with the 150.00 and the 7 coupons, and nothing more can happen to it but deleting it.
TEST_F(CaseRefundsTest, AnOrderRefundedWholeBeforeShipmentClosesAndGivesBackItsFreight) {
    Sandbox s = openSandbox();
    buyTheWine(s);
    EXPECT_EQ(listed(s, "2"), "30 待发货");
    Json applied = applyQuickRefund(s, childCode, wineLine);
    ASSERT_EQ(applied["status"], "200") << applied.dump();
    const std::string caseCode = applied["data"].value("returnFlowCode", "");
    ASSERT_EQ(tool(s, "/sandbox/aftersale/move?step=approve&returnFlowCode=" + caseCode)["status"], "200");
    ASSERT_EQ(tool(s, "/sandbox/aftersale/move?step=refund&returnFlowCode=" + caseCode)["status"], "200");

    EXPECT_EQ(wallet(s), "326.50");
    EXPECT_EQ(coupons(s), "1250");
    EXPECT_EQ(listed(s, "0"), "-20 已退款");
    EXPECT_EQ(listed(s, "2"), "<not listed>");
    EXPECT_EQ(detail(s), "-20 已退款 due 0.00 evaluable 0");
    const Json page = call(s, "/order/orderList.action", "01", {{"pageNo", "1"}, {"pageSize", "10"}, {"type", "0"}});
    EXPECT_EQ(
        page["data"][0]["refoundsList"],
        Json::parse(R"([{"refundCode":")" + caseCode +
                    R"(","refundAmount":"150.00","walletAmount":"150.00","cardAmount":"0.00","refundPoint":"7"},)"
                    R"({"refundCode":"YF)" +
                    childCode +
                    R"(","refundAmount":"15.00","walletAmount":"15.00","cardAmount":"0.00","refundPoint":"0"}])"));
    // The statement names the freight as the order's refunds do.
    EXPECT_EQ(newestWalletRows(s, 2),
              (std::vector<std::string>{"商城运费退款 " + code + " | +15.00", "商城售后退款 " + code + " | +150.00"}));
    EXPECT_EQ(refusals(s), (std::vector<std::string>{"订单当前状态不能提醒发货", "订单当前状态不能确认收货",
                                                     "订单已关闭，不能评价", "订单不存在或状态不允许"}));
    EXPECT_EQ(detail(s), "-20 已退款 due 0.00 evaluable 0");
    EXPECT_EQ(wallet(s), "326.50");

    Json deleted = call(s, "/order/deleteOrder.action", "01", {{"orderCode", code}});
    EXPECT_EQ(deleted["status"], "200") << deleted.dump();
    EXPECT_EQ(listed(s, "0"), "<not listed>");
    close(s);
}

// The wine goes back by the older return form after it arrived: the order is closed all the same,
// no longer offering a comment, and the store keeps the freight of the parcel it sent.
TEST_F(CaseRefundsTest, AnOrderReturnedWholeAfterDeliveryClosesAndKeepsItsFreight) {
    Sandbox s = openSandbox();
    buyTheWine(s);
    ASSERT_EQ(tool(s, "/sandbox/mall/orders/ship?orderCode=" + code)["status"], "200");
    ASSERT_EQ(call(s, "/order/confirmReceived.action", "01", {{"orderCode", code}})["status"], "200");
    EXPECT_EQ(detail(s), "50 交易完成 due 0.00 evaluable 1");
    Json detailed = call(s, "/order/getOrderDetail.action", "01", {{"orderCode", childCode}})["data"];
    Json applied = call(s, proxyPath(s.server->setting("mallPortalBase") + "/api/order/return_request"), "",
                        {{"order_id", detailed.value("orderId", "")},
                         {"refund_type", "1"},
                         {"goods[" + wineLine + "]", "1"},
                         {"refund_desc", "酒瓶破损"}});
    ASSERT_EQ(applied.value("status", 0), 200) << applied.dump();
    const std::string returnId = applied["data"].value("return_id", "");
    Json refunded = tool(s, "/sandbox/returns/move?return_id=" + returnId + "&status=8");
    ASSERT_EQ(refunded.value("status", 0), 200) << refunded.dump();

    EXPECT_EQ(wallet(s), "311.50");
    EXPECT_EQ(coupons(s), "1250");
    EXPECT_EQ(listed(s, "0"), "-20 已退款");
    EXPECT_EQ(detail(s), "-20 已退款 due 0.00 evaluable 0");
    EXPECT_EQ(refusals(s), (std::vector<std::string>{"订单当前状态不能提醒发货", "订单当前状态不能确认收货",
                                                     "订单已关闭，不能评价", "订单不存在或状态不允许"}));
    EXPECT_EQ(wallet(s), "311.50");
    close(s);
}

}  // namespace sandboxtest
