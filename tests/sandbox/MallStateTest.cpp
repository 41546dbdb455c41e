#include "sandbox/lib/Settings.h"
#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/MallState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using sandbox::Catalogue;
using sandbox::MallState;
using sandbox::OrderAction;
using sandbox::OrderRequestStore;
namespace status = sandbox::orderstatus;

const Catalogue& catalogue() { return Catalogue::shared(sandbox::defaultDataDir(testsupport::sourceDir()) / "mall"); }

// Two stores' worth of an order: store 2004 (SKU 100001001, with a major delivery option) and
// the store of SKU 100003003.
std::vector<OrderRequestStore> twoStores(std::int64_t firstQuantity = 2) {
    const auto* a = catalogue().skuById("100001001");
    const auto* b = catalogue().skuById("100003003");
    const auto* sa = catalogue().store(a->goods->storeId);
    const auto* sb = catalogue().store(b->goods->storeId);
    return {OrderRequestStore{sa->storeId, sa->majorOption()->id, "请尽快发货", {{"100001001", firstQuantity}}},
            OrderRequestStore{sb->storeId, sb->majorOption()->id, std::nullopt, {{"100003003", 1}}}};
}

sandbox::OrderRow placeFor(MallState& state, const std::string& member) {
    auto priced = state.price(twoStores());
    EXPECT_TRUE(priced.refusal.empty()) << priced.refusal;
    return state.place(member, priced, {{"consignee", "张伟"}});
}

TEST(MallStateTest, PricesOrdersFromTheCatalogueExactly) {
    MallState state(catalogue(), {});
    auto priced = state.price(twoStores());
    ASSERT_TRUE(priced.refusal.empty());
    auto a = Catalogue::quantityPrice(*catalogue().skuById("100001001"), 2);
    auto b = Catalogue::quantityPrice(*catalogue().skuById("100003003"), 1);
    EXPECT_EQ(priced.goods, a->totalAmount + b->totalAmount);
    EXPECT_EQ(priced.points, a->totalPoints + b->totalPoints);
    EXPECT_EQ(priced.total, priced.goods + priced.delivery);
    const auto* store = catalogue().store(priced.stores[1].storeId);
    EXPECT_EQ(priced.stores[1].delivery,
              *catalogue().deliveryFee(store->storeId, store->majorOption()->id, b->totalAmount));

    struct Case {
        const char* name;
        std::function<void(std::vector<OrderRequestStore>&)> change;
        const char* refusal;
    } cases[] = {
        {"unknown store", [](auto& s) { s[0].storeId = "9"; }, "店铺不存在"},
        {"unknown option", [](auto& s) { s[0].deliveryId = "9"; }, "请选择配送方式"},
        {"another store's SKU", [](auto& s) { s[0].lines[0].skuId = "100003003"; }, "商品不属于该店铺"},
        {"same SKU twice", [](auto& s) { s[0].lines.push_back(s[0].lines[0]); }, "订单中商品重复"},
        {"same store twice", [](auto& s) { s[1] = s[0]; }, "订单中店铺重复"},
        {"no pieces", [](auto& s) { s[0].lines[0].quantity = 0; }, "商品数量不正确"},
        {"beyond stock", [](auto& s) { s[0].lines[0].quantity = 9000; }, "商品库存不足"},
        {"no lines", [](auto& s) { s[1].lines.clear(); }, "请选择要购买的商品"},
        {"unknown SKU", [](auto& s) { s[1].lines[0].skuId = "1"; }, "商品不存在"},
        {"long message", [](auto& s) { s[0].message = std::string(700, 'x'); }, "给卖家的留言不能超过200字"},
    };
    for (const auto& c : cases) {
        auto stores = twoStores();
        c.change(stores);
        EXPECT_EQ(state.price(stores).refusal, c.refusal) << c.name;
    }
    EXPECT_EQ(state.price({}).refusal, "请选择要购买的商品");
}

