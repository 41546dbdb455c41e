// Hotel and flight orders live in the sandbox's state folder: the next sandbox over the folder
// answers them as the last left them, and never hands out one order number twice.
#include "TravelSandbox.h"

#include <vector>

namespace sandboxtest {

class TravelOrderStoreTest : public TravelSandboxTest {};

TEST_F(TravelOrderStoreTest, ASecondSandboxOverTheFolderAnswersTheOrdersAsTheFirstLeftThem) {
    Sandbox first = openSandbox();
    Json kept = bookHotel(first), cancelled = bookHotel(first), flight = bookFlight(first);
    // One sequence for every business: hotels and flights take their numbers in turn.
    EXPECT_EQ(kept.value("orderId", ""), "880001");
    EXPECT_EQ(kept.value("orderCode", ""), "JD2026880001");
    EXPECT_EQ(cancelled.value("orderId", ""), "880002");
    EXPECT_EQ(flight.value("orderId", ""), "880003");
    EXPECT_EQ(flight.value("orderCode", ""), "JP202600003");
    Json cancel =
        call(first, "/order/cancelOrder.action", "03", {{"orderId", "880002"}, {"reasonContent", "行程有变"}});
    ASSERT_EQ(cancel["status"], "200") << cancel.dump();
    ASSERT_EQ(call(first, "/order/cancelOrder.action", "02", {{"orderCode", "JP202600003"}})["status"], "200");
    ASSERT_EQ(call(first, "/order/deleteOrder.action", "02", {{"orderId", "880003"}})["status"], "200");
    const Json hotels = list(first, "03"), flights = list(first, "02");
    ASSERT_EQ(hotels.size(), 28u);   // the two booked and the member's history
    ASSERT_EQ(flights.size(), 45u);  // the history; the deleted order is gone
    const std::string firstBase = first.server->baseUrl();
    close(first);

    Sandbox second = openSandbox();
    // Every order as it stood: numbers, statuses, amounts, the history not made a second time; the
    // hotels' pictures on the address this start serves.
    std::string onSecond = hotels.dump();
    for (auto at = onSecond.find(firstBase); at != std::string::npos; at = onSecond.find(firstBase, at))
        onSecond.replace(at, firstBase.size(), second.server->baseUrl());
    EXPECT_EQ(list(second, "03"), Json::parse(onSecond));
    EXPECT_EQ(list(second, "02"), flights);
    const Json again = list(second, "03");
    ASSERT_TRUE(orderIn(again, "880001"));
    EXPECT_EQ(orderIn(again, "880001")->value("status", ""), "32");
    EXPECT_EQ(orderIn(again, "880001")->value("orderStatusDesc", ""), "待付款");
    ASSERT_TRUE(orderIn(again, "880002"));
    EXPECT_EQ(orderIn(again, "880002")->value("status", ""), "8");
    EXPECT_EQ(orderIn(again, "880002")->value("orderStatusDesc", ""), "已取消");
    EXPECT_FALSE(orderIn(list(second, "02"), "880003"));
    Json detail = call(second, "/order/getOrderDetail.action", "03", {{"orderId", "880001"}});
    ASSERT_EQ(detail["status"], "200") << detail.dump();
    EXPECT_EQ(detail["data"].value("orderCode", ""), "JD2026880001");
    EXPECT_EQ(detail["data"].value("orderTotalAmount", ""), kept.value("orderTotalAmount", "?"));
    // A cancelled order stays cancelled, and the next number follows the first sandbox's.
    EXPECT_EQ(call(second, "/order/cancelOrder.action", "03",
                   {{"orderId", "880002"}, {"reasonContent", "行程有变"}})["error_msg"]
                  .value("msg", ""),
              "订单当前状态不能取消");
    EXPECT_EQ(bookFlight(second).value("orderId", ""), "880004");
}

// A second sandbox over the folder is refused while one serves it; each start after the last goes on
// with the one sequence, so no order number repeats.
TEST_F(TravelOrderStoreTest, StartsOverTheFolderNeverRepeatAnOrderNumber) {
    std::vector<std::string> hotelIds, flightIds;
    for (int round = 0; round < 3; ++round) {
        Sandbox s = openSandbox();
        EXPECT_THROW(openSandbox(), std::runtime_error);
        hotelIds.push_back(bookHotel(s).value("orderId", ""));
        // Each round for another traveller: one traveller holds one unpaid order of a flight.
        flightIds.push_back(bookFlight(s, std::to_string(7001 + round)).value("orderId", ""));
        close(s);
    }
    EXPECT_EQ(hotelIds, (std::vector<std::string>{"880001", "880003", "880005"}));
    EXPECT_EQ(flightIds, (std::vector<std::string>{"880002", "880004", "880006"}));
    Sandbox last = openSandbox();
    const Json hotels = list(last, "03");
    for (const auto& id : hotelIds) EXPECT_TRUE(orderIn(hotels, id)) << id;
    close(last);
}

// A file an earlier version kept holds the records alone: the next start fills the columns orders are
// found by, so its lists, details, seats and guards answer as before.
TEST_F(TravelOrderStoreTest, AnEarlierFilesOrdersAreFoundAfterTheStart) {
    Sandbox first = openSandbox();
    Json flight = bookFlight(first);
    const Json flights = list(first, "02");
    close(first);
    onLedgerFile(kTravelRecordsAlone);

    Sandbox second = openSandbox();
    EXPECT_EQ(list(second, "02"), flights);
    Json detail = call(second, "/order/getOrderDetail.action", "02", {{"orderCode", flight.value("orderCode", "")}});
    EXPECT_EQ(detail["data"].value("orderId", ""), flight.value("orderId", ""));
    // The traveller holds the flight still.
    Json again = send(second, "/order/addTicketOrder.action", flightBooking(second));
    EXPECT_EQ(messageOf(again), "您已有该航班的未支付订单");
    close(second);
}

}  // namespace sandboxtest
