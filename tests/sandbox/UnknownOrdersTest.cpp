// No payment is taken for an order its business does not know: when the business's record of an order
// the ledger holds is gone (a folder whose start-up move was not kept, a record lost), paying it is
// refused whole, in the business's reply, and the order stays open to pay.
#include "TravelSandbox.h"

#include "sandbox/lib/payment/Ledger.h"

#include <functional>

namespace sandboxtest {

class UnknownOrdersTest : public TravelSandboxTest {
protected:
    // The order as the cashier reads it before offering it: paid or not, and what is still due.
    std::string payStatus(Sandbox& s, const std::string& orderId) {
        Json reply =
            send(s, "/pay/queryOrderPayStatus.action", sign(s, "", {}, Json{{"orderId", orderId}}.dump()))["data"];
        return reply.value("payStatus", "<none>") + " due " + reply.value("dueAmount", "<none>");
    }
    // Runs `sql` on the folder's state database, its sandbox stopped.
    static void onStateFile(const std::filesystem::path& folder, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder / "sandbox.sqlite").c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        EXPECT_GT(sqlite3_changes(db), 0) << sql;
        sqlite3_free(error);
        sqlite3_close(db);
    }
};

// One business's order placed, its record removed from the business's table while the sandbox was
// stopped, then paid in full from the wallet (3000.00 set by the back office).
TEST_F(UnknownOrdersTest, APaymentWhoseBusinessRecordIsGoneIsRefusedAndTakesNothing) {
    struct Placed {
        std::string orderId, orderCode, total;  // total as the cashier sends it ("%lf")
    };
    struct Case {
        const char* business;
        std::string payBusiness;
        std::function<Placed(Sandbox&)> place;
        std::function<std::string(const Placed&)> remove;  // the SQL that removes the record
        std::string coupons;                               // as the member reads them after placing
        std::string due;                                   // what the cashier says is due
    };
    std::string goneMembersOrder;  // an upgrade's record naming a member the club does not keep, in hex
    auto placedOf = [](const Json& data, const std::string& total) {
        return Placed{data.value("orderId", ""), data.value("orderCode", ""), total};
    };
    const std::vector<Case> cases = {
        {"mall", "01",
         [&](Sandbox& s) {
             return placedOf(tool(s, "/sandbox/mall/orders/place?member=100861&skus=100343001:3")["data"],
                             "131.700000");
         },
         [](const Placed& p) {
             return "DELETE FROM orders WHERE order_id = " + p.orderId + " OR parent_id = " + p.orderId;
         },
         "1247", "131.70"},
        {"flight", "02",
         [&](Sandbox& s) {
             const Json booked = bookFlight(s);
             return placedOf(booked, booked.value("orderTotalAmount", "") + "0000");
         },
         [](const Placed& p) { return "DELETE FROM travel_orders WHERE order_id = '" + p.orderId + "'"; }, "1250",
         "2020.00"},
        {"hotel", "03",
         [&](Sandbox& s) {
             const Json booked = bookHotel(s);
             return placedOf(booked, booked.value("orderTotalAmount", "") + "0000");
         },
         [](const Placed& p) { return "DELETE FROM travel_orders WHERE order_id = '" + p.orderId + "'"; }, "1250",
         "1601.00"},
        {"flowers", "04", [&](Sandbox& s) { return placedOf(orderFlowers(s), "476.000000"); },
         [](const Placed& p) { return "DELETE FROM flower_orders WHERE orderId = " + p.orderId; }, "1250", "476.00"},
        {"taxi", "22",
         [&](Sandbox& s) {
             Json data = taxiCallData();
             data["userId"] = kMember;
             const Json called = send(s, "/order/addOrder.action", sign(s, "22", {}, data.dump()));
             const Json ride = called["data"]["parentOrder"];
             // The trip ends and its fare falls due.
             clockAt = clockAt.load() + 110;
             send(s, "/order/getOrderInfo.action",
                  sign(s, "22", {}, Json{{"orderCode", ride.value("orderCode", "")}}.dump()));
             return placedOf(ride, "35.350000");
         },
         [](const Placed& p) { return "DELETE FROM taxi_rides WHERE orderId = " + p.orderId; }, "1250", "35.35"},
        {"local tickets", "08",
         [&](Sandbox& s) {
             const Json bought = buyTickets(s, 1);
             return Placed{bought["data"].value("c2b_order_id", ""), "", "180.000000"};
         },
         [](const Placed& p) { return "DELETE FROM local_orders WHERE c2b_id = '" + p.orderId + "'"; }, "1230",
         "180.00"},
        {"billiards table", "08",
         [&](Sandbox& s) {
             const Json made = tableOrder(s, playAnHour(s));
             return Placed{made["data"].value("c2b_order_id", ""), "", "45.000000"};
         },
         // The table's own record, its order-centre row kept.
         [](const Placed& p) {
             return "DELETE FROM local_tables WHERE o2o = (SELECT o2o FROM local_orders WHERE c2b_id = '" + p.orderId +
                    "')";
         },
         "1235", "45.00"},
        {"upgrade", "01",
         [&](Sandbox& s) {
             auto record = s.server->member(kMember);
             (*record)["userLevel"] = "0";
             s.server->members().put(std::move(*record));
             return placedOf(send(s, "/order/memberUpgrade.action",
                                  sign(s, "", {{"orderType", "4"}, {"isBuyPolicy", "0"}}))["data"],
                             "100.000000");
         },
         [](const Placed& p) { return "DELETE FROM member_orders WHERE orderId = '" + p.orderId + "'"; }, "1250",
         "100.00"},
        {"upgrade of a member gone", "01",
         [&](Sandbox& s) {
             auto record = s.server->member(kMember);
             (*record)["userLevel"] = "0";
             s.server->members().put(std::move(*record));
             const Placed placed = placedOf(send(s, "/order/memberUpgrade.action",
                                                 sign(s, "", {{"orderType", "4"}, {"isBuyPolicy", "0"}}))["data"],
                                            "100.000000");
             auto order = s.server->accountRows().order(placed.orderId);
             EXPECT_TRUE(order);
             if (order) {
                 (*order)["userId"] = "399999";
                 goneMembersOrder.clear();
                 for (std::uint8_t byte : Json::to_cbor(*order)) {
                     char hex[3];
                     std::snprintf(hex, sizeof hex, "%02X", byte);
                     goneMembersOrder += hex;
                 }
             }
             return placed;
         },
         // The order names a member the club no longer keeps.
         [&](const Placed& p) {
             return "UPDATE member_orders SET body = X'" + goneMembersOrder + "' WHERE orderId = '" + p.orderId + "'";
         },
         "1250", "100.00"},
        {"renewal", "01", [&](Sandbox& s) { return placedOf(renewal(s), "99.000000"); },
         [](const Placed& p) { return "DELETE FROM member_orders WHERE orderId = '" + p.orderId + "'"; }, "1050",
         "99.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.business);
        testsupport::TempDir folder;
        clockAt = kNewYearMorning;
        Sandbox first = openOnDevice(folder.path());
        first.server->ledger().setWallet(kMember, 300000);
        const Placed placed = c.place(first);
        ASSERT_FALSE(placed.orderId.empty());
        close(first);
        onStateFile(folder.path(), c.remove(placed));

        Sandbox s = openOnDevice(folder.path());
        EXPECT_EQ(payStatus(s, placed.orderId), "0 due " + c.due);
        Json refused =
            confirm(s, c.payBusiness, placed.orderId, placed.orderCode, placed.total, placed.total, "vtr_wallet");
        EXPECT_EQ(refused["status"], "300") << refused.dump();
        EXPECT_EQ(messageOf(refused), "订单不存在");
        EXPECT_EQ(wallet(s), "3000.00");
        EXPECT_EQ(coupons(s), c.coupons);
        EXPECT_EQ(payStatus(s, placed.orderId), "0 due " + c.due);
        close(s);
    }
}

// Paid through an outside service, the payment is refused in that service's answer, and the trade
// stays open: the member's renewal whose record is gone, paid in the wallet app.
TEST_F(UnknownOrdersTest, AnOutsidePaymentOfAnOrderItsBusinessLostIsRefusedInTheServicesAnswer) {
    Sandbox first = openOnDevice();
    const Json placed = renewal(first);
    const std::string orderId = placed.value("orderId", ""), code = placed.value("orderCode", "");
    close(first);
    onStateFile(state.path(), "DELETE FROM member_orders WHERE orderId = '" + orderId + "'");

    Sandbox s = openOnDevice();
    Json confirmed = confirm(s, "01", orderId, code, "99.000000", "0.000000", "ZGYL_APP");
    ASSERT_EQ(confirmed["status"], "200") << confirmed.dump();
    const std::string tn = confirmed["data"].value("prepayNo", "");
    auto pay = [&] {
        return parse(s.client->Post("/sandbox/bankcard/pay", formBody({{"tn", tn}, {"mode", "00"}}),
                                    "application/x-www-form-urlencoded"));
    };
    EXPECT_EQ(pay(), (Json{{"result", "fail"}, {"memo", "订单不存在"}}));
    EXPECT_EQ(payStatus(s, orderId), "0 due 99.00");
    // Not settled: the trade is still open, and refused again for the same cause.
    EXPECT_EQ(pay(), (Json{{"result", "fail"}, {"memo", "订单不存在"}}));
    EXPECT_EQ(coupons(s), "1050");
    close(s);
}

}  // namespace sandboxtest