TEST(MallStateTest, CartsMergeCheckStockAndChangeSkusWithinAProduct) {
    MallState state(catalogue(), {}, {{"m", {{{"productSKUId", "100001001"}, {"quantity", "2"}}}}});
    EXPECT_EQ(state.cartPieces("m"), 2);
    EXPECT_EQ(state.addToCart("m", "100001001", 3), "");
    EXPECT_EQ(state.addToCart("m", "100003003", 1), "");
    EXPECT_EQ(state.cart("m").front().quantity, 5);
    EXPECT_EQ(state.addToCart("m", "100001001", 9000), "商品库存不足");
    EXPECT_EQ(state.addToCart("m", "nope", 1), "商品不存在");
    EXPECT_EQ(state.setCartQuantity("m", "100002001", 1), "购物车中没有该商品");
    EXPECT_EQ(state.setCartQuantity("other", "100001001", 1), "购物车中没有该商品");
    EXPECT_EQ(state.replaceCartSku("m", "100001001", "100003003", 1), "只能更换同一商品的规格");
    EXPECT_EQ(state.replaceCartSku("m", "100001001", "100001002", 4), "");
    EXPECT_EQ(state.cart("m").front().skuId, "100001002");  // keeps its place
    EXPECT_EQ(state.addToCart("m", "100001001", 1), "");
    EXPECT_EQ(state.replaceCartSku("m", "100001001", "100001002", 1), "");  // merges
    ASSERT_EQ(state.cart("m").size(), 2u);
    EXPECT_EQ(state.cart("m").front().quantity, 5);
    EXPECT_EQ(state.removeFromCart("m", {"100003003", "100001009"}), "购物车中没有该商品");
    EXPECT_EQ(state.cart("m").size(), 2u);  // nothing removed
    EXPECT_EQ(state.removeFromCart("m", {"100003003"}), "");
    EXPECT_EQ(state.cartPieces("m"), 5);
}

TEST(MallStateTest, PlacingSplitsByStoreAndEmptiesThoseCartLines) {
    MallState state(
        catalogue(), {},
        {{"m",
          {{{"productSKUId", "100001001"}, {"quantity", "1"}}, {{"productSKUId", "100002001"}, {"quantity", "1"}}}}});
    auto order = placeFor(state, "m");
    EXPECT_EQ(order.status, status::kAwaitingPayment);
    ASSERT_EQ(order.children.size(), 2u);
    EXPECT_EQ(order.children[0].message.value_or(""), "请尽快发货");
    EXPECT_EQ(order.children[0].lines[0].quantity, 2);
    EXPECT_NE(order.orderCode, order.children[0].orderCode);
    EXPECT_EQ(order.total, order.children[0].total + order.children[1].total);
    ASSERT_EQ(state.cart("m").size(), 1u);
    EXPECT_EQ(state.cart("m").front().skuId, "100002001");
    EXPECT_EQ(state.orders("m").size(), 1u);
    EXPECT_EQ(state.orders("m", 1).size(), 1u);
    EXPECT_TRUE(state.orders("m", 3).empty());
    EXPECT_TRUE(state.orders("other").empty());
    EXPECT_EQ(state.unpaidOrders().size(), 1u);
}

// A page of the list reads only its own orders, newest first, after the tab's filter and without
// deleted ones: the pages together are the whole list.
TEST(MallStateTest, AListPageHoldsItsSliceOfTheWholeList) {
    MallState state(catalogue(), {});
    std::vector<std::string> codes;  // newest first
    for (int i = 0; i < 5; ++i) codes.insert(codes.begin(), placeFor(state, "m").orderCode);
    ASSERT_TRUE(state.markPaid(codes[1]));  // now awaiting shipment
    ASSERT_TRUE(state.cancel("m", codes[3]).done());
    ASSERT_TRUE(state.remove("m", codes[3]).done());
    placeFor(state, "other");
    auto codesOf = [](const std::vector<sandbox::OrderRow>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r.orderCode);
        return out;
    };
    struct Case {
        int filter;
        std::int64_t offset, limit;
        std::vector<std::string> expected;
    } cases[] = {
        {0, 0, 2, {codes[0], codes[1]}},
        {0, 2, 2, {codes[2], codes[4]}},
        {0, 4, 2, {}},
        {0, 0, 50, {codes[0], codes[1], codes[2], codes[4]}},
        {1, 1, 2, {codes[2], codes[4]}},
        {2, 0, 2, {codes[1]}},
        {2, 1, 2, {}},
    };
    for (const auto& c : cases) {
        auto page = state.orders("m", c.filter, c.offset, c.limit);
        EXPECT_EQ(codesOf(page), c.expected) << c.filter << " " << c.offset;
        // The same orders, whole, as the full list holds them.
        auto all = state.orders("m", c.filter);
        for (std::size_t i = 0; i < page.size(); ++i) {
            const auto& whole = all[std::size_t(c.offset) + i];
            EXPECT_EQ(page[i].children.size(), whole.children.size());
            EXPECT_EQ(page[i].total, whole.total);
            EXPECT_EQ(page[i].children[0].lines.size(), whole.children[0].lines.size());
        }
    }
}

