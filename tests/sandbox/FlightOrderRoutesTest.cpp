// Whose flight orders a member reaches: only the member's own (and an enterprise account its own
// employees') are read, cancelled, deleted or paid; the partner's payment page pays only with a key
// the member's own detail handed out.
#include "TravelSandbox.h"

#include <fstream>
#include <set>

#include "platform/foundation/Crypto.h"

namespace sandboxtest {

class FlightOrderRoutesTest : public TravelSandboxTest {
protected:
    static constexpr const char* kOther = "100862";
    static constexpr const char* kEnterprise = "200501";  // employees 200511 to 200513

    // The same sandbox, signed in as another member who names itself.
    static Sandbox as(Sandbox& s, const std::string& member) {
        Sandbox other;
        other.token = s.server->createSession(member);
        return other;
    }
    Json callAs(Sandbox& s, const std::string& member, const std::string& path, const Fields& extra) {
        Sandbox who = as(s, member);
        Signed request = sign(who, "02", extra);
        setField(request.fields, "userId", member);
        return send(s, path, request);
    }
    // A good card for the seeded unpaid partner order JP10086100, its fields encrypted as the app does.
    Fields cardFor(const std::string& code) {
        Fields fields{{"orderCode", code}};
        for (auto& field : creditCardForm(server->setting("desKey"))) fields.push_back(std::move(field));
        return fields;
    }
    Json detail(Sandbox& s, const std::string& code) {
        return call(s, "/order/getOrderDetail.action", "02", {{"orderCode", code}});
    }
    std::string page(Sandbox& s, const std::string& target) {
        auto r = s.client->Get(target);
        return r ? r->body : std::string("<no answer>");
    }
    // The address a page goes on to (its refresh), as a path on the sandbox.
    static std::string nextOf(const std::string& html) {
        auto at = html.find("url=");
        if (at == std::string::npos) return "";
        std::string next = html.substr(at + 4, html.find('"', at) - at - 4);
        auto path = next.find("/flight/v3/");
        return path == std::string::npos ? next : next.substr(path);
    }
};

TEST_F(FlightOrderRoutesTest, AnotherMembersOrderOrAnEmployeeNotOfTheAccountIsNeitherReadNorChanged) {
    Sandbox s = openSandbox();
    Json placed = bookFlight(s);
    const std::string code = placed.value("orderCode", "");
    ASSERT_FALSE(code.empty());
    ASSERT_TRUE(orderIn(list(s, "02"), "7710086102"));  // seeded, cancelled: one that may be deleted
    const Fields card = cardFor("JP10086100");

    struct Case {
        const char* name;
        std::string member;
        Fields extra;
    };
    const Case cases[] = {
        {"another member", kOther, {}},
        {"another member naming the owner", kOther, {{"userId", kMember}}},
        {"an enterprise account naming a member not its employee", kEnterprise, {{"employeeId", kMember}}},
        {"a member naming another account's employee", kOther, {{"employeeId", "200511"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto with = [&](Fields f) {
            for (const auto& kv : c.extra) setField(f, kv.first, kv.second);
            return f;
        };
        Json read = callAs(s, c.member, "/order/getOrderDetail.action", with({{"orderCode", code}}));
        EXPECT_EQ(read["status"], "300") << read.dump();
        EXPECT_FALSE(read.contains("data") && read["data"].is_object() && read["data"].contains("orderTotalAmount"));
        EXPECT_EQ(callAs(s, c.member, "/order/cancelOrder.action", with({{"orderCode", code}}))["status"], "300");
        EXPECT_EQ(callAs(s, c.member, "/order/deleteOrder.action", with({{"orderId", "7710086102"}}))["status"], "300");
        Json paid = callAs(s, c.member, "/order/creditCardPay.action", with(card));
        EXPECT_EQ(paid["status"], "300") << paid.dump();
    }
    // The owner's orders are as they were, and the card pays the owner's own.
    EXPECT_EQ(detail(s, code)["data"].value("status", ""), "1");
    EXPECT_EQ(detail(s, "JP10086100")["data"].value("status", ""), "1");
    Json paid = call(s, "/order/creditCardPay.action", "02", card);
    EXPECT_EQ(paid["status"], "200") << paid.dump();
    EXPECT_EQ(detail(s, "JP10086100")["data"].value("status", ""), "2");
    EXPECT_TRUE(orderIn(list(s, "02"), "7710086102"));
    // The enterprise account reaches its own employee's order.
    Json employee = callAs(s, kEnterprise, "/order/orderList.action", {{"employeeId", "200511"}, {"pageNo", "1"}});
    ASSERT_EQ(employee["status"], "200") << employee.dump();
    ASSERT_FALSE(employee["data"].empty());
    Json own = callAs(s, kEnterprise, "/order/getOrderDetail.action",
                      {{"employeeId", "200511"}, {"orderCode", employee["data"][0].value("orderCode", "")}});
    EXPECT_EQ(own["status"], "200") << own.dump();
    close(s);
}

TEST_F(FlightOrderRoutesTest, EachBookingRefusalNamesItsReason) {
    Sandbox s = openSandbox();
    struct Case {
        const char* name;
        Fields change;
        const char* message;
    };
    const Json cabin = {{"productSKUCode", "FL20260102-SZXBJS-1-Y"}};
    const Case cases[] = {
        {"no contact phone", {{"contactPhone", ""}}, "请填写联系人手机号码"},
        {"no cabin", {{"orderItemPOList", "[]"}}, "请选择舱位"},
        {"two cabins", {{"orderItemPOList", Json::array({cabin, cabin}).dump()}}, "请选择舱位"},
        {"no such cabin",
         {{"orderItemPOList", Json::array({{{"productSKUCode", "FL20260102-SZXBJS-1-Q"}}}).dump()}},
         "舱位不存在"},
        {"a flight gone",
         {{"orderItemPOList", Json::array({{{"productSKUCode", "FL20251231-SZXBJS-1-Y"}}}).dump()}},
         "航班已起飞，请选择其他航班"},
        {"no traveller", {{"guestIdList", "[]"}}, "请添加乘机人"},
        {"a traveller twice", {{"guestIdList", Json::array({"7001", "7001"}).dump()}}, "乘机人有误"},
        {"another member's traveller", {{"guestIdList", Json::array({"999999"}).dump()}}, "乘机人不存在"},
        {"an enterprise not the member's", {{"isEnterprise", "88"}}, "您不是该企业的员工"},
        {"a card for a cabin the club issues",
         {{"creditCardNumber", "x"}, {"creditCardType", "11"}},
         "该舱位不支持信用卡支付"},
        {"a voucher with no address", {{"isNeenJourney", "1"}, {"userAddressId", "0"}}, "请填写行程单收件信息"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Signed request = flightBooking(s);
        for (const auto& [k, v] : c.change) setField(request.fields, k, v);
        Json reply = send(s, "/order/addTicketOrder.action", request);
        EXPECT_EQ(reply["status"], "300") << reply.dump();
        EXPECT_EQ(messageOf(reply), c.message);
    }
    // None of them placed anything: the next order is the first of the member's own.
    Json placed = bookFlight(s);
    size_t booked = 0;
    for (const auto& o : list(s, "02"))
        if (o.value("orderId", "").rfind("77", 0) != 0) ++booked;
    EXPECT_EQ(booked, 1u) << placed.dump();
    close(s);
}

// A card pays a partner's cabin as it is booked: the booking's reply tells the order as paid, as
// its list does.
TEST_F(FlightOrderRoutesTest, ACabinPaidByCardInTheBookingIsAnsweredAsPaid) {
    Sandbox s = openSandbox();
    // The partner's discounted cabin of the second morning flight, a seat left on the day.
    Signed request = flightBooking(s, "7001", "FL20260102-SZXBJS-3-B");
    for (const auto& [k, v] : cardFor(""))
        if (k != "orderCode") setField(request.fields, k, v);
    Json placed = send(s, "/order/addTicketOrder.action", request);
    ASSERT_EQ(placed["status"], "200") << placed.dump();
    EXPECT_EQ(placed["data"][0].value("status", ""), "2");
    const Json orders = list(s, "02");
    const Json* listed = orderIn(orders, placed["data"][0].value("orderId", ""));
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->value("status", ""), "2");
    EXPECT_EQ(listed->value("orderShowStatus", ""), "已付款待出票");
    close(s);
}

TEST_F(FlightOrderRoutesTest, ThePartnersPagePaysOnlyWithAKeyTheOwnersDetailHandedOutAndOnlyOnce) {
    Sandbox s = openSandbox();
    Json placed = bookFlight(s);
    const std::string code = placed.value("orderCode", "");
    const std::string pay = "/flight/v3/Order/Pay/" + code;
    // An order code alone shows no amount and pays nothing.
    std::string bare = page(s, pay);
    EXPECT_EQ(bare.find("应付金额"), std::string::npos) << bare;
    EXPECT_NE(bare.find("支付链接已失效"), std::string::npos) << bare;
    EXPECT_NE(nextOf(bare).find("status=0"), std::string::npos);
    EXPECT_EQ(page(s, pay + "/done").find("支付成功"), std::string::npos);
    EXPECT_EQ(page(s, pay + "/done?key=0123456789abcdef0123456789abcdef").find("支付成功"), std::string::npos);
    // Another member's read of the order hands out no key.
    Json other = callAs(s, kOther, "/order/getOrderDetail.action", {{"orderCode", code}});
    EXPECT_FALSE(other.contains("data") && other["data"].is_object() && other["data"].contains("payKeys"));
    // The owner's key opens the page once; a key for another code opens nothing.
    Json own = detail(s, code)["data"];
    ASSERT_TRUE(own["payKeys"].contains(code)) << own.dump();
    const std::string key = own["payKeys"][code];
    EXPECT_EQ(page(s, "/flight/v3/Order/Pay/JP10086100?key=" + key).find("应付金额"), std::string::npos);
    const std::string fresh = detail(s, code)["data"]["payKeys"][code];
    std::string opened = page(s, pay + "?key=" + fresh);
    EXPECT_NE(opened.find("应付金额：¥2020.00"), std::string::npos) << opened;
    EXPECT_EQ(page(s, pay + "?key=" + fresh).find("应付金额"), std::string::npos);
    const std::string done = nextOf(opened);
    EXPECT_NE(page(s, done).find("支付成功"), std::string::npos);
    EXPECT_EQ(detail(s, code)["data"].value("status", ""), "2");
    EXPECT_EQ(page(s, done).find("支付成功"), std::string::npos);
    // Paid, the detail hands out no more keys.
    EXPECT_TRUE(detail(s, code)["data"]["payKeys"].empty());
    close(s);
}

// A payment on the partner's page whose commit the disk refuses is told the server is busy on a page
// and leaves the page's key good: the member's retry of the same address pays.
TEST_F(FlightOrderRoutesTest, APaymentWhoseCommitIsRefusedLeavesThePagesKeyGood) {
    Sandbox s = openSandbox();
    const std::string code = bookFlight(s).value("orderCode", "");
    const std::string key = detail(s, code)["data"]["payKeys"][code];
    const std::string done = nextOf(page(s, "/flight/v3/Order/Pay/" + code + "?key=" + key));
    ASSERT_FALSE(done.empty());
    s.server->stateDatabase().refuseCommit(1);
    auto answer = s.client->Get(done);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "text/html; charset=UTF-8");
    EXPECT_EQ(answer->body, "<html><head><title>提示</title></head><body><p>服务器繁忙，请稍后重试</p></body></html>");
    EXPECT_EQ(detail(s, code)["data"].value("status", ""), "1");
    const std::string paid = page(s, done);
    EXPECT_NE(paid.find("支付成功"), std::string::npos) << paid;
    EXPECT_EQ(detail(s, code)["data"].value("status", ""), "2");
    close(s);
}

TEST_F(FlightOrderRoutesTest, SeededOrdersFlyRoutesTheSearchSellsAndEveryOrderNamesItsDocumentAndCashBack) {
    Sandbox s = openSandbox();
    std::ifstream in(s.server->dataDir() / "flight" / "cities.json");
    const Json cities = Json::parse(in)["cities"];
    auto codeOf = [&](const std::string& name) {
        for (const auto& c : cities)
            if (c.value("name", "") == name) return c.value("code", "");
        return std::string();
    };
    std::set<std::pair<std::string, std::string>> routes;
    for (const auto& o : list(s, "02")) {
        const Json& item = o["orderItemPOList"][0];
        routes.insert({item.value("orgCityName", ""), item.value("dstCityName", "")});
    }
    EXPECT_EQ(routes.size(), 5u);
    for (const auto& [from, to] : routes) {
        SCOPED_TRACE(from + "-" + to);
        const Json expanded = {{"flightDate", "2026-01-02"}, {"startCityId", codeOf(from)}, {"endCityId", codeOf(to)}};
        Json found = call(s, "/product/searchProduct.action", "02",
                          {{"expandedRequest", expanded.dump()}, {"pageNo", "1"}, {"pageSize", "20"}});
        EXPECT_NE(found["data"]["pagePO"].value("totalCount", "0"), "0") << found.dump();
    }

    // The cash back's state follows the order's: given once the ticket is out, never for a refund.
    struct Case {
        const char* code;
        const char* returnStatus;  // "" when the order gives no cash back
    };
    for (const Case& c : {Case{"JP10086101", "已返现"}, Case{"JP10086104", "待返现"}, Case{"JP10086113", "不返现"},
                          Case{"JP10086100", ""}}) {
        SCOPED_TRACE(c.code);
        Json order = detail(s, c.code)["data"];
        EXPECT_EQ(order.value("returnStatusName", ""), c.returnStatus) << order.dump();
    }
    // A placed order keeps each passenger's document type beside the number.
    Json placed = bookFlight(s);
    const Json guest = detail(s, placed.value("orderCode", ""))["data"]["guestPOList"][0];
    EXPECT_EQ(guest.value("certificateName", ""), "身份证");
    EXPECT_EQ(guest.value("certificateNumber", ""), "440304198503123214");
    close(s);
}

// The seeded upgrade (￥680.00) and change (￥120.00) left unpaid close two hours after they were
// asked: each order is the issued ticket it was, in the list and the detail, also after a restart,
// with nothing more to pay, and the cashier takes nothing for the fee.
TEST_F(FlightOrderRoutesTest, AFeeLeftUnpaidClosesAndTheOrderIsTheTicketItWasBefore) {
    struct Case {
        const char *id, *code, *record, *trade, *amount, *inProgress, *closed;
    };
    const Case cases[] = {
        {"7710086104", "JP10086104", "ticketRiseCabinPO", "JP10086104_R_77", "680.000000", "升舱处理中", "16"},
        {"7710086105", "JP10086105", "ticketAlertedPO", "JP10086105_A_5", "120.000000", "改签处理中", "16"},
    };
    Sandbox first = openSandbox();
    const Json before = list(first, "02");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(orderIn(before, c.id));
        EXPECT_EQ(orderIn(before, c.id)->value("orderShowStatus", ""), c.inProgress);
        EXPECT_EQ(detail(first, c.code)["data"][c.record].value("status", ""), "1");
    }
    clockAt = clockAt.load() + 2 * 3600 + 60;
    auto expectIssued = [&](Sandbox& s) {
        const Json orders = list(s, "02");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.code);
            const Json* listed = orderIn(orders, c.id);
            ASSERT_TRUE(listed);
            EXPECT_EQ(listed->value("status", ""), "8");
            EXPECT_EQ(listed->value("orderShowStatus", ""), "出票成功");
            const Json shown = detail(s, c.code)["data"];
            EXPECT_EQ(shown.value("status", ""), "8");
            EXPECT_EQ(shown.value("orderShowStatus", ""), "出票成功");
            EXPECT_EQ(shown[c.record].value("status", ""), c.closed);
            EXPECT_TRUE(shown["payKeys"].empty()) << shown.dump();
            Json paid = confirm(s, "02", c.id, c.trade, c.amount, c.amount, "vtr_wallet");
            EXPECT_EQ(messageOf(paid), "订单已超时关闭") << paid.dump();
        }
        EXPECT_EQ(wallet(s), "326.50");
    };
    expectIssued(first);
    close(first);
    Sandbox second = openSandbox();
    expectIssued(second);
    close(second);
}

