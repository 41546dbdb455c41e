// A folder an earlier version kept has the tables of its time: the stores bring them up to date at
// their first use, inside the first request. When that request is refused its work is rolled back,
// the tables' upgrade with it, and the next request of the same process makes it again.
#include "TravelSandbox.h"

#include <functional>

namespace sandboxtest {

namespace {

// The travel orders' table as each earlier version left it, made from the current one.
const std::string kTravelRecordsOnly = std::string(kTravelRecordsAlone) + ";";
const std::string kTravelFirstIndexes =
    "DROP INDEX travel_orders_seats_held; DROP INDEX travel_orders_trips_held; "
    "CREATE INDEX travel_orders_sku ON travel_orders (kind, sku, status); "
    "CREATE INDEX travel_orders_trip ON travel_orders (kind, member_id, trip);";
const std::string kTravelCoveringIndexes =
    "DROP INDEX travel_orders_seats_held; DROP INDEX travel_orders_trips_held; "
    "CREATE INDEX travel_orders_seats ON travel_orders (kind, sku, status, order_id, order_code, seats); "
    "CREATE INDEX travel_orders_flight ON travel_orders (kind, member_id, trip, deleted, status, order_id, "
    "order_code);";

// And the ledger's.
const std::string kLedgerOpenIndex = "DROP INDEX ledger_orders_open;";
const std::string kLedgerUncounted = kLedgerOpenIndex + " DROP TABLE ledger_movement_counts;";
const std::string kLedgerUnindexed =
    kLedgerUncounted +
    " DROP INDEX ledger_movements_statement; DROP INDEX ledger_orders_id; DROP INDEX ledger_orders_code; "
    "DROP INDEX ledger_orders_member; DROP INDEX ledger_orders_status; DROP INDEX ledger_trades_order; "
    "DROP INDEX ledger_trades_prepay; DROP INDEX ledger_refunds_order; DROP INDEX ledger_refunds_trade; "
    "DROP INDEX ledger_submissions_at;";
const std::string kLedgerNoJournal = kLedgerUnindexed + " DROP TABLE ledger_movements;";
const std::string kLedgerPlacingTimes =
    kLedgerNoJournal + " DROP TABLE ledger_refunds; ALTER TABLE ledger_orders DROP COLUMN close_reason;";
const std::string kLedgerFirst =
    kLedgerPlacingTimes + " ALTER TABLE ledger_orders DROP COLUMN placed_ms; DROP TABLE ledger_credits;";

// And the mall's: the builds of 2026-12-14 kept an order line's attribute text under its earlier name.
const std::string kMallEarlierAttributes = " ALTER TABLE order_lines RENAME COLUMN attributes_text TO specification;";

struct Layout {
    const char* what;
    std::string sql;
};

// Every layout the folder's travel orders, ledger and mall have had, oldest first.
const std::vector<Layout> kLayouts = {
    {"the mall's lines with their earlier attribute column",
     kLedgerFirst + kTravelRecordsOnly + kMallEarlierAttributes},
    {"the first ledger, travel records alone", kLedgerFirst + kTravelRecordsOnly},
    {"orders with placing times", kLedgerPlacingTimes + kTravelRecordsOnly},
    {"close reasons and part refunds", kLedgerNoJournal + kTravelRecordsOnly},
    {"a journal of movements", kLedgerUnindexed + kTravelRecordsOnly},
    {"the ledger's indexes, travel columns", kLedgerUncounted + kTravelFirstIndexes},
    {"counted movements, covering indexes", kLedgerOpenIndex + kTravelCoveringIndexes},
};

}  // namespace

class EarlierFoldersTest : public TravelSandboxTest {
protected:
    // The folder every case starts from: a hotel order awaiting payment (880001), a cancelled one
    // (880002), a flight held for 张伟 (880003, 2020.00) and three bottles of water from the mall.
    void SetUp() override {
        TravelSandboxTest::SetUp();
        Sandbox first = openSandbox();
        bookHotel(first);
        bookHotel(first);
        ASSERT_EQ(call(first, "/order/cancelOrder.action", "03", {{"orderId", "880002"}, {"reasonContent", "行程有变"}})
                      .value("status", ""),
                  "200");
        flight = bookFlight(first);
        ASSERT_EQ(flight.value("orderId", ""), "880003");
        water = placeWater(first)["orderCode"];
        close(first);
    }
    // A copy of that folder with `sql` run on its database.
    void earlierFolder(const std::filesystem::path& to, const std::string& sql) {
        std::filesystem::copy(state.path(), to, std::filesystem::copy_options::recursive);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((to / "sandbox.sqlite").c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    Json payPart(Sandbox& s, const std::string& amount) {
        return confirm(s, "02", "880003", flight.value("orderCode", ""), amount, "30.000000", "ZFB_APP");
    }
    Json placeWater(Sandbox& s) { return tool(s, "/sandbox/mall/orders/place?member=100861&skus=100343001:3")["data"]; }
    // The codes of the mall's order list, as the member reads it.
    std::string mallList(Sandbox& s) {
        Json listed = call(s, "/order/orderList.action", "01", {{"pageNo", "1"}, {"pageSize", "10"}, {"type", "0"}});
        if (!listed["data"].is_array()) return listed.dump();
        std::string out;
        for (const auto& o : listed["data"]) out += o.value("orderCode", "") + ";";
        return out;
    }
    Json flight;
    Json water;
};

// Each business's first request over the folder is refused; the flights, hotels and payments asked
// next in the same process go through.
TEST_F(EarlierFoldersTest, TheRequestAfterARefusedFirstOneGoesThrough) {
    struct First {
        const char* business;
        std::function<Json(Sandbox&)> ask;
        const char* told;
    };
    const std::vector<First> firsts = {
        {"flights", [this](Sandbox& s) { return send(s, "/order/addTicketOrder.action", flightBooking(s)); },
         "您已有该航班的未支付订单"},
        {"hotels",
         [this](Sandbox& s) {
             return call(s, "/order/cancelOrder.action", "03", {{"orderId", "880002"}, {"reasonContent", "行程有变"}});
         },
         "订单当前状态不能取消"},
        {"payments", [this](Sandbox& s) { return payPart(s, "20.200000"); }, "订单金额不符"},
        // Two phones at 991 coupons each, when the member holds 1,247.
        {"the mall",
         [this](Sandbox& s) { return tool(s, "/sandbox/mall/orders/place?member=100861&skus=100044004:2"); },
         "您的现金券不足"},
    };
    for (const Layout& layout : kLayouts)
        for (const First& first : firsts) {
            SCOPED_TRACE(std::string(layout.what) + ", first " + first.business);
            testsupport::TempDir copy;
            const std::filesystem::path folder = copy.path() / "state";
            earlierFolder(folder, layout.sql);
            Sandbox s = openSandboxOver(folder);
            const Json refused = first.ask(s);
            EXPECT_EQ(messageOf(refused), first.told) << refused.dump();

            EXPECT_TRUE(orderIn(list(s, "02"), "880003"));
            EXPECT_EQ(bookFlight(s, "7002").value("orderId", ""), "880004");
            EXPECT_EQ(bookHotel(s).value("orderId", ""), "880005");
            const Json paid = payPart(s, "2020.000000");
            EXPECT_EQ(paid.value("status", ""), "200") << paid.dump();
            EXPECT_EQ(wallet(s), "296.50");
            Json detail = call(s, "/order/getOrderDetail.action", "03", {{"orderId", "880001"}});
            EXPECT_EQ(detail["data"].value("orderStatusDesc", ""), "待付款") << detail.dump();

            const std::string listed = mallList(s);
            EXPECT_NE(listed.find(water.get<std::string>()), std::string::npos) << listed;
            const Json placed = placeWater(s);
            ASSERT_TRUE(placed.is_object()) << placed.dump();
            EXPECT_NE(mallList(s).find(placed.value("orderCode", "")), std::string::npos);
            const Json cases = call(s, "/afterSeller/getReturnFlowList.action", "01",
                                    {{"pageNo", "1"}, {"pageSize", "10"}, {"operationType", "1"}});
            EXPECT_EQ(cases.value("status", ""), "200") << cases.dump();
            close(s);
        }
}

}  // namespace sandboxtest