// A kept statement is lent to one holder at a time: a second holder of the same text gets its own,
// and each steps through its rows on its own.
TEST(MallStateTest, AKeptStatementIsLentToOneHolderAtATime) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    {
        sandbox::SqlStatementCache cache;
        sandbox::SqlStatement(db, "CREATE TABLE t (n INTEGER)").run();
        sandbox::SqlStatement(db, "INSERT INTO t VALUES (1), (2), (3)").run();
        static const char* const kRows = "SELECT n FROM t WHERE n >= ? ORDER BY n";
        for (int round = 0; round < 2; ++round) {  // the second round reuses the kept statement
            sandbox::SqlStatement outer(cache, db, kRows);
            outer.bind(1, 2);
            ASSERT_TRUE(outer.step());
            EXPECT_EQ(outer.integer(0), 2);
            {
                sandbox::SqlStatement inner(cache, db, kRows);
                inner.bind(1, 1);
                std::vector<std::int64_t> seen;
                while (inner.step()) seen.push_back(inner.integer(0));
                EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 3}));
            }
            ASSERT_TRUE(outer.step());
            EXPECT_EQ(outer.integer(0), 3);
            EXPECT_FALSE(outer.step());
        }
        cache.clear();
    }
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);  // nothing of the cache left open
}

// What a buyer may do from each status: the status table of the order records.
TEST(MallStateTest, BuyerActionsFollowTheStatusTable) {
    struct Row {
        int status;
        bool cancel, remove, confirm, remind;
    } rows[] = {
        {status::kAwaitingPayment, true, false, false, false},
        {status::kAwaitingPaymentService, true, false, false, false},
        {status::kAwaitingReview, false, true, false, false},
        {status::kAwaitingShipment, false, false, false, true},
        {status::kAwaitingShipmentService, false, false, false, true},
        {status::kAwaitingReceipt, false, false, true, false},
        {status::kCompleted, false, true, false, false},
        {status::kCompletedService, false, true, false, false},
        {status::kService, false, false, false, false},
        {status::kCancelRequested, false, true, false, false},
        {status::kCancelled, false, true, false, false},
        {77, false, true, false, false},
    };
    MallState state(catalogue(), {});
    for (const auto& r : rows) {
        auto order = placeFor(state, "m");
        auto attempt = [&](OrderAction (MallState::*act)(const std::string&, const std::string&)) -> OrderAction {
            EXPECT_TRUE(state.forceStatus(order.orderCode, r.status)) << r.status;
            return (state.*act)("m", order.orderCode);
        };
        EXPECT_EQ(attempt(&MallState::cancel).done(), r.cancel) << r.status;
        EXPECT_EQ(attempt(&MallState::confirmReceipt).done(), r.confirm) << r.status;
        EXPECT_EQ(attempt(&MallState::remind).done(), r.remind) << r.status;
        auto removed = attempt(&MallState::remove);
        EXPECT_EQ(removed.done(), r.remove) << r.status;
        if (!removed.done()) {
            EXPECT_EQ(removed.outcome, OrderAction::Outcome::NotAllowed);
            EXPECT_EQ(removed.message, "订单当前状态不能删除");
        }
        EXPECT_EQ(status::showText(r.status).empty(), false);
    }
}

TEST(MallStateTest, OrdersMoveOnByPaymentShipmentAndReceiptPerStore) {
    MallState state(catalogue(), {});
    auto order = placeFor(state, "m");
    const std::string first = order.children[0].orderCode, second = order.children[1].orderCode;
    EXPECT_FALSE(state.ship(order.orderCode));  // not paid yet
    EXPECT_EQ(state.confirmReceipt("m", first).outcome, OrderAction::Outcome::NotAllowed);
    EXPECT_TRUE(state.markPaid(std::to_string(order.orderId)));
    EXPECT_FALSE(state.markPaid(order.orderCode));  // once
    EXPECT_EQ(state.cancel("m", order.orderCode).message, "订单当前状态不能取消");
    EXPECT_TRUE(state.ship(first));
    auto now = *state.orderOf("m", order.orderCode);
    EXPECT_EQ(now.child(first)->status, status::kAwaitingReceipt);
    EXPECT_EQ(now.status, status::kAwaitingShipment);  // the other store has not shipped
    EXPECT_TRUE(state.confirmReceipt("m", first).done());
    EXPECT_TRUE(state.ship(second));
    auto done = state.confirmReceipt("m", order.orderCode);
    ASSERT_TRUE(done.done());
    EXPECT_EQ(done.order->status, status::kCompleted);
    EXPECT_FALSE(state.unpaidOrders().size());

    auto h = state.history(order.orderCode);
    ASSERT_FALSE(h.empty());
    EXPECT_EQ(h.back().to, status::kCompleted);
    EXPECT_EQ(h.back().actor, "member");
}

