#include "SandboxTestSupport.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/StateDatabase.h"
#include "sandbox/lib/StateDocs.h"
#include "sandbox/lib/mall/MallState.h"

namespace sandboxtest {

namespace {

using sandbox::PayStatus;
namespace cashier = sandbox::cashier;

sandbox::PayableOrder payable(const std::string& member, int type, const std::string& id, std::int64_t cents) {
    sandbox::PayableOrder o;
    o.memberId = member;
    o.cashierType = type;
    o.orderId = id;
    o.orderCode = "C" + id;
    o.amountCents = cents;
    return o;
}

// The paid hook of an order the ledger alone keeps: no business has a record of it to move on (the
// businesses' own hooks refuse the payment of an order they do not know).
void noBusiness(const sandbox::PayableOrder&) {}

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

class LedgerTest : public SandboxTest {
protected:
    sandbox::Ledger& ledger() { return server->ledger(); }
    testsupport::TempDir state;
};

// 张伟 (100861) opens with ¥326.50 and 1250 coupons; 李娜 (100862) with ¥58.80 and 80.
TEST_F(LedgerTest, AccountsAndPartPaidOrdersAreAsTheyWereAfterARestart) {
    restartOver(state.path());
    ASSERT_TRUE(ledger().addHoldingCoupons(payable("100861", cashier::kFlower, "880001", 47600), 200));
    ASSERT_TRUE(ledger().payFromWallet(cashier::kFlower, "880001", "100861", 32650));
    EXPECT_EQ(ledger().wallet("100861"), 0);
    EXPECT_EQ(ledger().coupons("100861"), 1050);

    restartOver(state.path());
    auto kept = ledger().find(cashier::kFlower, "880001");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->status, PayStatus::Unpaid);
    EXPECT_EQ(kept->dueCents(), 14950);
    EXPECT_EQ(kept->walletCents, 32650);
    EXPECT_EQ(kept->couponsHeld, 200);
    EXPECT_EQ(server->member("100861")->value("points", ""), "1050");

    // Only the member who paid may cancel; what he paid goes back to him, not to the canceller.
    EXPECT_FALSE(ledger().cancel(cashier::kFlower, "880001", "100862"));
    auto back = ledger().cancel(cashier::kFlower, "880001", "100861");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->walletCents, 32650);
    EXPECT_EQ(back->coupons, 200);
    EXPECT_FALSE(ledger().cancel(cashier::kFlower, "880001", "100861"));
    EXPECT_FALSE(ledger().payFromWallet(cashier::kFlower, "880001", "100861", 100));

    restartOver(state.path());
    EXPECT_EQ(ledger().wallet("100861"), 32650);
    EXPECT_EQ(ledger().coupons("100861"), 1250);
    EXPECT_EQ(ledger().wallet("100862"), 5880);
    EXPECT_EQ(ledger().find(cashier::kFlower, "880001")->status, PayStatus::Closed);
}

// One id under two cashier types is two orders: cancelling one leaves the other and its payer alone.
TEST_F(LedgerTest, TheTypeAndTheIdNameAnOrder) {
    ledger().add(payable("100861", cashier::kFlower, "880001", 17600));
    ledger().add(payable("100862", cashier::kTaxi, "880001", 5880), noBusiness);
    ASSERT_TRUE(ledger().payFromWallet(cashier::kTaxi, "880001", "100862", 5880));
    EXPECT_EQ(ledger().find(cashier::kTaxi, "880001")->status, PayStatus::Paid);
    auto back = ledger().cancel(cashier::kFlower, "880001", "100861");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->walletCents, 0);
    EXPECT_EQ(ledger().wallet("100861"), 32650);
    EXPECT_EQ(ledger().wallet("100862"), 0);
    EXPECT_EQ(ledger().find(cashier::kTaxi, "880001")->status, PayStatus::Paid);
}

