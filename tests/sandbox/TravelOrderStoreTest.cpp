// Hotel and flight orders live in the sandbox's state folder: a second sandbox over the folder
// answers them as the first left them, and sandboxes sharing the folder never hand out one order
// number twice.
#include "SandboxTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sandboxtest {

class TravelOrderStoreTest : public SandboxTest {
protected:
    static constexpr double kNewYearMorning = 1767225600;  // 2026-01-01 08:00 Beijing time
    static constexpr const char* kImei = "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39";

    struct Sandbox {
        std::unique_ptr<sandbox::Server> server;
        std::unique_ptr<httplib::Client> client;
        std::string token;
    };

    testsupport::TempDir state;  // outlives the sandboxes below

    Sandbox openSandbox() {
        Sandbox s;
        s.server = std::make_unique<sandbox::Server>(settings, sandbox::defaultDataDir(testsupport::sourceDir()));
        s.server->setClock([] { return kNewYearMorning; });
        s.server->keepStateIn(state.path());
        int at = s.server->start();
        s.client = std::make_unique<httplib::Client>("127.0.0.1", at);
        s.client->set_read_timeout(20, 0);
        s.token = s.server->createSession("100861");
        return s;
    }
    void close(Sandbox& s) {
        s.client.reset();
        s.server->stop();
        s.server.reset();
    }
    // A signed request of the business ("02" flights, "03" hotels) with its fields, as the app sends it.
    Json call(Sandbox& s, const std::string& path, const std::string& business, const Fields& extra) {
        std::string stamp = std::to_string(static_cast<long long>(std::llround(kNewYearMorning * 1000)));
        Fields f = signedEnvelope(settings, s.token, "{}", kImei, stamp);
        f.erase(std::remove_if(f.begin(), f.end(), [](const auto& p) { return p.first == "data"; }), f.end());
        setField(f, "businessType", business);
        setField(f, "userId", "100861");  // the app names its own member
        for (const auto& [k, v] : extra) setField(f, k, v);
        return parse(s.client->Post(path, installationHeaders(settings, kImei, stamp), formBody(f),
                                    "application/x-www-form-urlencoded"));
    }
    // A prepaid room of the hotel for the night of 2026-01-08, booked for the traveller 7001 (张伟).
    Json bookHotel(Sandbox& s) {
        const std::string sku = "30000101B-20260108-1", arrival = "2026-01-08 18:00:00";
        Json stock = call(s, "/product/getProductSKUStock.action", "03",
                          {{"productSKUId", sku},
                           {"expandedRequest", Json{{"latestArrivalTime", arrival}, {"roomNumber", 1}}.dump()}});
        EXPECT_EQ(stock["status"], "200") << stock.dump();
        Json placed = call(s, "/order/addHotelOrder.action", "03",
                           {{"orderItemList", Json::array({{{"productSKUCode", sku}, {"quantity", "1"}}}).dump()},
                            {"startTimeSpan", "2026-01-08"},
                            {"endTimeSpan", "2026-01-09"},
                            {"latestArrivalTime", arrival},
                            {"contactName", "张伟"},
                            {"contactPhone", "13800138000"},
                            {"guestPOList", Json::array({{{"guestId", "7001"}}}).dump()},
                            {"orderTotalAmount", stock["data"].value("totalAmount", "")}});
        EXPECT_EQ(placed["status"], "200") << placed.dump();
        return placed["data"][0];
    }
    // Economy on the morning flight from Shenzhen to Beijing of 2026-01-02 for the traveller 7001.
    Json bookFlight(Sandbox& s) {
        Json placed = call(s, "/order/addTicketOrder.action", "02",
                           {{"contactPhone", "13800138000"},
                            {"orderItemPOList", Json::array({{{"productSKUCode", "FL20260102-SZXBJS-1-Y"}}}).dump()},
                            {"guestIdList", Json::array({"7001"}).dump()}});
        EXPECT_EQ(placed["status"], "200") << placed.dump();
        return placed["data"][0];
    }
    Json list(Sandbox& s, const std::string& business) {
        Json reply = call(s, "/order/orderList.action", business, {{"pageNo", "1"}, {"pageSize", "50"}});
        EXPECT_EQ(reply["status"], "200") << reply.dump();
        return reply["data"];
    }
    static const Json* orderIn(const Json& orders, const std::string& orderId) {
        for (const auto& o : orders)
            if (o.value("orderId", "") == orderId) return &o;
        return nullptr;
    }
};