TEST(MallStateTest, AnotherMembersOrderIsNotFound) {
    MallState state(catalogue(), {});
    auto order = placeFor(state, "m");
    for (const auto& code : {order.orderCode, order.children[0].orderCode}) {
        EXPECT_FALSE(state.orderOf("x", code));
        auto refused = state.cancel("x", code);
        EXPECT_EQ(refused.outcome, OrderAction::Outcome::NotFound);
        EXPECT_EQ(refused.message, "订单不存在");
        EXPECT_EQ(state.remove("x", code).outcome, OrderAction::Outcome::NotFound);
    }
    EXPECT_EQ(state.confirmReceiptById("x", std::to_string(order.orderId)).outcome, OrderAction::Outcome::NotFound);
    EXPECT_EQ(state.orderOf("m", order.orderCode)->status, status::kAwaitingPayment);
    EXPECT_TRUE(state.cancel("m", order.children[1].orderCode).done());  // a child code cancels the order
    EXPECT_TRUE(state.remove("m", order.orderCode).done());
    EXPECT_FALSE(state.orderOf("m", order.orderCode));  // deleted orders are gone for the member
    EXPECT_EQ(state.remove("m", order.orderCode).outcome, OrderAction::Outcome::NotFound);
}

TEST(MallStateTest, AFileKeepsCartsAndOrdersAcrossRestarts) {
    testsupport::TempDir dir;
    auto file = dir.path() / "state" / "mall.sqlite";
    nlohmann::ordered_json seed = {{"m", {{{"productSKUId", "100002001"}, {"quantity", "3"}}}}};
    std::string code;
    {
        MallState state(catalogue(), file, seed);
        code = placeFor(state, "m").orderCode;
        state.markPaid(code);
        state.removeFromCart("m", {"100002001"});
    }
    MallState again(catalogue(), file, seed);
    auto order = again.orderOf("m", code);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->status, status::kAwaitingShipment);
    EXPECT_EQ(order->address["consignee"], "张伟");
    EXPECT_EQ(again.cartPieces("m"), 0);  // the fixture seeds a new database only
    auto next = placeFor(again, "m");
    EXPECT_GT(next.orderId, order->orderId);
}

// A commit SQLite does not make (here refused by its commit hook, as it ends one it cannot write)
// is reported, and neither the cart, the stock nor the order keeps any part of it.
TEST(MallStateTest, ACommitThatFailsIsReportedAndKeepsNothing) {
    testsupport::TempDir dir;
    auto file = dir.path() / "mall.sqlite";
    const nlohmann::ordered_json seed = {{"m", {{{"productSKUId", "100001001"}, {"quantity", "2"}}}}};
    std::string code;
    std::int64_t stock = 0;
    {
        MallState state(catalogue(), file, seed);
        code = placeFor(state, "m").orderCode;
        stock = state.stockLeft("100001001");
        auto refuseCommits = [&](bool refuse) {
            state.withDatabase(
                [&](sqlite3* db) { sqlite3_commit_hook(db, refuse ? +[](void*) { return 1; } : nullptr, nullptr); });
        };
        struct Case {
            const char* name;
            std::function<void()> change;
        } cases[] = {
            {"add to the cart", [&] { state.addToCart("m", "100002001", 1); }},
            {"place", [&] { placeFor(state, "m"); }},
            {"mark paid", [&] { state.markPaid(code); }},
            {"cancel", [&] { state.cancel("m", code); }},
        };
        refuseCommits(true);
        for (const auto& c : cases) {
            try {
                c.change();
                ADD_FAILURE() << c.name << ": told done";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("mall state"), std::string::npos) << c.name << ": " << e.what();
            }
        }
        refuseCommits(false);
        // Nor is the connection left inside the failed transaction: the next change is kept.
        EXPECT_EQ(state.addToCart("m", "100002001", 1), "");
    }
    MallState again(catalogue(), file, seed);
    EXPECT_EQ(again.cartPieces("m"), 1);
    EXPECT_EQ(again.stockLeft("100001001"), stock);
    auto orders = again.orders("m");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].orderCode, code);
    EXPECT_EQ(orders[0].status, status::kAwaitingPayment);
}

}  // namespace
