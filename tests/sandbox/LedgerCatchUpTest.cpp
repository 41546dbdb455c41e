// A stop inside a request: the ledger and a business write their files one after the other, and a
// stop between the two (imitated by putting a business's file back as it was before the request,
// while the sandbox is stopped) leaves them apart. The next start brings the business in line
// with the ledger: paid there moves on as paid, closed there closes with its stock freed, an order
// only one side kept goes, and the coupons of a paid step move once.
#include "TravelSandbox.h"

#include <functional>

namespace sandboxtest {

class LedgerCatchUpTest : public TravelSandboxTest {
protected:
    Sandbox open() {
        Sandbox s = openSandbox();
        s.server->createSession(kMember, kImei);  // the local services know the member by its device
        return s;
    }
    // The files of the state folder named, kept aside as they are now and put back later.
    void keepAside(const std::vector<std::string>& files) {
        std::filesystem::create_directories(aside.path());
        for (const auto& name : files)
            for (const char* end : {"", "-wal", "-shm"}) {
                const auto from = state.path() / (name + end), to = aside.path() / (name + end);
                std::filesystem::remove(to);
                if (std::filesystem::exists(from)) std::filesystem::copy_file(from, to);
            }
    }
    void putBack(const std::vector<std::string>& files) {
        for (const auto& name : files)
            for (const char* end : {"", "-wal", "-shm"}) {
                const auto from = aside.path() / (name + end), to = state.path() / (name + end);
                std::filesystem::remove(to);
                if (std::filesystem::exists(from)) std::filesystem::copy_file(from, to);
            }
    }
    // The mall's SKU with a single piece in stock (539.80 and 10 coupons).
    Json placeLastPiece(Sandbox& s) {
        return parse(s.client->Post("/sandbox/mall/orders/place?member=100861&skus=100061002:1", "", "text/plain"));
    }
    Json payInFull(Sandbox& s, const std::string& business, const Json& order, const std::string& amount) {
        Json paid = confirm(s, business, order.value("orderId", ""), order.value("orderCode", ""), amount, amount,
                            "vtr_wallet");
        EXPECT_EQ(paid["status"], "200") << paid.dump();
        return paid;
    }

