// What the lists and pages say agrees with what is sold and given: the flight search's seats, the
// lucky draw's hands, the tool path's cart and a member's starter policies.
#include "TravelSandbox.h"

namespace sandboxtest {

class SoldAsListedTest : public TravelSandboxTest {
protected:
    static constexpr const char* kFirstClass =
        R"({"flightDate":"2026-01-02","startCityId":"SZX","endCityId":"BJS","cabinType":[1]})";
    static constexpr const char* kMorningFlight = "FL20260102-SZXBJS-0";  // 06:40, first class 2 seats
    // The first-class search as the list shows the morning flight: its seats ("<not offered>" when
    // it is not listed) and how many flights the search offers.
    std::string listed(Sandbox& s) {
        std::string seats = "<not offered>", total;
        for (int page = 1; page <= 2; ++page) {
            Json found = call(s, "/product/searchProduct.action", "02",
                              {{"expandedRequest", kFirstClass}, {"pageNo", std::to_string(page)}, {"pageSize", "10"}});
            EXPECT_EQ(found["status"], "200") << found.dump();
            total = found["data"]["pagePO"].value("totalCount", "");
            for (const auto& item : found["data"]["pagePO"]["items"])
                if (item.value("productId", "") == kMorningFlight) seats = item.value("stock", "");
        }
        return seats + " of " + total + " flights";
    }
    // The seats the cabin page sells of the morning flight's first class.
    std::string cabinPage(Sandbox& s) {
        Json info = call(s, "/product/getProductInfo.action", "02",
                         {{"productId", kMorningFlight}, {"expandedRequest", kFirstClass}});
        for (const auto& sku : info["data"]["productSKUArray"])
            if (sku.value("productSKUId", "") == std::string(kMorningFlight) + "-F") return sku.value("stock", "");
        return "<none> " + info.dump();
    }
    Json lucky(Sandbox& s, const std::string& act) {
        return call(
            s, "/lottery/showHand", "",
            {{"actType", act}, {"lotteryCode", "showHandMay"}, {"lotteryTypeCode", "showHand"}, {"cardCount", "5"}});
    }
};

// The list quotes the seats the cabin page sells: one fewer for each booking, the flight left out
// once the cabin is sold out, back when a booking is cancelled.
TEST_F(SoldAsListedTest, TheFlightSearchQuotesTheSeatsTheCabinPageSells) {
    Sandbox s = openSandbox();
    EXPECT_EQ(listed(s), "2 of 14 flights");
    EXPECT_EQ(cabinPage(s), "2");
    const Json one = bookFlight(s, "7001", std::string(kMorningFlight) + "-F");
    EXPECT_EQ(listed(s), "1 of 14 flights");
    EXPECT_EQ(cabinPage(s), "1");
    bookFlight(s, "7002", std::string(kMorningFlight) + "-F");
    EXPECT_EQ(listed(s), "<not offered> of 13 flights");
    EXPECT_EQ(cabinPage(s), "0");
    ASSERT_EQ(call(s, "/order/cancelOrder.action", "02", {{"orderCode", one.value("orderCode", "")}})["status"], "200");
    EXPECT_EQ(listed(s), "1 of 14 flights");
    EXPECT_EQ(cabinPage(s), "1");
    close(s);
}

// After each booking refused at its commit, paid, or left unpaid past its time, the list read again
// quotes what the cabin page sells: a refused one holds nothing, a paid one keeps its seat, one
// closed unpaid frees it.
TEST_F(SoldAsListedTest, TheFlightSearchFollowsRefusedPaidAndClosedBookings) {
    Sandbox s = openSandbox();
    const std::string firstClass = std::string(kMorningFlight) + "-F";
    EXPECT_EQ(listed(s), "2 of 14 flights");
    s.server->stateDatabase().refuseCommit(1);
    const Json refused = send(s, "/order/addTicketOrder.action", flightBooking(s, "7001", firstClass));
    EXPECT_EQ(messageOf(refused), "服务器繁忙，请稍后重试") << refused.dump();
    EXPECT_EQ(listed(s), "2 of 14 flights");
    EXPECT_EQ(cabinPage(s), "2");

    const Json paid = bookFlight(s, "7001", firstClass);
    EXPECT_EQ(listed(s), "1 of 14 flights");
    s.server->ledger().setWallet(kMember, 1000000);  // 10,000.00: a first-class fare
    const std::string total = paid.value("orderTotalAmount", "") + "0000";
    const Json confirmed =
        confirm(s, "02", paid.value("orderId", ""), paid.value("orderCode", ""), total, total, "vtr_wallet");
    ASSERT_EQ(confirmed["status"], "200") << confirmed.dump();
    EXPECT_EQ(listed(s), "1 of 14 flights");
    EXPECT_EQ(cabinPage(s), "1");

    bookFlight(s, "7002", firstClass);
    EXPECT_EQ(listed(s), "<not offered> of 13 flights");
    EXPECT_EQ(cabinPage(s), "0");
    // Two hours unpaid: the ledger closes the second booking.
    clockAt = clockAt.load() + 121 * 60;
    EXPECT_EQ(listed(s), "1 of 14 flights");
    EXPECT_EQ(cabinPage(s), "1");
    close(s);
}

// The rules page: "付费会员每场可抓两手". Every paid member draws twice, every other member once.
TEST_F(SoldAsListedTest, EveryPaidMemberDrawsTwoHandsAndEveryOtherOne) {
    Sandbox s = openSandbox();
    struct Case {
        const char* member;
        const char* who;
        int hands;
    };
    for (const Case& c : {Case{"100861", "张伟, card member", 2}, Case{"100862", "李娜, not yet a card member", 1},
                          Case{"100863", "no name, not yet a card member", 1}, Case{"200501", "王芳, enterprise", 2},
                          Case{"100864", "the second 李娜, card member", 2}}) {
        SCOPED_TRACE(c.who);
        appMember = c.member;
        s.token = s.server->createSession(c.member);
        EXPECT_EQ(lucky(s, "userLotteryRule")["data"].value("lotteryNumber", ""), std::to_string(c.hands));
        for (int hand = 0; hand < c.hands; ++hand) {
            const Json dealt = lucky(s, "dealUserCard");
            EXPECT_EQ(dealt.value("status", 0), 200) << dealt.dump();
        }
        EXPECT_EQ(lucky(s, "dealUserCard").value("msg", ""), "您本场的抓牌次数已用完");
        EXPECT_EQ(lucky(s, "userLotteryRule")["data"].value("usedNumber", ""), std::to_string(c.hands));
    }
    close(s);
}

// The tool path files the pieces in the cart of the member the phone names, as placing by phone
// does; a phone or id no member has is refused.
TEST_F(SoldAsListedTest, TheCartToolPathFindsTheMemberByPhone) {
    Sandbox s = openSandbox();
    appMember = "100862";  // 李娜, 13912345678: an empty cart
    s.token = s.server->createSession(appMember);
    auto cart = [&] {
        std::vector<std::string> lines;
        Json reply = call(s, "/cart/queryUserCart.action", "", {});
        for (const auto& store : reply["data"]["productStoreArray"])
            for (const auto& line : store["productSKUArray"])
                lines.push_back(line.value("productSKUId", "") + " x" + line.value("quantity", ""));
        return lines;
    };
    EXPECT_EQ(cart(), std::vector<std::string>{});
    Json added = tool(s, "/sandbox/mall/cart/add?member=13912345678&sku=100343001&quantity=2");
    EXPECT_EQ(added["status"], "200") << added.dump();
    EXPECT_EQ(cart(), std::vector<std::string>{"100343001 x2"});
    for (const char* nobody : {"13900000000", "999999"}) {
        Json refused = tool(s, std::string("/sandbox/mall/cart/add?member=") + nobody + "&sku=100343001");
        EXPECT_EQ(messageOf(refused), "会员不存在") << refused.dump();
    }
    close(s);
}

// 张伟's 70 starter policies (25 awaiting payment) are in his list however he starts: opening the
// list first, or buying a policy first; made once, kept over a restart.
TEST_F(SoldAsListedTest, TheStarterPoliciesAreListedAlsoAfterBuyingFirst) {
    auto ci = [this](Sandbox& s, const std::string& path, const Json& data, const std::string& business = "") {
        return send(s, path, sign(s, business, {}, data.dump()));
    };
    auto counts = [&](Sandbox& s) {
        std::string out;
        for (int status : {10, 30}) {
            const Json reply = ci(s, "/order/queryOrderList.action",
                                  {{"orderStatus", std::to_string(status)}, {"pageNo", 1}, {"pageSize", 50}}, "06");
            std::size_t n = reply["data"]["items"].size();
            out += (status == 10 ? "awaiting " : " paid ") + std::to_string(n);
        }
        return out;
    };
    Sandbox s = openSandbox();
    Json opened = ci(s, "/insurance/car/getCarInfoInputList.action", carOpening());
    const std::string session = opened["data"].value("sessionId", "");
    ASSERT_EQ(ci(s, "/insurance/car/queryInsuranceTypeInputList.action", carQuotation(session))["status"], "200");
    Json placed = ci(s, "/order/addOrder.action", carOrderForm(session, kMember), "06");
    ASSERT_EQ(placed["status"], "200") << placed.dump();
    const std::string code = placed["data"]["orderList"][0].value("orderCode", "");

    EXPECT_EQ(counts(s), "awaiting 26 paid 45");
    // The policy he bought is the newest.
    const Json first = ci(s, "/order/queryOrderList.action", {{"pageNo", 1}, {"pageSize", 1}}, "06")["data"]["items"];
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].value("orderCode", ""), code);
    close(s);

    Sandbox again = openSandbox();
    EXPECT_EQ(counts(again), "awaiting 26 paid 45");
    close(again);
}

}  // namespace sandboxtest