TEST_F(LedgerTest, AccountsNeverGoBelowZeroAndTwoOrdersCannotHoldTheSameCoupons) {
    EXPECT_FALSE(ledger().moveWallet("100862", -5881));
    EXPECT_EQ(ledger().moveWallet("100862", -5880), 0);
    EXPECT_FALSE(ledger().payFromWallet(cashier::kMall, "none", "100862", 1));
    // 李娜's 80 coupons, asked for by eight orders of 30 at once: two are placed.
    std::vector<std::thread> threads;
    std::atomic<int> placed{0};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            if (ledger().addHoldingCoupons(payable("100862", cashier::kLocal, std::to_string(700 + i), 0), 30))
                ++placed;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(placed.load(), 2);
    EXPECT_EQ(ledger().coupons("100862"), 20);
    EXPECT_EQ(ledger().ordersOf("100862", cashier::kLocal).size(), 2u);
}

// A refund gives the wallet part back to the wallet and keeps the fee from the outside part.
TEST_F(LedgerTest, ARefundGivesTheWalletPartBackAndKeepsTheFee) {
    ledger().add(payable("100861", cashier::kHotel, "880050", 160100), noBusiness);
    ASSERT_TRUE(ledger().payFromWallet(cashier::kHotel, "880050", "100861", 32650));
    auto trade = ledger().openTrade(cashier::kHotel, "880050", "ZFB_APP", 127450);
    EXPECT_EQ(ledger().settle(trade.tradeItemCode), "");
    auto back = ledger().refund(cashier::kHotel, "880050", "100861", 5000);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->walletCents, 32650);
    EXPECT_EQ(back->outsideCents, 122450);
    EXPECT_EQ(ledger().wallet("100861"), 32650);
    EXPECT_FALSE(ledger().refund(cashier::kHotel, "880050", "100861"));
}

// Refunds of parts of one order (after-sale cases) split each share between the wallet and the card
// as they paid, never give a part more than is left of it, give each key once, also after a
// restart, and leave a later whole refund only the rest.
TEST_F(LedgerTest, PartRefundsNeverGiveBackMoreThanEachPartPaid) {
    restartOver(state.path());
    ASSERT_TRUE(ledger().addHoldingCoupons(payable("100861", cashier::kHotel, "880070", 10000), 10, noBusiness));
    ASSERT_TRUE(ledger().payFromWallet(cashier::kHotel, "880070", "100861", 3000));
    auto trade = ledger().openTrade(cashier::kHotel, "880070", "ZGYL_APP", 7000);
    ASSERT_EQ(ledger().settle(trade.tradeItemCode), "");
    struct Step {
        const char* key;
        std::int64_t cents, coupons;
        std::int64_t wallet, card, couponsBack;
        bool givenNow;
    };
    const Step steps[] = {
        {"RF1", 5000, 4, 1500, 3500, 4, true},
        {"RF2", 3333, 4, 999, 2334, 4, true},
        // Only 5.01 of the wallet part and 11.66 of the card part are left, and 2 coupons.
        {"RF3", 5000, 5, 501, 1166, 2, true},
        {"RF1", 5000, 4, 1500, 3500, 4, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        auto back = ledger().refundPart(cashier::kHotel, "880070", step.key, step.cents, step.coupons);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->walletCents, step.wallet);
        EXPECT_EQ(back->outsideCents, step.card);
        EXPECT_EQ(back->coupons, step.couponsBack);
        EXPECT_EQ(back->givenNow, step.givenNow);
    }
    restartOver(state.path());
    EXPECT_FALSE(ledger().refundPart(cashier::kHotel, "880070", "RF2", 3333, 4)->givenNow);
    EXPECT_EQ(ledger().wallet("100861"), 32650);
    EXPECT_EQ(ledger().coupons("100861"), 1250);
    EXPECT_EQ(ledger().refundedThrough(trade.tradeItemCode), 7000);
    auto rest = ledger().refund(cashier::kHotel, "880070", "100861");
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->walletCents + rest->outsideCents + rest->coupons, 0);
    EXPECT_EQ(ledger().wallet("100861"), 32650);
}

