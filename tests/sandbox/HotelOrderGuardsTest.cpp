// What the hotel order routes refuse: another member's order, an employee of an account that is not
// the member's, and each booking the server does not take.
#include "TravelSandbox.h"

namespace sandboxtest {

class HotelOrderGuardsTest : public TravelSandboxTest {
protected:
    // A request signed with the session `token`, naming `named` as the acting user.
    Json callAs(Sandbox& s, const std::string& token, const std::string& named, const std::string& path,
                const Fields& extra, const std::string& data = "") {
        const std::string own = s.token;
        s.token = token;
        Signed request = sign(s, "03", extra, data);
        s.token = own;
        setField(request.fields, "userId", named);
        return send(s, path, request);
    }
    static std::string refusal(const Json& reply) {
        return reply.value("status", std::string()) + " " + messageOf(reply);
    }
    // Detail, cancel, delete and the cashier's payment of one order, as one member naming another.
    std::vector<std::string> actOn(Sandbox& s, const std::string& token, const std::string& named,
                                   const std::string& orderId, const std::string& orderCode) {
        std::vector<std::string> out;
        out.push_back(refusal(callAs(s, token, named, "/order/getOrderDetail.action", {{"orderId", orderId}})));
        out.push_back(refusal(callAs(s, token, named, "/order/cancelOrder.action",
                                     {{"orderId", orderId}, {"reasonCode", "1"}, {"reasonContent", "行程有变"}})));
        out.push_back(refusal(callAs(s, token, named, "/order/deleteOrder.action", {{"orderId", orderId}})));
        Json pay{{"orderId", orderId}, {"orderCode", orderCode},     {"channelCode", "vtr_wallet"},
                 {"userId", named},    {"walletAmount", "1.000000"}, {"orderAmount", "1.000000"}};
        out.push_back(refusal(callAs(s, token, named, "/pay/payConfirm.action", {}, pay.dump())));
        return out;
    }
};

TEST_F(HotelOrderGuardsTest, AnotherMembersOrderIsRefusedOnDetailCancelDeleteAndPay) {
    auto s = openSandbox();
    Json order = bookHotel(s);
    const std::string id = order.value("orderId", ""), code = order.value("orderCode", "");
    ASSERT_FALSE(id.empty());
    const std::string other = s.server->createSession("100862");
    EXPECT_EQ(actOn(s, other, "100862", id, code),
              (std::vector<std::string>{"300 订单不存在", "300 订单不存在", "300 订单不存在", "300 订单不存在"}));
    // Naming the orderer changes nothing: the member is the token's.
    EXPECT_EQ(actOn(s, other, kMember, id, code), (std::vector<std::string>{"300 用户信息不一致", "300 用户信息不一致",
                                                                            "300 用户信息不一致", "300 订单不存在"}));
    // The order is as it was for its member.
    Json detail = call(s, "/order/getOrderDetail.action", "03", {{"orderId", id}});
    ASSERT_EQ(detail.value("status", ""), "200") << detail.dump();
    EXPECT_EQ(detail["data"].value("status", ""), "32");
    EXPECT_EQ(s.server->ledger().find(sandbox::cashier::kHotel, id)->status, sandbox::PayStatus::Unpaid);
}

TEST_F(HotelOrderGuardsTest, AnEmployeeOfAnAccountThatIsNotTheMembersIsRefused) {
    auto s = openSandbox();
    const std::string account = s.server->createSession("200501");
    // One of the account's employees' orders, as its list gives it.
    Json list = callAs(s, account, "200501", "/order/orderList.action",
                       {{"pageNo", "1"}, {"pageSize", "50"}, {"isEnterprise", "1"}});
    ASSERT_EQ(list.value("status", ""), "200") << list.dump();
    std::string id, code;
    for (const auto& o : list["data"])
        if (o.value("orderType", "") == "1" && o.value("buyerId", "") == "200511") {
            id = o.value("orderId", "");
            code = o.value("orderCode", "");
            break;
        }
    ASSERT_FALSE(id.empty());
    // The account acts for its own employee.
    Json shown = callAs(s, account, "200511", "/order/getOrderDetail.action", {{"orderId", id}});
    EXPECT_EQ(shown.value("status", ""), "200") << shown.dump();

    // A personal member naming that employee, and the account naming someone not on its staff.
    const std::string personal = s.server->createSession(kMember);
    EXPECT_EQ(
        actOn(s, personal, "200511", id, code),
        (std::vector<std::string>{"300 用户信息不一致", "300 用户信息不一致", "300 用户信息不一致", "300 订单不存在"}));
    EXPECT_EQ(
        actOn(s, account, "100862", id, code),
        (std::vector<std::string>{"300 用户信息不一致", "300 用户信息不一致", "300 用户信息不一致", "300 订单不存在"}));
    Json viaEmployee = callAs(s, personal, kMember, "/order/getOrderDetail.action",
                              {{"orderId", id}, {"isEnterprise", "1"}, {"employeeId", "200511"}});
    EXPECT_EQ(refusal(viaEmployee), "300 订单不存在");
    // Still open for the account.
    shown = callAs(s, account, "200511", "/order/getOrderDetail.action", {{"orderId", id}});
    EXPECT_EQ(shown["data"].value("orderId", ""), id);
}

TEST_F(HotelOrderGuardsTest, EachBookingTheServerDoesNotTakeIsRefusedWithItsReason) {
    auto s = openSandbox();
    struct Row {
        const char* field;
        std::string value;
        const char* message;
    };
    const Json twoGuests = Json::array({{{"guestId", "7001"}}, {{"guestId", "7002"}}});
    const Row rows[] = {
        {"userId", "100862", "用户信息不一致"},
        {"orderItemList", "[]", "请选择房型"},
        {"orderItemList", R"([{"productSKUCode":"99999999B-20260108-1","quantity":"1"}])", "房型不存在"},
        {"orderItemList", R"([{"productSKUCode":"30000101B-20260108-1","quantity":"9"}])", "房间数不正确"},
        {"startTimeSpan", "2026-01-09", "入住日期与房价不符，请重新选择房型"},
        {"latestArrivalTime", "18:00", "请选择到店时间"},
        {"contactName", "", "请填写联系人姓名"},
        {"contactPhone", "1380013800", "请输入正确的手机号码"},
        {"isEnterprise", "20150408", "您不是该企业的员工"},
        {"guestPOList", "[]", "请添加入住人"},
        {"guestPOList", twoGuests.dump(), "入住人不能多于房间数"},
        {"guestPOList", R"([{"guestId":""}])", "入住人有误"},
        {"guestPOList", R"([{"guestId":"9999"}])", "入住人不存在"},
        {"orderTotalAmount", "1.00", "订单金额已变化，请重新确认后提交"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.field) + "=" + row.value);
        Signed booking = hotelBooking(s);
        setField(booking.fields, row.field, row.value);
        Json reply = send(s, "/order/addHotelOrder.action", booking);
        EXPECT_EQ(refusal(reply), std::string("300 ") + row.message);
    }
    // A rate held by a card, booked without one.
    Json unheld = send(s, "/order/addHotelOrder.action", hotelBooking(s, 1, "30000301C-20260108-1"));
    EXPECT_EQ(refusal(unheld), "300 该订单需要信用卡担保");
    // Nothing was placed; the booking as the form sends it still is.
    EXPECT_TRUE(s.server->ledger().ordersOf(kMember, sandbox::cashier::kHotel).empty());
    EXPECT_FALSE(bookHotel(s).value("orderId", "").empty());
}

}  // namespace sandboxtest
