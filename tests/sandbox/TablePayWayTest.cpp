// A paid table order names how it was paid, in its detail and on the paid list alike, whichever way
// paid it: the recharge card, or the cashier's wallet and outside services.
#include "TravelSandbox.h"

#include "sandbox/lib/payment/Ledger.h"

namespace sandboxtest {

class TablePayWayTest : public TravelSandboxTest {
protected:
    // The pay way the order's detail and its row on the paid list show.
    std::pair<std::string, std::string> shownWays(Sandbox& s, const std::string& orderId) {
        Json detail = billiards(s, "GetOrderByOrId", Json{{"uId", kMember}, {"merId", "9001"}, {"orId", orderId}});
        Json list =
            billiards(s, "GetOrderList", Json{{"uId", kMember}, {"status", 1}, {"pageIndex", 1}, {"pageSize", 100}});
        std::string listed = "<not listed>";
        for (const auto& row : list.value("data", Json::array()))
            if (row.value("OrderId", "") == orderId) listed = row.value("PayType", "");
        return {detail["data"].value("PayType", "<none>"), listed};
    }
};

// Table 900101 played an hour (45.00 and 15 coupons), then paid each way in turn.
TEST_F(TablePayWayTest, APaidTableOrderNamesTheWayItWasPaid) {
    struct Case {
        const char* channel;  // "" the recharge card
        const char* wallet;   // the wallet's part of the 45.00 at the cashier
        const char* way;
    } cases[] = {
        {"", "", "会员卡支付"},
        {"vtr_wallet", "45.00", "钱包支付"},
        {"WX_APP", "0.00", "微信支付"},
        {"ZFB_APP", "10.00", "钱包+支付宝支付"},
    };
    Sandbox s = openOnDevice();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        const std::string table = playAnHour(s);
        EXPECT_EQ(shownWays(s, table), std::make_pair(std::string(), std::string("<not listed>")));
        if (!*c.channel) {
            Json paid = billiards(s, "PaySettle",
                                  Json{{"payType", "0"}, {"cardNo", "8800100861"}, {"merId", "9001"}, {"orId", table}});
            ASSERT_EQ(paid.value("code", -1), 0) << paid.dump();
        } else {
            Json placed = tableOrder(s, table, true);
            ASSERT_EQ(placed.value("code", -1), 0) << placed.dump();
            const std::string id = placed["data"].value("c2b_order_id", ""),
                              code = placed["data"].value("c2b_trade_no", "");
            Json confirmed = confirm(s, "08", id, code, "45.00", c.wallet, c.channel);
            ASSERT_EQ(confirmed["status"], "200") << confirmed.dump();
            // The outside service tells the payment server it was paid.
            if (std::string(c.channel) != "vtr_wallet")
                ASSERT_EQ(s.server->ledger().settle(confirmed["data"].value("tradeItemCode", "")), "");
        }
        EXPECT_EQ(shownWays(s, table), std::make_pair(std::string(c.way), std::string(c.way)));
    }
    close(s);
}

}  // namespace sandboxtest