// One sandbox a folder (a second is refused), and its numbers go on where the last start left them.
TEST_F(LedgerTest, OrderNumbersNeverRepeatAcrossRestartsOverOneFolder) {
    restartOver(state.path());
    sandbox::Server other(settings, sandbox::defaultDataDir(testsupport::sourceDir()));
    EXPECT_THROW(other.keepStateIn(state.path()), std::runtime_error);
    std::set<std::int64_t> seen;
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(seen.insert(ledger().nextOrderNumber()).second);
    EXPECT_EQ(*seen.begin(), 880001);
    restartOver(state.path());
    EXPECT_EQ(ledger().nextOrderNumber(), 880041);
}

// A signed-in member stays signed in across a restart; the kept file holds no token that signs in.
TEST_F(LedgerTest, SessionsMembersAndTheRoutesStateAreKept) {
    restartOver(state.path());
    std::string token = server->createSession("100861", "device-1");
    server->withState([](Json& root) { return root["note"] = "kept"; });

    restartOver(state.path());
    EXPECT_EQ(server->userIdForToken(token), "100861");
    EXPECT_EQ(server->withState([](Json& root) { return root.value("note", ""); }), "kept");
    for (const auto& file : std::filesystem::directory_iterator(state.path()))  // the log beside it too
        EXPECT_EQ(fileBytes(file.path()).find(token), std::string::npos) << file.path();
    server->revokeSession(token);
    restartOver(state.path());
    EXPECT_FALSE(server->userIdForToken(token));
}

// The same signed submission is placed once, also after a restart; the app's next one is new.
TEST_F(LedgerTest, AReplayedSubmissionIsRefusedInsideTheWindow) {
    restartOver(state.path());
    EXPECT_TRUE(ledger().claimSubmission("k1", 1000, 1800));
    EXPECT_FALSE(ledger().claimSubmission("k1", 1011, 1800));
    restartOver(state.path());
    EXPECT_FALSE(ledger().claimSubmission("k1", 2700, 1800));
    EXPECT_TRUE(ledger().claimSubmission("k2", 2700, 1800));
    EXPECT_TRUE(ledger().claimSubmission("k1", 2801, 1800));
}

// After a restart a paid order is read from the file when first asked for, by whichever key names
// it, with its trade and part refund; the statement reads the journal of the file.
TEST_F(LedgerTest, APaidOrderIsReadFromTheFileWhenAskedForAfterARestart) {
    restartOver(state.path());
    ledger().add(payable("100861", cashier::kMall, "880001", 10000), noBusiness);
    ASSERT_TRUE(ledger().payFromWallet(cashier::kMall, "880001", "100861", 4000));
    auto trade = ledger().openTrade(cashier::kMall, "880001", "ZGYL_APP", 6000);
    ASSERT_EQ(ledger().settle(trade.tradeItemCode), "");
    ASSERT_TRUE(ledger().refundPart(cashier::kMall, "880001", "case-1", 5000, 0));

    restartOver(state.path());
    auto byCode = ledger().findByCode("C880001");
    ASSERT_TRUE(byCode);
    EXPECT_EQ(byCode->status, PayStatus::Paid);
    EXPECT_EQ(byCode->walletCents, 4000);
    EXPECT_EQ(byCode->refundedCents, 5000);
    restartOver(state.path());
    ASSERT_TRUE(ledger().find("880001"));
    EXPECT_EQ(ledger().find("880001")->cashierType, cashier::kMall);
    restartOver(state.path());
    ASSERT_EQ(ledger().ordersOf("100861", cashier::kMall).size(), 1u);
    EXPECT_TRUE(ledger().ordersOf("100862", cashier::kMall).empty());
    restartOver(state.path());
    auto byPrepay = ledger().tradeByPrepayNo(trade.prepayNo);
    ASSERT_TRUE(byPrepay);
    EXPECT_EQ(byPrepay->tradeItemCode, trade.tradeItemCode);
    EXPECT_EQ(byPrepay->state, sandbox::PayTrade::State::Paid);
    EXPECT_EQ(ledger().refundedThrough(trade.tradeItemCode), 3000);
    restartOver(state.path());
    auto refunds = ledger().refundsOf(cashier::kMall, "880001");
    ASSERT_EQ(refunds.size(), 1u);
    EXPECT_EQ(refunds[0].walletCents, 2000);
    // Asked again for its key, the refund gives nothing more.
    auto again = ledger().refundPart(cashier::kMall, "880001", "case-1", 5000, 0);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->givenNow);
    EXPECT_EQ(ledger().wallet("100861"), 30650);
    // Above the 23 rows of the member's wallet from before, the newest of them a top-up of 200.00.
    auto moves = ledger().movements("100861", false);
    ASSERT_EQ(moves.size(), 25u);
    EXPECT_EQ(moves[0].amount, 2000);
    EXPECT_EQ(moves[1].amount, -4000);
    EXPECT_EQ(moves[2].amount, 20000);
    EXPECT_EQ(ledger().all().size(), 1u);
}