// One person flies a flight once, whichever of the member's entries names the document: while
// an order of the flight holds the person, paid or not, another is refused and takes no seat.
TEST_F(FlightOrderRoutesTest, APersonBookedOnAFlightIsNotBookedOnItAgainUnderAnotherEntry) {
    Sandbox s = openSandbox();
    s.server->ledger().setWallet(kMember, 500000);
    const std::string economy = "FL20260102-SZXBJS-1-Y", business = "FL20260102-SZXBJS-1-C";
    auto seatsLeft = [&] {
        return call(s, "/product/getProductSKUStock.action", "02", {{"productSKUId", economy}})["data"].value("stock",
                                                                                                              "");
    };
    // 张伟 (7001) again under an entry of its own, his passport-holding fellow 陈思远 (7004) with
    // the number typed in small letters.
    Json copy = call(s, "/user/addContact.action", "",
                     {{"realName", "张伟"}, {"certificateCode", "01"}, {"certificateNumber", "440304198503123214"}});
    ASSERT_EQ(copy["status"], "200") << copy.dump();
    const std::string zhangWei = copy["data"].value("contactId", "");
    const std::string chen = addTraveller(s, "陈思远", "e12345678");
    Json first = bookFlight(s, "7001");
    Json second = bookFlight(s, "7004");
    const std::string left = seatsLeft();
    auto refused = [&](const std::vector<std::string>& guests, const std::string& sku) {
        Signed request = flightBooking(s, guests[0], sku);
        setField(request.fields, "guestIdList", Json(guests).dump());
        return messageOf(send(s, "/order/addTicketOrder.action", request));
    };
    EXPECT_EQ(refused({zhangWei}, economy), "您已有该航班的未支付订单");
    EXPECT_EQ(refused({chen}, economy), "您已有该航班的未支付订单");
    // Paid in full from the wallet.
    for (const Json* order : {&first, &second}) {
        const std::string total = order->value("orderTotalAmount", "") + "0000";
        Json paid =
            confirm(s, "02", order->value("orderId", ""), order->value("orderCode", ""), total, total, "vtr_wallet");
        ASSERT_EQ(paid["status"], "200") << paid.dump();
    }
    struct Case {
        const char* name;
        std::vector<std::string> guests;
        std::string sku;
    };
    const Case cases[] = {
        {"the same entry", {"7001"}, economy},
        {"another entry of the same document", {zhangWei}, economy},
        {"another entry in another cabin", {zhangWei}, business},
        {"a passport in small letters", {chen}, economy},
        {"beside a traveller not booked", {"7002", zhangWei}, economy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refused(c.guests, c.sku), "您已购买该航班的机票");
    }
    EXPECT_EQ(seatsLeft(), left);
    // Two entries of one person in one booking are one traveller named twice.
    EXPECT_EQ(refused({"7002", "7003", zhangWei, "7001"}, "FL20260103-SZXBJS-1-Y"), "乘机人有误");
    // The list holds the two paid orders once each; another person, or another day, may book.
    size_t booked = 0;
    for (const auto& o : list(s, "02"))
        if (o.value("orderId", "").rfind("77", 0) != 0) ++booked;
    EXPECT_EQ(booked, 2u);
    EXPECT_TRUE(bookFlight(s, "7002").is_object());
    EXPECT_TRUE(bookFlight(s, zhangWei, "FL20260103-SZXBJS-1-Y").is_object());
    close(s);
}

}  // namespace sandboxtest
