#include "SandboxTestSupport.h"

#include <ctime>
#include <filesystem>

#include <unistd.h>

namespace sandboxtest {

// The ride partner's and the taxi orders' routes check what the real servers check: the member
// from the token, fares from the partner's own prices, the order's owner and the states an action
// is allowed from; the rides survive a restart.
class TaxiRoutesTest : public SandboxTest {
protected:
    double now = 0;
    std::string token;

    void SetUp() override {
        SandboxTest::SetUp();
        now = static_cast<double>(std::time(nullptr));
        server->setClock([this] { return now; });
        token = server->createSession("100862");
    }
    long long sent = 0;  // requests signed so far: each gets its own millisecond, as the app's do
    // Signed at the sandbox's own time, as the app's clock and the sandbox's go together.
    std::string stamp() { return std::to_string(static_cast<long long>(now * 1000) + ++sent); }
    Json call(const std::string& path, const Json& data, const std::string& who = "") {
        const std::string at = stamp();
        Fields f = signedEnvelope(settings, who.empty() ? token : who, data.dump(), kImei, at);
        setField(f, "businessType", "22");
        return parse(postForm(path, f, installationHeaders(settings, kImei, at)));
    }
    static constexpr const char* kImei = "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39";
    Json ride(const Json& changes = Json::object()) {
        Json data = taxiCallData();
        data["orderTotalAmount"] = "0.01";
        for (auto& [k, v] : changes.items()) data[k] = v;
        return call("/order/addOrder.action", data);
    }
    Json view(const std::string& didi) {
        return call("/traffic/didi/getDidiOrderInfo.action", {{"didiOrderId", didi}});
    }
};

TEST_F(TaxiRoutesTest, TheFareIsThePartnersAndTheOrderPayableWhenTheTripEnds) {
    Json placed = ride();
    ASSERT_EQ(placed.value("status", ""), "200") << placed.dump();
    Json order = placed["data"]["parentOrder"];
    EXPECT_EQ(order.value("status", ""), "10");
    std::string didi = order.value("didiOrderId", "");
    now += 110;
    Json v = view(didi);
    ASSERT_EQ(v.value("status", ""), "200") << v.dump();
    EXPECT_EQ(v["data"].value("didiOrderStatus", ""), "600");
    // Never the client's 0.01: the partner's own start price, distance and time.
    EXPECT_EQ(v["data"].value("didiOrderTotalAmount", ""), "35.35");
    EXPECT_EQ(v["data"]["orderFee"][0].value("fee", ""), "10.00");
    auto payable = server->ledger().findByCode(order.value("orderCode", ""));
    ASSERT_TRUE(payable);
    EXPECT_EQ(payable->amountCents, 3535);
    EXPECT_EQ(payable->cashierType, 9);
    EXPECT_EQ(payable->memberId, "100862");
    // Paid at the cashier, the order is finished.
    ASSERT_TRUE(server->ledger().pay(sandbox::cashier::kTaxi, payable->orderId, 3535));
    Json info = call("/order/getOrderInfo.action", {{"orderCode", order.value("orderCode", "")}});
    EXPECT_EQ(info["data"].value("status", ""), "30");
}

TEST_F(TaxiRoutesTest, TheStatusesMoveWithTheClockFromTheCall) {
    std::string didi = ride()["data"]["parentOrder"].value("didiOrderId", "");
    struct Step {
        double after;
        const char* status;
    };
    double start = now;
    for (auto [after, status] :
         {Step{10, "300"}, Step{25, "400"}, Step{50, "410"}, Step{70, "500"}, Step{110, "600"}}) {
        now = start + after;
        EXPECT_EQ(view(didi)["data"].value("didiOrderStatus", ""), status) << after;
    }
}

TEST_F(TaxiRoutesTest, AnotherMembersRideIsNotFound) {
    Json order = ride()["data"]["parentOrder"];
    std::string other = server->createSession("100861");
    EXPECT_EQ(call("/traffic/didi/getDidiOrderInfo.action", {{"didiOrderId", order.value("didiOrderId", "")}}, other)
                  .value("status", ""),
              "300");
    Json cancel =
        call("/order/cancelOrder.action", {{"orderCode", order.value("orderCode", "")}, {"isForceCancel", "0"}}, other);
    EXPECT_EQ(cancel["error_msg"].value("msg", ""), "订单不存在");
    // Naming another member in the data changes nothing either.
    EXPECT_EQ(call("/order/getOrderInfo.action", {{"orderCode", order.value("orderCode", "")}, {"userId", "100861"}})
                  .value("status", ""),
              "300");
}

TEST_F(TaxiRoutesTest, CancellingFollowsTheRidesState) {
    // While calling: free.
    Json first = ride()["data"]["parentOrder"];
    Json free =
        call("/order/cancelOrder.action", {{"orderCode", first.value("orderCode", "")}, {"isForceCancel", "0"}});
    EXPECT_EQ(free["data"].value("cancelResult", ""), "1");
    EXPECT_EQ(
        call("/order/getOrderInfo.action", {{"orderCode", first.value("orderCode", "")}})["data"].value("status", ""),
        "40");
    // A driver on the way: the fee is asked first, a forced cancel makes it payable.
    Json second = ride()["data"]["parentOrder"];
    now += 25;
    Json asked =
        call("/order/cancelOrder.action", {{"orderCode", second.value("orderCode", "")}, {"isForceCancel", "0"}});
    EXPECT_EQ(asked["data"].value("cancelResult", ""), "0");
    EXPECT_EQ(asked["data"].value("cancelFee", ""), "5.00");
    Json forced =
        call("/order/cancelOrder.action", {{"orderCode", second.value("orderCode", "")}, {"isForceCancel", "1"}});
    EXPECT_EQ(forced["data"].value("cancelResult", ""), "1");
    auto fee = server->ledger().findByCode(second.value("orderCode", ""));
    ASSERT_TRUE(fee);
    EXPECT_EQ(fee->amountCents, 500);
    // The list names the fee as the partner's charge, as "去付款" takes it.
    Json owed = call("/order/getOrderInfo.action", {{"orderCode", second.value("orderCode", "")}})["data"];
    EXPECT_EQ(owed.value("status", ""), "20");
    EXPECT_EQ(owed.value("didiOrderTotalAmount", ""), "5.00");
    EXPECT_EQ(owed.value("orderTotalAmount", ""), "5.00");
    // A new ride waits until the fee is paid.
    EXPECT_EQ(ride().value("code", ""), "29922002");
    ASSERT_TRUE(server->ledger().pay(sandbox::cashier::kTaxi, fee->orderId, 500));
    // The trip under way cannot be cancelled.
    Json third = ride()["data"]["parentOrder"];
    now += 70;
    Json late =
        call("/order/cancelOrder.action", {{"orderCode", third.value("orderCode", "")}, {"isForceCancel", "1"}});
    EXPECT_EQ(late["error_msg"].value("msg", ""), "行程已开始，无法取消");
}

// Once a ride is cancelled or its trip is over, no cancel (asked or forced) succeeds, and what is owed
// stays owed: a cancel fee, or the fare of the trip.
TEST_F(TaxiRoutesTest, ARideCancelledOrDrivenToItsEndIsNotCancelledAgain) {
    struct Owed {
        const char* status;
        const char* due;
    };
    auto refusedTwice = [&](const Json& order, const char* message, Owed owed) {
        const std::string code = order.value("orderCode", "");
        for (const char* force : {"0", "1"}) {
            SCOPED_TRACE(std::string(message) + " force " + force);
            Json again = call("/order/cancelOrder.action", {{"orderCode", code}, {"isForceCancel", force}});
            EXPECT_EQ(again.value("status", ""), "300") << again.dump();
            EXPECT_EQ(again["error_msg"].value("msg", ""), message);
            Json info = call("/order/getOrderInfo.action", {{"orderCode", code}})["data"];
            EXPECT_EQ(info.value("status", ""), owed.status);
            EXPECT_EQ(info.value("orderPayAmount", ""), owed.due);
        }
    };
    Json calling = ride()["data"]["parentOrder"];
    ASSERT_EQ(call("/order/cancelOrder.action", {{"orderCode", calling.value("orderCode", "")}, {"isForceCancel", "0"}})
                  .value("status", ""),
              "200");
    refusedTwice(calling, "订单已取消", {"40", "0.00"});

    Json driverComing = ride()["data"]["parentOrder"];
    now += 25;
    ASSERT_EQ(call("/order/cancelOrder.action",
                   {{"orderCode", driverComing.value("orderCode", "")}, {"isForceCancel", "1"}})["data"]
                  .value("cancelResult", ""),
              "1");
    refusedTwice(driverComing, "订单已取消", {"20", "5.00"});
    auto fee = server->ledger().findByCode(driverComing.value("orderCode", ""));
    ASSERT_TRUE(fee);
    EXPECT_EQ(fee->status, sandbox::PayStatus::Unpaid);
    ASSERT_TRUE(server->ledger().pay(sandbox::cashier::kTaxi, fee->orderId, 500));
    refusedTwice(driverComing, "订单已取消", {"40", "0.00"});

    Json driven = ride()["data"]["parentOrder"];
    now += 110;
    refusedTwice(driven, "行程已结束，请支付车费", {"20", "35.35"});
    auto fare = server->ledger().findByCode(driven.value("orderCode", ""));
    ASSERT_TRUE(fare);
    EXPECT_EQ(fare->status, sandbox::PayStatus::Unpaid);
    // The fare keeps the member from another ride until it is paid.
    EXPECT_EQ(ride().value("code", ""), "29922002");
    ASSERT_TRUE(server->ledger().pay(sandbox::cashier::kTaxi, fare->orderId, 3535));
    refusedTwice(driven, "订单当前状态不能取消", {"30", "0.00"});
}

TEST_F(TaxiRoutesTest, RepeatedCancelsSuspendTheMember) {
    for (int i = 0; i < 5; ++i) {
        Json order = ride()["data"]["parentOrder"];
        call("/order/cancelOrder.action", {{"orderCode", order.value("orderCode", "")}, {"isForceCancel", "0"}});
    }
    Json check = call("/traffic/didi/checkUserDidiPermission.action", {{"userId", "100862"}});
    EXPECT_EQ(check.value("code", ""), "29922001");
    now += 25 * 3600;  // a day later the count has gone
    EXPECT_EQ(call("/traffic/didi/checkUserDidiPermission.action", {{"userId", "100862"}}).value("status", ""), "200");
}

TEST_F(TaxiRoutesTest, TheFixturesMemberFindsThreePagesOfPastRidesAndCanRideAgain) {
    std::string member = server->createSession("100861");
    std::vector<size_t> sizes;
    for (const char* page : {"1", "2", "3"}) {
        Json list =
            call("/order/queryOrderList.action", {{"pageNo", page}, {"pageSize", "20"}, {"userId", "100861"}}, member);
        sizes.push_back(list["data"]["items"].size());
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{20, 20, 5}));
    Json placed = call("/order/addOrder.action",
                       {{"cityCode", "340"},
                        {"ruleCode", "301"},
                        {"carTypeCode", "600"},
                        {"startLatitude", "22.543099"},
                        {"startLongitude", "114.057868"},
                        {"startAddressName", "市民中心"},
                        {"endLatitude", "22.609725"},
                        {"endLongitude", "114.029113"},
                        {"endAddressName", "深圳北站"},
                        {"userId", "100861"}},
                       member);
    EXPECT_EQ(placed.value("status", ""), "200") << placed.dump();
    EXPECT_EQ(placed["data"]["parentOrder"].value("passengerPhone", ""), "13800138000");
}