// A start over a new folder writes nothing, reads of the routes' state included: the state's one
// file is made at the first use of money; the money and the state are read after a restart.
TEST_F(LedgerTest, ANewFolderGetsItsFilesAtTheFirstChange) {
    restartOver(state.path());
    EXPECT_FALSE(server->withState([](Json& root) { return root.contains("note"); }));
    EXPECT_FALSE(std::filesystem::exists(state.path() / "sandbox.sqlite"));
    ledger().setWallet("100861", 12345);
    EXPECT_TRUE(std::filesystem::exists(state.path() / "sandbox.sqlite"));
    std::string token = server->createSession("100861", "device-1");
    server->withState([](Json& root) { return root["note"] = "kept"; });

    restartOver(state.path());
    EXPECT_EQ(ledger().wallet("100861"), 12345);
    EXPECT_EQ(server->member("100861")->value("points", ""), "1250");
    EXPECT_EQ(server->userIdForToken(token), "100861");
    EXPECT_EQ(server->withState([](Json& root) { return root.value("note", ""); }), "kept");
}

// A payment the caller keyed (a red packet's receipt) is paid once, asked again after a restart too;
// another key pays again. The same without a file.
TEST_F(LedgerTest, AKeyedCreditIsPaidOnceAlsoAfterARestart) {
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept in a file" : "in memory");
        if (kept) restartOver(state.path());
        ledger().setCoupons("100862", 80);
        EXPECT_TRUE(ledger().creditCouponsOnce("100862", 15, "receipt:7"));
        EXPECT_FALSE(ledger().creditCouponsOnce("100862", 15, "receipt:7"));
        EXPECT_EQ(ledger().coupons("100862"), 95);
        if (kept) restartOver(state.path());
        EXPECT_FALSE(ledger().creditCouponsOnce("100862", 15, "receipt:7"));
        EXPECT_TRUE(ledger().creditCouponsOnce("100862", 3, "receipt:8"));
        EXPECT_EQ(ledger().coupons("100862"), 98);
    }
}

// A folder an earlier version kept, a file for each store, is taken into the one database at the
// first start: the money, the mall's cart and the routes' state are all there, after another
// restart too, and the old files are set aside as taken.
TEST_F(LedgerTest, AFolderOfSeparateFilesIsTakenInOnce) {
    {
        sandbox::Ledger older;
        older.keepIn(state.path() / "ledger.sqlite");
        older.setWallet("100861", 12345);
        sandbox::MallState mall(server->catalogue(), state.path() / "mall.sqlite");
        mall.replaceCart("100861", {sandbox::CartEntry{"100061002", 2}});
        sandbox::StateDatabase docsFile(state.path() / "state.sqlite");
        sandbox::StateDocs docs(docsFile);
        docs.open();
        docs.save("state", Json{{"note", "kept"}});
    }
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start ? "started again" : "the first start");
        restartOver(state.path());
        EXPECT_EQ(ledger().wallet("100861"), 12345);
        auto cart = server->mallState().cart("100861");
        ASSERT_EQ(cart.size(), 1u);
        EXPECT_EQ(cart[0].skuId, "100061002");
        EXPECT_EQ(cart[0].quantity, 2);
        EXPECT_EQ(server->withState([](Json& root) { return root.value("note", ""); }), "kept");
        for (const char* name : {"ledger.sqlite", "mall.sqlite", "state.sqlite"}) {
            EXPECT_FALSE(std::filesystem::exists(state.path() / name)) << name;
            EXPECT_TRUE(std::filesystem::exists(state.path() / (std::string(name) + ".taken"))) << name;
        }
    }
}

