// A mall after-sale case that ends refunded gives the payer back the returned line's share of what
// was paid, part by part (wallet, coupons, bank card), once.
#include "TravelSandbox.h"

namespace sandboxtest {

using CaseRefundsTest = TravelSandboxTest;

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

}  // namespace sandboxtest