TEST_F(TaxiRoutesTest, AnOrderNeedsTheCitysOwnCarAndADestination) {
    EXPECT_EQ(ride({{"carTypeCode", "100"}})["error_msg"].value("msg", ""), "该城市暂不支持此车型");
    EXPECT_EQ(ride({{"endLatitude", ""}})["error_msg"].value("msg", ""), "请选择目的地");
    EXPECT_EQ(ride({{"cityCode", "20"}, {"ruleCode", "201"}, {"carTypeCode", "100"}})["error_msg"].value("msg", ""),
              "起点不在服务城市内");
}

TEST_F(TaxiRoutesTest, OtherBusinessesKeepTheirOrderPaths) {
    // The mall's cancel still answers the mall's way for its own business type.
    Fields f = signedEnvelope(settings, token, "{}");
    setField(f, "businessType", "01");
    setField(f, "orderCode", "MO-NONE");
    Json mall = parse(postForm("/order/cancelOrder.action", f));
    EXPECT_NE(mall.value("status", ""), "200");
    EXPECT_FALSE(mall.contains("data") && mall["data"].is_object() && mall["data"].contains("cancelResult"));
}

TEST_F(TaxiRoutesTest, RidesSurviveARestart) {
    // A state folder nobody made yet.
    auto dir = std::filesystem::temp_directory_path() / ("taxi-state-" + std::to_string(::getpid())) / "state";
    server->keepStateIn(dir);
    std::string code = ride()["data"]["parentOrder"].value("orderCode", "");
    now += 110;  // over: awaiting payment
    ASSERT_EQ(call("/order/getOrderInfo.action", {{"orderCode", code}})["data"].value("status", ""), "20");
    restartOver(dir);
    server->setClock([this] { return now; });
    token = server->createSession("100862");
    Json info = call("/order/getOrderInfo.action", {{"orderCode", code}});
    EXPECT_EQ(info["data"].value("status", ""), "20");
    EXPECT_EQ(info["data"].value("orderTotalAmount", ""), "35.35");
    // And still payable at the cashier.
    auto payable = server->ledger().findByCode(code);
    ASSERT_TRUE(payable);
    EXPECT_EQ(payable->amountCents, 3535);
    std::filesystem::remove_all(dir.parent_path());
}

}  // namespace sandboxtest
