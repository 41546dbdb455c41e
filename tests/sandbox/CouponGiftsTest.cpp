// The coupons an order or a voucher gives reach the member's one account once: paid flowers,
// flight tickets and prepaid hotels credit what their orders show, a redeemed voucher what its
// reply says, and a stop between the record and the credit loses nothing. Also the flower and
// flight order guards around them.
#include "TravelSandbox.h"

namespace sandboxtest {

class CouponGiftsTest : public TravelSandboxTest {
protected:
    double now = kNewYearMorning;

    Sandbox open(int port = 0) {
        Sandbox s = openSandbox(port);
        s.server->setClock([this] { return now; });
        return s;
    }
    Json redeem(Sandbox& s, const std::string& code) {
        return send(s, proxyPath(s.server->setting("mallPortalBase") + "/api/voucher/add_voucher"),
                    sign(s, "", {{"buyer_id", kMember}, {"voucher_code", code}}));
    }
};

// Each order paid in full from the wallet: the member's coupons grow by the gift its list shows,
// once, also when the payment is confirmed again and after a restart. An order left unpaid gives
// nothing.
TEST_F(CouponGiftsTest, APaidFlowerFlightOrHotelOrderCreditsTheCouponsItShowsOnce) {
    struct Case {
        const char* name;
        const char* business;
        const char* amount;  // as the cashier confirms it
        const char* gift;    // what the list shows
        const char* after;   // the coupons once paid
    };
    const Case cases[] = {
        {"flowers", "04", "476.000000", "96", "1346"},
        {"flight", "02", "2020.000000", "38", "1288"},
        {"prepaid hotel", "03", "1601.000000", "80", "1330"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox s = open();
        s.server->ledger().setWallet(kMember, 500000);
        s.server->ledger().setCoupons(kMember, 1250);
        const std::string business = c.business;
        Json order = business == "04" ? orderFlowers(s) : business == "02" ? bookFlight(s) : bookHotel(s);
        const std::string id = order.value("orderId", ""), code = order.value("orderCode", "");
        const Json orders = list(s, business);
        const Json* listed = orderIn(orders, id);
        ASSERT_TRUE(listed);
        const std::string shown =
            business == "03" ? (*listed)["orderItemPOList"][0].value("points", "") : listed->value("orderTbAmount", "");
        EXPECT_EQ(shown, c.gift);
        EXPECT_EQ(coupons(s), "1250");

        Json paid = confirm(s, business, id, code, c.amount, c.amount, "vtr_wallet");
        ASSERT_EQ(paid["status"], "200") << paid.dump();
        EXPECT_EQ(coupons(s), c.after);
        Json again = confirm(s, business, id, code, c.amount, c.amount, "vtr_wallet");
        EXPECT_NE(again["status"], "200") << again.dump();
        EXPECT_EQ(coupons(s), c.after);
        close(s);

        Sandbox restarted = open();
        EXPECT_EQ(coupons(restarted), c.after);
        close(restarted);
    }
}

// The voucher's reply says 12 coupons were given: they are in the account once, after a restart
// too; the code again gives nothing.
TEST_F(CouponGiftsTest, ARedeemedVoucherCreditsItsCouponsOnceAlsoAfterARestart) {
    Sandbox first = open();
    Json redeemed = redeem(first, "VTP6UWGV9UMVUE8RXX");
    ASSERT_EQ(redeemed["status"], 200) << redeemed.dump();
    EXPECT_EQ(redeemed["data"].value("points", ""), "12");
    EXPECT_EQ(coupons(first), "1262");
    Json again = redeem(first, "VTP6UWGV9UMVUE8RXX");
    EXPECT_EQ(again["error_msg"].value("msg", ""), "该券码已使用") << again.dump();
    EXPECT_EQ(coupons(first), "1262");
    close(first);

    Sandbox restarted = open();
    EXPECT_EQ(coupons(restarted), "1262");
    close(restarted);
}

// Another member who knows an order's code can neither cancel nor delete it: the order is not
// there for them, and stays as it was for its member.
TEST_F(CouponGiftsTest, AnotherMembersFlowerOrderCannotBeCancelledOrDeleted) {
    Sandbox s = open();
    Json order = orderFlowers(s);
    const std::string code = order.value("orderCode", "");
    auto ownToken = s.token;
    s.token = s.server->createSession("100864");
    for (const char* path : {"/order/cancelOrder.action", "/order/deleteOrder.action"}) {
        SCOPED_TRACE(path);
        Signed request = sign(s, "04", {{"orderCode", code}});
        setField(request.fields, "userId", "100864");
        Json refused = send(s, path, request);
        EXPECT_EQ(refused["status"], "300") << refused.dump();
        EXPECT_EQ(messageOf(refused), "订单不存在");
    }
    s.token = ownToken;
    const Json orders = list(s, "04");
    const Json* mine = orderIn(orders, order.value("orderId", ""));
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->value("status", ""), "1");
    EXPECT_EQ(mine->value("orderShowStatus", ""), "未支付");
    close(s);
}

// A flight order shows the moment it was placed (Beijing time), to the second.
TEST_F(CouponGiftsTest, AFlightOrderShowsTheTimeItWasPlaced) {
    now = kNewYearMorning + 5 * 60 + 27;  // 08:05:27
    Sandbox s = open();
    Json order = bookFlight(s);
    const Json orders = list(s, "02");
    const Json* listed = orderIn(orders, order.value("orderId", ""));
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->value("creationTime", ""), "2026-01-01 08:05:27");
    close(s);
}

}  // namespace sandboxtest