// A ledger file kept before orders carried their placing time opens with its unpaid order counted as
// placed then: it closes, like one placed at that moment, when its business's time has run out,
// after a restart too, giving its coupons back.
TEST_F(LedgerTest, AnOlderFilesUnpaidOrdersCountAsPlacedWhenItOpens) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((state.path() / "sandbox.sqlite").string().c_str(), &db), SQLITE_OK);
        const char* older =
            "CREATE TABLE ledger_orders (cashier_type INTEGER NOT NULL, order_id TEXT NOT NULL, member_id TEXT NOT "
            "NULL, order_code TEXT NOT NULL, amount_cents INTEGER NOT NULL, points INTEGER NOT NULL, coupons_held "
            "INTEGER NOT NULL, paid_cents INTEGER NOT NULL, wallet_cents INTEGER NOT NULL, refunded_cents INTEGER "
            "NOT NULL, status INTEGER NOT NULL, PRIMARY KEY (cashier_type, order_id));"
            "CREATE TABLE ledger_accounts (account TEXT PRIMARY KEY, amount INTEGER NOT NULL CHECK (amount >= 0));"
            "INSERT INTO ledger_orders VALUES (7, '880001', '100861', 'XF880001', 9900, 200, 200, 0, 0, 0, 0);"
            "INSERT INTO ledger_accounts VALUES ('coupons:100861', 1050);";
        ASSERT_EQ(sqlite3_exec(db, older, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    std::atomic<double> now{1767225600};
    StateSandbox s;
    auto reopen = [&] {
        if (s.server) close(s);
        s = openOver(settings, state.path(), [&now] { return now.load(); });
    };
    auto ledger = [&]() -> sandbox::Ledger& { return s.server->ledger(); };
    reopen();
    EXPECT_EQ(ledger().coupons("100861"), 1050);
    ASSERT_TRUE(ledger().addHoldingCoupons(payable("100861", cashier::kRenewal, "880002", 9900), 200));
    EXPECT_EQ(ledger().coupons("100861"), 850);

    now = now.load() + 2 * 3600 - 1;
    EXPECT_TRUE(ledger().closeDue(now.load()).empty());
    reopen();
    now = now.load() + 2;
    const auto closed = ledger().closeDue(now.load());
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[0].orderId, "880001");
    EXPECT_EQ(closed[1].orderId, "880002");
    EXPECT_EQ(ledger().coupons("100861"), 1250);
    EXPECT_EQ(ledger().find(cashier::kRenewal, "880001")->status, PayStatus::Closed);
    EXPECT_EQ(ledger().find(cashier::kRenewal, "880002")->status, PayStatus::Closed);
    reopen();
    EXPECT_EQ(ledger().coupons("100861"), 1250);
    EXPECT_EQ(ledger().find(cashier::kRenewal, "880001")->status, PayStatus::Closed);
    close(s);
}