    testsupport::TempDir aside;
};

TEST_F(LedgerCatchUpTest, AStartBringsEachBusinessInLineWithTheLedger) {
    using Step = std::function<Json(Sandbox&, const Json&)>;  // answers the order it made, if any
    using Shown = std::function<std::string(Sandbox&, const Json&)>;
    struct Case {
        const char* name;
        std::vector<std::string> files;  // what the stop kept from being written
        Step place;                      // before the stop's request (may make nothing)
        Step request;                    // the request the stop cut short
        Shown shown;
        std::string before, after;  // shown before the request, and at every start after the stop
        std::string coupons;        // after the stop, at every start
        Shown lastPiece;            // the mall's last piece, as ordering it shows
        std::string lastPieceAfter;
        std::string ledgerEdit;  // what the stop kept from the ledger's file ("ID": the order's id)
    };
    // The order's registration, with the coupons it held back in the account.
    const std::string kUnregistered =
        "DELETE FROM ledger_orders WHERE order_id = 'ID'; "
        "UPDATE ledger_accounts SET amount = 1250 WHERE account = 'coupons:100861'";
    auto mallShown = [this](Sandbox& s, const Json& placed) {
        Json d = call(s, "/order/getOrderDetail.action", "01", {{"orderCode", placed.value("orderCode", "")}});
        return d["data"].value("status", std::string("<none>")) + " " + d["data"].value("orderShowStatus", "");
    };
    auto flowerShown = [this](Sandbox& s, const Json& placed) {
        const Json orders = list(s, "04");
        const Json* o = orderIn(orders, placed.value("orderId", ""));
        return o ? o->value("status", "") + " " + o->value("orderShowStatus", "") : std::string("<not listed>");
    };
    auto billShown = [this](Sandbox& s, const Json& placed) {
        Json unpaid = orderCentre(s, "vtrorder/OrderList", {{"Status", "0"}, {"PageIndex", "1"}, {"PageSize", "20"}});
        Json status = orderCentre(s, "OrderCommon/GetOrderStatus", {{"OrderNo", placed.value("o2o", "")}});
        return std::to_string(unpaid["Data"]["Details"].size()) + " " + status.value("Remark", "");
    };
    auto lastPiece = [this](Sandbox& s, const Json&) {
        Json placed = placeLastPiece(s);
        return placed.value("status", "") == "200" ? std::string("placed") : messageOf(placed);
    };
    auto nothing = [](Sandbox&, const Json&) { return Json(); };
    auto bill = [this](Sandbox& s, const Json&) { return merchantBill(s); };
    const std::vector<Case> cases = {
        {"mall order paid",
         {"mall.sqlite"},
         [this](Sandbox& s, const Json&) { return placeLastPiece(s)["data"]; },
         [this](Sandbox& s, const Json& o) { return payInFull(s, "01", o, o.value("orderTotalAmount", "") + "0000"); },
         mallShown,
         "10 待付款",
         "30 待发货",
         "1240",
         lastPiece,
         "商品已售罄"},
        {"mall order cancelled",
         {"mall.sqlite"},
         [this](Sandbox& s, const Json&) { return placeLastPiece(s)["data"]; },
         [this](Sandbox& s, const Json& o) {
             return call(s, "/order/cancelOrder.action", "01", {{"orderCode", o.value("orderCode", "")}});
         },
         mallShown,
         "10 待付款",
         "-20 已取消",
         "1250",
         lastPiece,
         "placed"},
        {"mall order the ledger never registered",
         {},
         nothing,
         [this](Sandbox& s, const Json&) { return placeLastPiece(s)["data"]; },
         mallShown,
         "",
         "-20 已取消",
         "1250",
         lastPiece,
         "placed",
         kUnregistered},
        {"flowers paid",
         {"flower.sqlite"},
         [this](Sandbox& s, const Json&) { return orderFlowers(s); },
         [this](Sandbox& s, const Json& o) { return payInFull(s, "04", o, "476.000000"); },
         flowerShown,
         "1 未支付",
         "2 已支付",
         "1346"},
        {"flowers cancelled",
         {"flower.sqlite"},
         [this](Sandbox& s, const Json&) { return orderFlowers(s); },
         [this](Sandbox& s, const Json& o) {
             return call(s, "/order/cancelOrder.action", "04", {{"orderCode", o.value("orderCode", "")}});
         },
         flowerShown,
         "1 未支付",
         "6 订单取消",
         "1250"},
        {"flowers the ledger never registered",
         {},
         nothing,
         [this](Sandbox& s, const Json&) { return orderFlowers(s); },
         flowerShown,
         "",
         "6 订单取消",
         "1250",
         {},
         "",
         kUnregistered},
        {"merchant bill paid",
         {"mall.sqlite"},
         bill,
         [this](Sandbox& s, const Json& o) { return payInFull(s, "08", o, "88.000000"); },
         billShown,
         "1 订单未支付",
         "0 支付成功",
         "1220"},
        {"merchant bill closed unpaid",
         {"mall.sqlite"},
         bill,
         [this](Sandbox& s, const Json&) {
             clockAt = clockAt.load() + 121 * 60;
             EXPECT_EQ(coupons(s), "1250");
             return Json();
         },
         billShown,
         "1 订单未支付",
         "0 订单未支付",
         "1250"},
        {"tickets paid",
         {"mall.sqlite"},
         [this](Sandbox& s, const Json&) {
             return Json{{"orderId", buyTickets(s, 2)["data"].value("c2b_order_id", "")}};
         },
         [this](Sandbox& s, const Json& o) { return payInFull(s, "08", o, "360.000000"); },
         [this](Sandbox& s, const Json&) {
             Json rows = travelOrders(s)["data"];
             return rows.empty() ? std::string("<not listed>") : rows[0].value("payWay", std::string());
         },
         "待支付",
         "在线支付",
         "1210"},
        {"coupon-only bill never written",
         {"mall.sqlite"},
         nothing,
         [this](Sandbox& s, const Json&) {
             return parse(s.client->Post("/sandbox/local/merchant-order?member=100861&merId=1001&amount=0&coupon=30"));
         },
         [](Sandbox&, const Json&) { return std::string(); },
         "",
         "",
         "1250"},
        {"upgrade paid",
         {"state.sqlite"},
         [this](Sandbox& s, const Json&) {
             auto record = s.server->member(kMember);
             (*record)["userLevel"] = "0";
             s.server->members().put(std::move(*record));
             return call(s, "/order/memberUpgrade.action", "", {{"orderType", "4"}, {"isBuyPolicy", "0"}})["data"];
         },
         [this](Sandbox& s, const Json& o) { return payInFull(s, "01", o, "100.000000"); },
         [](Sandbox& s, const Json&) { return s.server->member(kMember)->value("userLevel", std::string()); },
         "0",
         "1",
         "2250"},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(state.path());
        std::filesystem::create_directories(state.path());
        clockAt = kNewYearMorning;
        Sandbox first = open();
        first.server->ledger().setWallet(kMember, 500000);
        Json order = c.place(first, Json());
        if (!c.before.empty()) EXPECT_EQ(c.shown(first, order), c.before);
        close(first);

        keepAside(c.files);
        Sandbox cut = open();
        if (Json made = c.request(cut, order); order.is_null()) order = made;
        close(cut);
        putBack(c.files);
        if (!c.ledgerEdit.empty()) {
            std::string edit = c.ledgerEdit;
            edit.replace(edit.find("ID"), 2, order.value("orderId", ""));
            ASSERT_NO_FATAL_FAILURE(onLedgerFile(edit));
        }

        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start ? "started again" : "the start after the stop");
            Sandbox s = open();
            EXPECT_EQ(c.shown(s, order), c.after);
            EXPECT_EQ(coupons(s), c.coupons);
            if (c.lastPiece && start == 1) EXPECT_EQ(c.lastPiece(s, order), c.lastPieceAfter);
            close(s);
        }
    }
}

// A table paid with the card whose own write a stop cut short: the payment sent again pays the
// table and takes its 15 coupons once.
TEST_F(LedgerCatchUpTest, ATableCardPaymentSentAgainAfterAStopTakesItsCouponsOnce) {
    Sandbox first = open();
    const std::string orderId = playAnHour(first);
    close(first);
    keepAside({"mall.sqlite"});
    Sandbox cut = open();
    const Json pay{{"payType", "0"}, {"cardNo", "8800100861"}, {"merId", "9001"}, {"orId", orderId}};
    Json paid = billiards(cut, "PaySettle", pay);
    ASSERT_EQ(paid.value("code", -1), 0) << paid.dump();
    close(cut);
    putBack({"mall.sqlite"});

    Sandbox again = open();
    EXPECT_EQ(coupons(again), "1235");
    Json retried = billiards(again, "PaySettle", pay);
    EXPECT_EQ(retried.value("code", -1), 0) << retried.dump();
    EXPECT_EQ(coupons(again), "1235");
    EXPECT_EQ(couponCard(again).value("card", ""), "455.00");
    EXPECT_EQ(billiards(again, "PaySettle", pay).value("msg", ""), "订单已支付");
    close(again);
}

}  // namespace sandboxtest