TEST_F(TravelOrderStoreTest, ASecondSandboxOverTheFolderAnswersTheOrdersAsTheFirstLeftThem) {
    Sandbox first = openSandbox();
    Json kept = bookHotel(first), cancelled = bookHotel(first), flight = bookFlight(first);
    EXPECT_EQ(kept.value("orderId", ""), "660001");
    EXPECT_EQ(kept.value("orderCode", ""), "JD202600001");
    EXPECT_EQ(cancelled.value("orderId", ""), "660002");
    EXPECT_EQ(flight.value("orderId", ""), "880001");
    EXPECT_EQ(flight.value("orderCode", ""), "JP202600001");
    Json cancel =
        call(first, "/order/cancelOrder.action", "03", {{"orderId", "660002"}, {"reasonContent", "行程有变"}});
    ASSERT_EQ(cancel["status"], "200") << cancel.dump();
    ASSERT_EQ(call(first, "/order/cancelOrder.action", "02", {{"orderCode", "JP202600001"}})["status"], "200");
    ASSERT_EQ(call(first, "/order/deleteOrder.action", "02", {{"orderId", "880001"}})["status"], "200");
    const Json hotels = list(first, "03"), flights = list(first, "02");
    ASSERT_EQ(hotels.size(), 28u);   // the two booked and the member's history
    ASSERT_EQ(flights.size(), 45u);  // the history; the deleted order is gone
    close(first);

    Sandbox second = openSandbox();
    // Every order as it stood: numbers, statuses, amounts, the history not made a second time.
    EXPECT_EQ(list(second, "03"), hotels);
    EXPECT_EQ(list(second, "02"), flights);
    const Json again = list(second, "03");
    ASSERT_TRUE(orderIn(again, "660001"));
    EXPECT_EQ(orderIn(again, "660001")->value("status", ""), "32");
    EXPECT_EQ(orderIn(again, "660001")->value("orderStatusDesc", ""), "待付款");
    ASSERT_TRUE(orderIn(again, "660002"));
    EXPECT_EQ(orderIn(again, "660002")->value("status", ""), "8");
    EXPECT_EQ(orderIn(again, "660002")->value("orderStatusDesc", ""), "已取消");
    EXPECT_FALSE(orderIn(list(second, "02"), "880001"));
    Json detail = call(second, "/order/getOrderDetail.action", "03", {{"orderId", "660001"}});
    ASSERT_EQ(detail["status"], "200") << detail.dump();
    EXPECT_EQ(detail["data"].value("orderCode", ""), "JD202600001");
    EXPECT_EQ(detail["data"].value("orderTotalAmount", ""), kept.value("orderTotalAmount", "?"));
    // A cancelled order stays cancelled, and the next number follows the first sandbox's.
    EXPECT_EQ(call(second, "/order/cancelOrder.action", "03",
                   {{"orderId", "660002"}, {"reasonContent", "行程有变"}})["error_msg"]
                  .value("msg", ""),
              "订单当前状态不能取消");
    EXPECT_EQ(bookFlight(second).value("orderId", ""), "880002");
}

TEST_F(TravelOrderStoreTest, SandboxesSharingTheFolderNeverRepeatAnOrderNumber) {
    Sandbox one = openSandbox(), two = openSandbox();
    std::vector<std::string> hotelIds, flightIds;
    for (int round = 0; round < 3; ++round)
        for (Sandbox* s : {&one, &two}) {
            hotelIds.push_back(bookHotel(*s).value("orderId", ""));
            flightIds.push_back(bookFlight(*s).value("orderId", ""));
        }
    EXPECT_EQ(hotelIds, (std::vector<std::string>{"660001", "660002", "660003", "660004", "660005", "660006"}));
    EXPECT_EQ(flightIds, (std::vector<std::string>{"880001", "880002", "880003", "880004", "880005", "880006"}));
    // Either sandbox lists every order the member placed, whichever took it.
    const Json seenByOne = list(one, "03");
    for (const auto& id : hotelIds) EXPECT_TRUE(orderIn(seenByOne, id)) << id;
    // The history was made once, by the sandbox that listed first.
    EXPECT_EQ(list(two, "03"), seenByOne);
    close(two);
    close(one);
}

}  // namespace sandboxtest