// A watched connection commits without checkpointing; its log still reaches the file, copied back
// by the checkpointer's own thread while the connection stays open.
TEST(StateDatabase, AWatchedConnectionsLogIsCopiedBackAside) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "store.sqlite";
    sqlite3* db = sandbox::openStateDatabase(file, "shop", "CREATE TABLE IF NOT EXISTS t (x BLOB)");
    const std::uintmax_t empty = std::filesystem::file_size(file);
    {
        sandbox::WalCheckpointer checkpoints(db, file);
        // 3,000 commits of a page each: three times what one checkpoint waits for.
        sandbox::SqlStatement insert(db, "INSERT INTO t (x) VALUES (?)");
        for (int i = 0; i < 3000; ++i) insert.blob(1, std::string(4000, char('a' + i % 26))).run();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::filesystem::file_size(file) < empty + 8'000'000 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GE(std::filesystem::file_size(file), empty + 8'000'000);
    }
    sqlite3_close(db);
}

// A COMMIT that fails throws naming the store and leaves nothing of the transaction: neither its
// writes nor the connection inside it. Busy: a reader holds a file kept with a rollback journal and
// the writer does not wait; refused: SQLite ends the transaction itself (a commit hook says no).
TEST(StateDatabase, ACommitThatFailsThrowsAndLeavesNothingBehind) {
    testsupport::TempDir dir;
    for (bool busy : {true, false}) {
        SCOPED_TRACE(busy ? "busy" : "refused");
        const auto file = dir.path() / (busy ? "busy.sqlite" : "refused.sqlite");
        sqlite3* db = sandbox::openStateDatabase(file, "shop", "CREATE TABLE IF NOT EXISTS t (x INTEGER)", 0);
        sqlite3* reader = nullptr;
        if (busy) {
            sandbox::execStateSql(db, "PRAGMA journal_mode = DELETE", "shop");
            ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM t", nullptr, nullptr, nullptr), SQLITE_OK);
        } else {
            sqlite3_commit_hook(
                db, [](void*) { return 1; }, nullptr);
        }
        {
            sandbox::StateTransaction tx(db, "shop");
            sandbox::execStateSql(db, "INSERT INTO t (x) VALUES (1)", "shop");
            try {
                tx.commit();
                ADD_FAILURE() << "a commit that failed was reported kept";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("shop"), std::string::npos) << e.what();
            }
            EXPECT_TRUE(sqlite3_get_autocommit(db)) << "left inside the transaction";
        }
        if (reader) sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
        sqlite3_commit_hook(db, nullptr, nullptr);
        auto count = [&] {
            sandbox::SqlStatement q(db, "SELECT COUNT(*) FROM t");
            return q.step() ? q.integer(0) : -1;
        };
        EXPECT_EQ(count(), 0);
        sandbox::StateTransaction next(db, "shop");
        sandbox::execStateSql(db, "INSERT INTO t (x) VALUES (2)", "shop");
        next.commit();
        EXPECT_EQ(count(), 1);
        sqlite3_close(db);
    }
}

// A ledger whose file cannot be made fails each use rather than keeping money in memory alone.
TEST(LedgerFile, AFileThatCannotBeMadeFailsEveryUse) {
    testsupport::TempDir dir;
    std::ofstream(dir.path() / "plain") << "not a folder";
    sandbox::Ledger ledger;
    ledger.keepIn(dir.path() / "plain" / "ledger.sqlite");
    EXPECT_ANY_THROW(ledger.setWallet("100861", 100));
    EXPECT_ANY_THROW(ledger.wallet("100861"));
    EXPECT_ANY_THROW(ledger.nextOrderNumber());
}

// A store's tables are made whole or not at all; a file that is no database is refused by the
// store's name.
TEST(StateDatabase, TheSchemaGoesInWholeAndABadFileIsRefusedByName) {
    testsupport::TempDir dir;
    auto file = dir.path() / "state" / "store.sqlite";
    EXPECT_ANY_THROW(sandbox::openStateDatabase(file, "shop", "CREATE TABLE a (x); CREATE TABLE a (x);"));
    sqlite3* db = sandbox::openStateDatabase(file, "shop", "CREATE TABLE IF NOT EXISTS b (x)");
    {
        sandbox::SqlStatement q(db, "SELECT COUNT(*) FROM sqlite_master WHERE name IN ('a', 'b')");
        ASSERT_TRUE(q.step());
        EXPECT_EQ(q.integer(0), 1);
    }
    sqlite3_close(db);

    std::ofstream(dir.path() / "junk.sqlite") << std::string(4096, 'x');
    try {
        sqlite3_close(sandbox::openStateDatabase(dir.path() / "junk.sqlite", "shop", "CREATE TABLE c (x)"));
        ADD_FAILURE() << "a file that is no database opened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("shop"), std::string::npos) << e.what();
    }
}

}  // namespace sandboxtest

// Inside a unit of work (a request) a store's own transaction is a savepoint: what it commits waits
// for the unit's one commit, what it leaves undone goes alone. A unit ended by an exception takes
// back everything, also what its stores completed, and a restart over the file finds exactly that.
TEST(StateDatabase, AStoresTransactionInsideAUnitIsASavepointOfTheUnitsOneCommit) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "sandbox.sqlite";
    auto rows = [](sandbox::StateDatabase& state) {
        std::vector<std::int64_t> out;
        sandbox::SqlStatement q(state.handle(), "SELECT x FROM t ORDER BY x");
        while (q.step()) out.push_back(q.integer(0));
        return out;
    };
    {
        sandbox::StateDatabase state(file);
        state.apply("shop", "CREATE TABLE IF NOT EXISTS t (x INTEGER)");
        const auto before = state.commits();
        {
            sandbox::StateUnit unit(state);
            sqlite3* db = state.handle();
            {
                sandbox::StateTransaction kept(db, "shop");
                sandbox::SqlStatement(db, "INSERT INTO t VALUES (1)").run();
                kept.commit();
            }
            {
                sandbox::StateTransaction undone(db, "shop");
                sandbox::SqlStatement(db, "INSERT INTO t VALUES (2)").run();
            }
            {
                sandbox::StateTransaction kept(db, "shop");
                sandbox::SqlStatement(db, "INSERT INTO t VALUES (3)").run();
                kept.commit();
            }
            EXPECT_EQ(state.commits(), before);
        }
        EXPECT_EQ(state.commits(), before + 1);
        EXPECT_EQ(rows(state), (std::vector<std::int64_t>{1, 3}));

        // A unit left by an exception takes back all it wrote, also what its stores completed.
        try {
            sandbox::StateUnit unit(state);
            sqlite3* db = state.handle();
            sandbox::StateTransaction kept(db, "shop");
            sandbox::SqlStatement(db, "INSERT INTO t VALUES (4)").run();
            kept.commit();
            throw std::runtime_error("the handler failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(state.commits(), before + 1);
        EXPECT_EQ(rows(state), (std::vector<std::int64_t>{1, 3}));
    }
    sandbox::StateDatabase again(file);
    EXPECT_EQ(rows(again), (std::vector<std::int64_t>{1, 3}));
}

// crashAfterCommit N ends the process right after the Nth commit is written: the file holds that
// commit and none after it.
TEST(StateDatabase, ACrashAfterACommitKeepsThatCommitAndNothingLater) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "sandbox.sqlite";
    EXPECT_EXIT(
        {
            sandbox::StateDatabase state(file);
            state.crashAfterCommit(2);
            state.apply("shop", "CREATE TABLE IF NOT EXISTS t (x INTEGER)");  // the first commit
            sandbox::SqlStatement(state.handle(), "INSERT INTO t VALUES (1)").run();
            sandbox::SqlStatement(state.handle(), "INSERT INTO t VALUES (2)").run();
            std::exit(0);
        },
        ::testing::ExitedWithCode(86), "");
    sandbox::StateDatabase again(file);
    std::vector<std::int64_t> rows;
    sandbox::SqlStatement q(again.handle(), "SELECT x FROM t");
    while (q.step()) rows.push_back(q.integer(0));
    EXPECT_EQ(rows, std::vector<std::int64_t>{1});
}
