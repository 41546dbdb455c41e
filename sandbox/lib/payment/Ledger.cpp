/*
 * Keeps the money side of orders: wallet and coupon balances, payable orders, outside trades,
 * refunds and a journal of movements, in memory or in a SQLite file. A payment or refund takes the
 * lock through locked(), which opens a kept file at first use, changes the cached order, gathers
 * balance changes in pending_ and journal rows in unwritten_, and has persist() write them in one
 * transaction. Rows read from the file are cached, and a cached entry wins over the file's row.
 * Paid and closed hooks are called after that write, outside the block that holds the lock.
 */
#include "sandbox/lib/payment/Ledger.h"

#include "sandbox/lib/Signing.h"
#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/StateDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace sandbox {

namespace {

// Times are stored in milliseconds while the structs hold seconds, and a placed_ms of 0 means the
// time is not known. The CHECK on ledger_accounts has SQLite itself refuse an overdraft, for
// instance when another user of the same file spent the money first; that error undoes the
// transaction it happens in. Keys in ledger_credits, ledger_refunds and ledger_submissions are
// what stop a repeated request from acting twice.
const char* const kLedgerSchema = R"SQL(
CREATE TABLE IF NOT EXISTS ledger_orders (
  cashier_type INTEGER NOT NULL,
  order_id TEXT NOT NULL,
  member_id TEXT NOT NULL,
  order_code TEXT NOT NULL,
  amount_cents INTEGER NOT NULL,
  points INTEGER NOT NULL,
  coupons_held INTEGER NOT NULL,
  paid_cents INTEGER NOT NULL,
  wallet_cents INTEGER NOT NULL,
  refunded_cents INTEGER NOT NULL,
  status INTEGER NOT NULL,
  placed_ms INTEGER NOT NULL DEFAULT 0,
  close_reason INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (cashier_type, order_id));
CREATE TABLE IF NOT EXISTS ledger_accounts (
  account TEXT PRIMARY KEY,
  amount INTEGER NOT NULL CHECK (amount >= 0));
CREATE TABLE IF NOT EXISTS ledger_trades (
  trade_code TEXT PRIMARY KEY,
  cashier_type INTEGER NOT NULL,
  order_id TEXT NOT NULL,
  channel_code TEXT NOT NULL,
  prepay_no TEXT NOT NULL,
  cash_cents INTEGER NOT NULL,
  state INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS ledger_counters (
  name TEXT PRIMARY KEY,
  value INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS ledger_submissions (
  key TEXT PRIMARY KEY,
  at_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS ledger_credits (key TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS ledger_refunds (
  key TEXT PRIMARY KEY,
  cashier_type INTEGER NOT NULL,
  order_id TEXT NOT NULL,
  wallet_cents INTEGER NOT NULL,
  outside_cents INTEGER NOT NULL,
  coupons INTEGER NOT NULL,
  trade_code TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS ledger_movements (
  number INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id TEXT NOT NULL,
  coupons INTEGER NOT NULL,
  amount INTEGER NOT NULL,
  at_ms INTEGER NOT NULL,
  operation INTEGER NOT NULL,
  cashier_type INTEGER NOT NULL,
  business TEXT NOT NULL,
  description TEXT NOT NULL,
  order_code TEXT NOT NULL);
-- How many movements each statement holds, of each flow, written with them: a page tells the
-- total without counting the member's whole history.
CREATE TABLE IF NOT EXISTS ledger_movement_counts (
  member_id TEXT NOT NULL,
  coupons INTEGER NOT NULL,
  total INTEGER NOT NULL,
  income INTEGER NOT NULL,
  expense INTEGER NOT NULL,
  PRIMARY KEY (member_id, coupons));
CREATE INDEX IF NOT EXISTS ledger_movements_member ON ledger_movements (member_id);
CREATE INDEX IF NOT EXISTS ledger_movements_statement ON ledger_movements (member_id, coupons, number);
CREATE INDEX IF NOT EXISTS ledger_orders_id ON ledger_orders (order_id);
CREATE INDEX IF NOT EXISTS ledger_orders_code ON ledger_orders (order_code);
CREATE INDEX IF NOT EXISTS ledger_orders_member ON ledger_orders (member_id, cashier_type);
CREATE INDEX IF NOT EXISTS ledger_orders_status ON ledger_orders (status);
-- A business's open orders (a member's), found without walking those it closed.
CREATE INDEX IF NOT EXISTS ledger_orders_open ON ledger_orders (cashier_type, status, member_id);
CREATE INDEX IF NOT EXISTS ledger_trades_order ON ledger_trades (cashier_type, order_id);
CREATE INDEX IF NOT EXISTS ledger_trades_prepay ON ledger_trades (prepay_no);
CREATE INDEX IF NOT EXISTS ledger_refunds_order ON ledger_refunds (cashier_type, order_id);
CREATE INDEX IF NOT EXISTS ledger_refunds_trade ON ledger_refunds (trade_code);
CREATE INDEX IF NOT EXISTS ledger_submissions_at ON ledger_submissions (at_ms);
)SQL";

// Read by column position in loadWhereLocked(), so a change of order here must be made there too.
// The text ends at WHERE and the caller adds its condition.
const char* const kOrderColumns =
    "SELECT cashier_type, order_id, member_id, order_code, amount_cents, points, coupons_held, paid_cents, "
    "wallet_cents, refunded_cents, status, placed_ms, close_reason FROM ledger_orders WHERE ";
const char* const kTradeColumns =
    "SELECT trade_code, cashier_type, order_id, channel_code, prepay_no, cash_cents, state FROM ledger_trades WHERE ";
const char* const kRefundColumns =
    "SELECT key, cashier_type, order_id, wallet_cents, outside_cents, coupons, trade_code FROM ledger_refunds WHERE ";

// An earlier file's tables brought up to the schema, a step of their making (so a rollback of the
// request that made them makes them again): orders kept before placing times (or close reasons) were
// have none (0); movements written before they were counted are counted once.
void upgradeLedgerTables(sqlite3* db) {
    addMissingColumns(db, "ledger_orders",
                      {{"placed_ms", "INTEGER NOT NULL DEFAULT 0"}, {"close_reason", "INTEGER NOT NULL DEFAULT 0"}},
                      "ledger");
    // The counts are written with each movement from then on, so any movement means some count.
    SqlStatement counted(db, "SELECT 1 FROM ledger_movement_counts LIMIT 1");
    SqlStatement moved(db, "SELECT 1 FROM ledger_movements LIMIT 1");
    // Copies when there are movements but no counts. A comparison yields 0 or 1 in SQLite, so SUM
    // counts rows: amounts 5, 3 and -2 become total 3, income 2, expense 1.
    if (!counted.step() && moved.step())
        SqlStatement(db,
                     "INSERT INTO ledger_movement_counts (member_id, coupons, total, income, expense) "
                     "SELECT member_id, coupons, COUNT(*), SUM(amount > 0), SUM(amount < 0) FROM ledger_movements "
                     "GROUP BY member_id, coupons")
            .run();
}

// The text before the first colon tells the kind of account and the rest is the member id.
// openingLocked(), journalLocked() and journalOpeningsOnceLocked() split the name there again, so
// the two prefixes must hold no colon, while a member id may.
std::string walletAccount(const std::string& memberId) { return "wallet:" + memberId; }
std::string couponAccount(const std::string& memberId) { return "coupons:" + memberId; }

// What the statement says of an order's movement: "商城订单支付 M123".
MoveNote orderNote(const PayableOrder& o, const std::string& what) {
    std::string business = cashier::businessName(o.cashierType);
    // shownNote() swaps the leading business name and the trailing order code, so the two must
    // stay at the ends of this text.
    return MoveNote{business, business + what + " " + o.orderCode, o.orderCode};
}

std::string closedWhat(CloseReason reason, bool coupons) {
    const char* how = reason == CloseReason::Cancelled ? "订单取消" : "订单关闭";
    return std::string(how) + (coupons ? "，退回现金券" : "退款");
}

}  // namespace

// An unknown type gives an empty text and not null, because orderNote() builds a std::string from
// the result.
const char* cashier::businessName(int cashierType) {
    switch (cashierType) {
        case kMall:
            return "商城";
        case kFlight:
            return "机票";
        case kFlower:
            return "鲜花";
        case kHotel:
            return "酒店";
        case kCard:
            return "会员卡";
        case kUpgrade:
            return "会员升级";
        case kRenewal:
            return "会员续费";
        case kLocal:
            return "商家";
        case kTaxi:
            return "打车";
        default:
            return "";
    }
}

// This ledger owns its database. state_ refers to what own_ points at and mu_ comes from state_,
// so the members must be declared in that order. The follower calls droppedLocked() when a
// transaction of the database is rolled back.
Ledger::Ledger() : own_(std::make_unique<StateDatabase>()), state_(*own_), mu_(state_.mutex()) {
    tables_ = std::make_unique<TablesOnUse>(state_, kLedgerSchema, "ledger", upgradeLedgerTables);
    follow_ = std::make_unique<RollbackFollow>(state_, [this] { droppedLocked(); });
}

// This ledger shares a database with its caller, who must keep it alive longer than the ledger.
// own_ stays null, so keepIn() does nothing here and keepInState() is the way to have the data
// written.
Ledger::Ledger(StateDatabase& state) : state_(state), mu_(state.mutex()) {
    tables_ = std::make_unique<TablesOnUse>(state_, kLedgerSchema, "ledger", upgradeLedgerTables);
    follow_ = std::make_unique<RollbackFollow>(state_, [this] { droppedLocked(); });
}

// The rollback callback goes first because it holds this object's pointer. The cached statements
// are dropped while the database still exists, since SQLite statements must be finalized before
// their connection closes.
Ledger::~Ledger() {
    std::lock_guard lock(mu_);
    follow_.reset();
    tables_.reset();
    if (statements_) statements_->clear();
}

void Ledger::droppedLocked() {
    // The file holds no longer what the maps say, nor perhaps the tables (made in the rolled-back
    // transaction): the ledger opens again at its next use.
    if (!db_) return;
    // A null db_ makes locked() open the file again. The counters can go back to their first
    // values because openLocked() and nextOrderNumber() raise them from what the file holds.
    // Hooks, closing times and shown codes are registrations and not data, so they stay.
    db_ = nullptr;
    if (statements_) statements_->clear();
    orders_.clear();
    trades_.clear();
    refunds_.clear();
    pending_.clear();
    journal_.clear();
    unwritten_.clear();
    // Zero means the time is not known, so the next closeDue() looks through the orders again.
    nextClose_ = 0;
    nextOrder_ = 880001;
    nextTrade_ = 1;
}

void Ledger::setOpening(Opening opening) {
    std::lock_guard lock(mu_);
    opening_ = std::move(opening);
}

void Ledger::setClock(Clock clock) {
    std::lock_guard lock(mu_);
    clock_ = std::move(clock);
}

void Ledger::keepIn(const std::filesystem::path& file) {
    std::lock_guard lock(mu_);
    // The place can be chosen once, before first use, and for an owned database; in the other
    // cases the call is silently ignored.
    if (db_ || kept_ || !own_) return;
    own_->keepIn(file);
    kept_ = true;
}

// From now on locked() opens the shared database at the next use. What was put in memory before
// this call is not carried over into the file.
void Ledger::keepInState() {
    std::lock_guard lock(mu_);
    kept_ = true;
}

// The mutex is recursive, so a thread that already holds it may come through here again. Readers
// are const, which is why opening the file needs the cast below.
std::unique_lock<std::recursive_mutex> Ledger::locked() const {
    std::unique_lock lock(mu_);
    // A start needs no money: the file is opened and read at the first use. One that cannot be
    // opened fails each use rather than leaving the ledger in memory.
    if (!db_ && kept_) const_cast<Ledger*>(this)->openLocked();
    return lock;
}

// The tables must stand before the handle is used, and db_ must be set before the loaders run,
// because they return at once while it is null. Openings are journaled before the highest movement
// number is read, so the counter takes them into account.
void Ledger::openLocked() {
    tables_->ready(true);
    db_ = state_.handle();
    statements_ = std::make_unique<SqlStatementCache>();
    journalOpeningsOnceLocked();
    // A start reads what it needs: the balances, the unpaid orders (closeDue's), the counters. The
    // rest (paid orders, trades, refunds, submissions, the journal) is read when first asked for.
    loadWhereLocked("status = ?", [](SqlStatement& q) { q.bind(1, static_cast<int>(PayStatus::Unpaid)); });
    {
        // Trades are not deleted here, so the count continues the numbering: 12 trades in the file
        // make the next one number 13. Two ledgers over one file may reach the same number; the
        // random tail that openTrade() adds keeps their codes apart.
        SqlStatement t(db_, "SELECT COUNT(*) FROM ledger_trades");
        if (t.step()) nextTrade_ = static_cast<std::uint64_t>(t.integer(0)) + 1;
    }
    {
        // MAX over an empty table is NULL, which reads as 0, so a new file starts at 1 or at the
        // number memory has reached already.
        SqlStatement m(db_, "SELECT MAX(number) FROM ledger_movements");
        if (m.step()) nextMovement_ = std::max(nextMovement_, m.integer(0) + 1);
    }
    stampUnplacedLocked();
}

Ledger::Entry* Ledger::cacheLocked(PayableOrder order) const {
    // Taken before the order is moved from. try_emplace keeps an entry that is cached already, so
    // a change made in memory is not overwritten by an older row. A new entry brings its trades
    // and refunds along, which closeTrades(), persist() and partsRefundedLocked() count on.
    Key key{order.cashierType, order.orderId};
    auto [it, fresh] = orders_.try_emplace(key, Entry{std::move(order)});
    if (fresh) {
        auto bind = [&key](SqlStatement& q) { q.bind(1, key.first).bind(2, key.second); };
        loadTradesLocked("cashier_type = ? AND order_id = ?", bind);
        loadRefundsLocked("cashier_type = ? AND order_id = ?", bind);
    }
    return &it->second;
}

void Ledger::loadWhereLocked(const char* where, const std::function<void(SqlStatement&)>& bind) const {
    if (!db_) return;
    const std::string sql = std::string(kOrderColumns) + where;
    // The rows are collected and the statement is closed before caching, because cacheLocked()
    // runs queries of its own on the same connection.
    std::vector<PayableOrder> rows;
    {
        SqlStatement o(db_, sql.c_str());
        bind(o);
        while (o.step()) {
            PayableOrder order;
            order.cashierType = static_cast<int>(o.integer(0));
            order.orderId = o.text(1);
            order.memberId = o.text(2);
            order.orderCode = o.text(3);
            order.amountCents = o.integer(4);
            order.points = o.integer(5);
            order.couponsHeld = o.integer(6);
            order.paidCents = o.integer(7);
            order.walletCents = o.integer(8);
            order.refundedCents = o.integer(9);
            order.status = static_cast<PayStatus>(o.integer(10));
            order.placedAt = static_cast<double>(o.integer(11)) / 1000;
            order.closeReason = static_cast<CloseReason>(o.integer(12));
            rows.push_back(std::move(order));
        }
    }
    for (auto& order : rows) cacheLocked(std::move(order));
}

// Returns the codes of the rows found, in the order of the query, including those of trades cached
// earlier. For these the cached trade is kept, whose state may be newer than the row just read.
std::vector<std::string> Ledger::loadTradesLocked(const char* where,
                                                  const std::function<void(SqlStatement&)>& bind) const {
    std::vector<std::string> read;
    if (!db_) return read;
    const std::string sql = std::string(kTradeColumns) + where;
    SqlStatement t(db_, sql.c_str());
    bind(t);
    while (t.step()) {
        PayTrade trade;
        trade.tradeItemCode = t.text(0);
        trade.cashierType = static_cast<int>(t.integer(1));
        trade.orderId = t.text(2);
        trade.channelCode = t.text(3);
        trade.prepayNo = t.text(4);
        trade.cashCents = t.integer(5);
        trade.state = static_cast<PayTrade::State>(t.integer(6));
        read.push_back(trade.tradeItemCode);
        // The copy in the list serves as the key, since the trade itself is moved into the map.
        trades_.try_emplace(read.back(), std::move(trade));
    }
    return read;
}

void Ledger::loadRefundsLocked(const char* where, const std::function<void(SqlStatement&)>& bind) const {
    if (!db_) return;
    const std::string sql = std::string(kRefundColumns) + where;
    SqlStatement r(db_, sql.c_str());
    bind(r);
    // The closing false is givenNow: a refund read from the file was paid out by an earlier call,
    // so a caller must not announce it as new.
    while (r.step())
        refunds_.try_emplace(r.text(0), PartRefund{r.text(0), static_cast<int>(r.integer(1)), r.text(2), r.integer(3),
                                                   r.integer(4), r.integer(5), r.text(6), false});
}

// Looks in the cache, then in the file. Null means neither knows the order.
Ledger::Entry* Ledger::loadLocked(const Key& key) const {
    if (auto it = orders_.find(key); it != orders_.end()) return &it->second;
    loadWhereLocked("cashier_type = ? AND order_id = ?",
                    [&key](SqlStatement& q) { q.bind(1, key.first).bind(2, key.second); });
    auto it = orders_.find(key);
    return it == orders_.end() ? nullptr : &it->second;
}

// Unpaid orders kept before placing times were would never time out: they count as placed when the
// file opens.
void Ledger::stampUnplacedLocked() {
    // Without a clock the orders keep a placing time of 0, and closeDue() passes over them.
    if (!clock_) return;
    std::vector<Key> stamped;
    double now = 0;
    for (auto& [key, e] : orders_) {
        if (e.order.status != PayStatus::Unpaid || e.order.placedAt > 0) continue;
        // The clock is read once, at the first such order, so the whole batch gets one time and a
        // file without such orders does not touch the clock.
        if (stamped.empty()) now = clock_();
        e.order.placedAt = now;
        stamped.push_back(key);
    }
    if (!stamped.empty()) persist(stamped);
}

// ----- accounts

std::int64_t Ledger::balanceLocked(const std::string& account) const {
    // With a file, the balance is the stored amount plus what this step has moved but not yet
    // written: 500 stored and -120 pending read as 380. Two debits in one step are therefore
    // checked against each other before anything reaches the file.
    std::int64_t moved = 0;
    if (db_) {
        // The file's balance, read inside the unit that changes it, and what this step moved so far.
        if (auto p = pending_.find(account); p != pending_.end()) moved = p->second;
        SqlStatement r(*statements_, db_, "SELECT amount FROM ledger_accounts WHERE account = ?");
        r.bind(1, account);
        if (r.step()) return r.integer(0) + moved;
    } else if (auto it = balances_.find(account); it != balances_.end()) {
        return it->second;
    }
    // An account without a row has not changed yet and stands at the sum of its opening movements,
    // so openings of 300 and 200 read as 500. Reading it creates no row.
    std::int64_t opening = 0;
    for (const auto& mv : openingLocked(account)) opening += mv.amount;
    return opening + moved;
}

// Asks the callback for the movements an account starts with and fills in the member and the kind
// from the account name, whatever the callback put there. Without a callback an account opens at
// zero.
std::vector<Movement> Ledger::openingLocked(const std::string& account) const {
    if (!opening_) return {};
    auto rows = opening_(account);
    const auto colon = account.find(':');
    for (auto& mv : rows) {
        mv.memberId = account.substr(colon + 1);
        mv.coupons = account.compare(0, colon, "coupons") == 0;
    }
    return rows;
}

// Creates the account at its opening balance with the movements that explain it, and does nothing
// if it exists. With a file, the callers hold a transaction around it, so the balance, the
// movements and the mark are written together or not at all.
void Ledger::openAccountLocked(const std::string& account) {
    if (!db_) {
        if (balances_.count(account)) return;
        std::int64_t opened = 0;
        for (auto& mv : openingLocked(account)) {
            opened += mv.amount;
            recordLocked(std::move(mv));
        }
        balances_[account] = opened;
        return;
    }
    {
        SqlStatement r(*statements_, db_, "SELECT 1 FROM ledger_accounts WHERE account = ?");
        r.bind(1, account);
        if (r.step()) return;
    }
    auto rows = openingLocked(account);
    std::int64_t opened = 0;
    for (const auto& mv : rows) opened += mv.amount;
    SqlStatement w(*statements_, db_, "INSERT INTO ledger_accounts (account, amount) VALUES (?, ?)");
    w.bind(1, account).bind(2, opened).run();
    // Written directly and not through recordLocked(): the change that made the account necessary
    // may be waiting in unwritten_, and the openings must get lower numbers than that change.
    for (auto& mv : rows) insertMovementLocked(mv);
    // Accounts made by this version journal their openings: an earlier file has none of this mark.
    SqlStatement(*statements_, db_, "INSERT OR IGNORE INTO ledger_counters (name, value) VALUES ('openings', 1)").run();
}

void Ledger::openAccounts(const std::string& memberId) {
    StateUnit step(state_, kept_);
    auto lock = locked();
    // An account that opens empty is made at its first change: a member with nothing writes nothing.
    std::vector<std::string> opened;
    for (const auto& account : {walletAccount(memberId), couponAccount(memberId)})
        if (!openingLocked(account).empty()) opened.push_back(account);
    if (opened.empty()) return;
    if (!db_) {
        for (const auto& account : opened) openAccountLocked(account);
        unwritten_.clear();
        return;
    }
    // Both accounts open in one transaction, so a failure at the second leaves the first unopened
    // too.
    StateTransaction tx(db_, "ledger");
    for (const auto& account : opened) openAccountLocked(account);
    tx.commit();
}

// Gives accounts that have no opening movements the rows that explain their balance. The
// 'openings' mark makes this a single pass. A file without accounts returns unmarked, because
// openAccountLocked() sets the mark along with the first account it makes.
void Ledger::journalOpeningsOnceLocked() {
    {
        SqlStatement marked(db_, "SELECT 1 FROM ledger_counters WHERE name = 'openings'");
        if (marked.step()) return;
        SqlStatement any(db_, "SELECT 1 FROM ledger_accounts LIMIT 1");
        if (!any.step()) return;
    }
    StateTransaction tx(db_, "ledger");
    std::vector<std::pair<std::string, std::int64_t>> accounts;
    {
        SqlStatement a(db_, "SELECT account, amount FROM ledger_accounts ORDER BY account");
        while (a.step()) accounts.emplace_back(a.text(0), a.integer(1));
    }
    // The openings go below every movement the file holds: a statement lists by number, newest first.
    std::int64_t below = 0;
    {
        SqlStatement m(db_, "SELECT MIN(number) FROM ledger_movements");
        // An empty table reads as 0 and so does a smallest number of 1, so new openings start just
        // under 0, or under the lowest number already used there.
        if (m.step()) below = std::min<std::int64_t>(0, m.integer(0));
    }
    for (const auto& [account, amount] : accounts) {
        const auto colon = account.find(':');
        if (colon == std::string::npos) continue;
        const bool coupons = account.compare(0, colon, "coupons") == 0;
        const std::string member = account.substr(colon + 1);
        std::int64_t moved = 0;
        double first = 0;
        {
            SqlStatement m(db_,
                           "SELECT COALESCE(SUM(amount), 0), MIN(at_ms), COUNT(*) FROM ledger_movements "
                           "WHERE member_id = ? AND coupons = ?");
            m.bind(1, member).bind(2, coupons ? 1 : 0);
            if (m.step()) {
                moved = m.integer(0);
                if (m.integer(2) > 0) first = static_cast<double>(m.integer(1)) / 1000;
            }
        }
        // What the recorded movements do not account for: a balance of 700 with movements adding
        // up to 200 leaves 500 as the opening. Zero means the statement already adds up to the
        // balance.
        const std::int64_t unexplained = amount - moved;
        if (unexplained == 0) continue;
        auto rows = openingLocked(account);
        std::int64_t opening = 0;
        for (const auto& mv : rows) opening += mv.amount;
        if (opening != unexplained) {
            // Not the opening the fixtures give (a balance set some other way): one row of what the
            // movements leave unexplained, before the first of them.
            Movement mv;
            mv.memberId = member;
            mv.coupons = coupons;
            mv.amount = unexplained;
            mv.at = first > 0 ? first : (clock_ ? clock_() : 0);
            // The opening is dated no later than the first opening row the callback gives, so the
            // time order of the statement agrees with its numbers.
            if (!rows.empty()) mv.at = std::min(mv.at, rows.front().at);
            mv.operation = unexplained > 0 ? movement::kTopUp : coupons ? movement::kPay : movement::kWithdraw;
            mv.note = MoveNote{coupons ? "现金券" : "钱包", "期初余额", ""};
            rows = {std::move(mv)};
        }
        // Reserves a block under the lowest number used. With below at 0 and two rows it becomes
        // -2, the rows get -2 and -1 in their order, and the next account's rows go below -2.
        below -= static_cast<std::int64_t>(rows.size());
        std::int64_t number = below;
        for (auto& mv : rows) {
            mv.number = number++;
            insertMovementLocked(mv, true);
        }
    }
    // Set even when no account needed a row, so the next opening of the file skips the work. It
    // commits together with the rows: a failure halfway repeats the whole pass.
    SqlStatement(db_, "INSERT OR IGNORE INTO ledger_counters (name, value) VALUES ('openings', 1)").run();
    tx.commit();
}

std::int64_t Ledger::wallet(const std::string& memberId) const {
    auto lock = locked();
    return balanceLocked(walletAccount(memberId));
}

std::int64_t Ledger::coupons(const std::string& memberId) const {
    StateUnit step(state_, kept_);
    std::vector<CouponsRead> hooks;
    {
        std::lock_guard lock(mu_);
        // Copied under the lock and called once this lock is let go. The hooks run before the
        // balance is read, so coupons that a hook credits are part of the figure returned.
        hooks = readHooks_;
    }
    for (const auto& hook : hooks) hook(memberId);
    auto lock = locked();
    return balanceLocked(couponAccount(memberId));
}

// Moves an amount and returns the new balance, or nothing when the balance would fall below zero:
// 500 with a delta of -600 is refused, and no movement is recorded. With a file the change waits
// in pending_, so the caller must go on to persist() or the change is not saved.
std::optional<std::int64_t> Ledger::moveLocked(const std::string& account, std::int64_t delta, int operation,
                                               int cashierType, MoveNote note) {
    // In memory the account opens first, so that its opening movements stand before the change.
    // With a file addToBalanceLocked() sees to that when the change is written.
    if (!db_) openAccountLocked(account);
    std::int64_t now = balanceLocked(account);
    if (now + delta < 0) return std::nullopt;
    if (db_)
        pending_[account] += delta;
    else
        balances_[account] = now + delta;
    journalLocked(account, delta, operation, cashierType, std::move(note));
    return now + delta;
}

void Ledger::journalLocked(const std::string& account, std::int64_t delta, int operation, int cashierType,
                           MoveNote note) {
    // A change of zero, such as setting a wallet to the amount it holds, succeeds in moveLocked()
    // but leaves no line in the statement.
    if (delta == 0) return;
    auto colon = account.find(':');
    Movement mv;
    mv.memberId = account.substr(colon + 1);
    mv.coupons = account.compare(0, colon, "coupons") == 0;
    mv.amount = delta;
    // Seconds since the epoch, from the given clock or, when none was set, from the system's.
    mv.at =
        clock_ ? clock_() : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    mv.operation = operation;
    mv.cashierType = cashierType;
    mv.note = shownNote(cashierType, std::move(note));
    recordLocked(std::move(mv));
}

void Ledger::recordLocked(Movement mv) {
    // With a file this number is provisional: insertMovementLocked() replaces it with the one the
    // file gives.
    mv.number = nextMovement_++;
    auto& own = journal_[mv.memberId];
    // Remembers the member and the position, not a pointer, because the member's list may move in
    // memory as it grows. The position is the size before the row is added.
    unwritten_.emplace_back(mv.memberId, own.size());
    own.push_back(std::move(mv));
}

void Ledger::showCodes(int cashierType, ShownCode shown) {
    std::lock_guard lock(mu_);
    shownCodes_[cashierType] = std::move(shown);
}

// Rewrites a note with the name and code the member knows. For "商城订单支付 M123", a callback that
// answers name "礼品" and code "G9" gives "礼品订单支付 G9" with order code "G9", while the business stays
// "商城". An empty name or code from the callback leaves that part as it was.
MoveNote Ledger::shownNote(int cashierType, MoveNote note) const {
    auto it = shownCodes_.find(cashierType);
    if (it == shownCodes_.end() || note.orderCode.empty()) return note;
    Shown shown = it->second(note.orderCode);
    std::string& text = note.description;
    if (!shown.name.empty() && !note.business.empty() && text.rfind(note.business, 0) == 0)
        text.replace(0, note.business.size(), shown.name);
    if (shown.code.empty() || shown.code == note.orderCode) return note;
    // The code is replaced at the end of the text and after a space, so the same characters
    // elsewhere in the description are not touched.
    const std::string tail = " " + note.orderCode;
    if (text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
        text.replace(text.size() - note.orderCode.size(), note.orderCode.size(), shown.code);
    note.orderCode = std::move(shown.code);
    return note;
}

// Writes the rows in the order they were recorded, which is the order their numbers then follow.
// It opens no transaction itself: the caller's must also hold the balance change, or the statement
// and the balance could part.
void Ledger::writeJournalLocked() {
    for (const auto& [member, at] : unwritten_) insertMovementLocked(journal_[member][at]);
    unwritten_.clear();
    // Written: the file answers the statements from now on.
    journal_.clear();
}

// Writes one movement and adds it to the counts of its statement. With ownNumber the row keeps the
// number it carries, which journalOpeningsOnceLocked() uses to place openings below the other
// rows.
void Ledger::insertMovementLocked(Movement& mv, bool ownNumber) {
    SqlStatement w(*statements_, db_,
                   "INSERT INTO ledger_movements (member_id, coupons, amount, at_ms, operation, cashier_type, "
                   "business, description, order_code, number) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    w.bind(1, mv.memberId).bind(2, mv.coupons ? 1 : 0).bind(3, mv.amount);
    w.bind(4, static_cast<std::int64_t>(mv.at * 1000)).bind(5, mv.operation).bind(6, mv.cashierType);
    w.bind(7, mv.note.business).bind(8, mv.note.description).bind(9, mv.note.orderCode);
    if (ownNumber) w.bind(10, mv.number);  // unbound, NULL: the file's next number
    w.run();
    // The file's number: sandboxes over one file never give out one twice.
    mv.number = sqlite3_last_insert_rowid(db_);
    nextMovement_ = std::max(nextMovement_, mv.number + 1);
    // The first movement of a statement inserts its counts and later ones add to them. An amount
    // of 250 adds 1 to total and income and 0 to expense. It must share a transaction with the row
    // above, because movements() takes its totals from here without counting rows.
    SqlStatement c(*statements_, db_,
                   "INSERT INTO ledger_movement_counts (member_id, coupons, total, income, expense) "
                   "VALUES (?1, ?2, 1, ?3 > 0, ?3 < 0) ON CONFLICT (member_id, coupons) DO UPDATE SET "
                   "total = total + 1, income = income + excluded.income, expense = expense + excluded.expense");
    c.bind(1, mv.memberId).bind(2, mv.coupons ? 1 : 0).bind(3, mv.amount).run();
}

// The whole statement: the limit is the largest integer, which the page loop below has to be able
// to take.
std::vector<Movement> Ledger::movements(const std::string& memberId, bool coupons) const {
    return movements(memberId, coupons, 0, std::numeric_limits<std::int64_t>::max()).rows;
}

Ledger::MovementPage Ledger::movements(const std::string& memberId, bool coupons, std::int64_t offset,
                                       std::int64_t limit, Flow flow) const {
    auto lock = locked();
    MovementPage page;
    offset = std::max<std::int64_t>(0, offset);
    // A negative limit becomes 0, since SQLite reads a negative LIMIT as no limit at all.
    limit = std::max<std::int64_t>(0, limit);
    auto inFlow = [flow](std::int64_t amount) {
        return flow == Flow::All || (flow == Flow::Income ? amount > 0 : amount < 0);
    };
    if (!db_) {
        // Without a file the journal keeps every movement.
        std::vector<Movement> all;
        if (auto it = journal_.find(memberId); it != journal_.end())
            for (const auto& mv : it->second)
                if (mv.coupons == coupons && inFlow(mv.amount)) all.push_back(mv);
        std::stable_sort(all.begin(), all.end(),
                         [](const Movement& a, const Movement& b) { return a.number > b.number; });
        page.total = static_cast<std::int64_t>(all.size());
        // Compares i - offset with the limit and not i with offset + limit, which would overflow
        // when the limit is the largest integer. An offset past the end gives no rows but still
        // the total.
        for (auto i = offset; i < page.total && i - offset < limit; ++i) page.rows.push_back(all[i]);
        return page;
    }
    // One of three fixed texts, so no value from the caller enters the SQL. ?1 and ?2 are numbered
    // because ?3 and ?4 follow in the page query.
    const char* amountIs = flow == Flow::All ? "" : flow == Flow::Income ? " AND amount > 0" : " AND amount < 0";
    const std::string where = std::string(" FROM ledger_movements WHERE member_id = ?1 AND coupons = ?2") + amountIs;
    {
        // The total must match the filter of the rows, so the column is chosen by the same flow. A
        // member without counts keeps a total of 0.
        const char* counted = flow == Flow::All ? "total" : flow == Flow::Income ? "income" : "expense";
        SqlStatement c(
            db_, (std::string("SELECT ") + counted + " FROM ledger_movement_counts WHERE member_id = ? AND coupons = ?")
                     .c_str());
        c.bind(1, memberId).bind(2, coupons ? 1 : 0);
        if (c.step()) page.total = c.integer(0);
    }
    SqlStatement m(db_, ("SELECT number, member_id, coupons, amount, at_ms, operation, cashier_type, business, "
                         "description, order_code" +
                         where + " ORDER BY number DESC LIMIT ?3 OFFSET ?4")
                            .c_str());
    m.bind(1, memberId).bind(2, coupons ? 1 : 0).bind(3, limit).bind(4, offset);
    while (m.step()) {
        Movement mv;
        mv.number = m.integer(0);
        mv.memberId = m.text(1);
        mv.coupons = m.integer(2) != 0;
        mv.amount = m.integer(3);
        mv.at = static_cast<double>(m.integer(4)) / 1000;
        mv.operation = static_cast<int>(m.integer(5));
        mv.cashierType = static_cast<int>(m.integer(6));
        mv.note = MoveNote{m.text(7), m.text(8), m.text(9)};
        page.rows.push_back(std::move(mv));
    }
    return page;
}

namespace {

MoveNote adjustmentNote(MoveNote note, bool coupons) {
    if (note.business.empty()) note.business = coupons ? "现金券" : "钱包";
    if (note.description.empty()) note.description = coupons ? "现金券调整" : "余额调整";
    return note;
}

}  // namespace

// The sign of the delta picks the operation: above zero is a top-up, anything else a withdrawal.
// Nothing comes back when the wallet is too low, and then nothing is written.
std::optional<std::int64_t> Ledger::moveWallet(const std::string& memberId, std::int64_t delta, MoveNote note) {
    auto lock = locked();
    auto moved = moveLocked(walletAccount(memberId), delta, delta > 0 ? movement::kTopUp : movement::kWithdraw, 0,
                            adjustmentNote(std::move(note), false));
    // With no orders named, persist() still writes the pending balance change and its journal row.
    if (moved) persist({});
    return moved;
}

std::optional<std::int64_t> Ledger::moveCoupons(const std::string& memberId, std::int64_t delta, MoveNote note) {
    auto lock = locked();
    auto moved = moveLocked(couponAccount(memberId), delta, delta > 0 ? movement::kTopUp : movement::kPay, 0,
                            adjustmentNote(std::move(note), true));
    if (moved) persist({});
    return moved;
}

// Credits coupons once for a key and returns false when the key was used before. A credit of 0
// uses up the key but leaves no movement; a negative one is refused before the key is touched.
bool Ledger::creditCouponsOnce(const std::string& memberId, std::int64_t coupons, const std::string& key,
                               MoveNote note) {
    auto lock = locked();
    if (coupons < 0) return false;
    const std::string account = couponAccount(memberId);
    note = adjustmentNote(std::move(note), true);
    if (!db_) {
        if (!credited_.insert(key).second) return false;
        moveLocked(account, coupons, movement::kTopUp, 0, std::move(note));
        unwritten_.clear();
        return true;
    }
    // The claim of the key and the credit share one transaction, so a failure between them frees
    // the key again. That is why the balance is changed at once here and does not wait in pending_
    // for persist().
    StateTransaction tx(db_, "ledger");
    SqlStatement claim(*statements_, db_, "INSERT OR IGNORE INTO ledger_credits (key) VALUES (?)");
    claim.bind(1, key).run();
    // INSERT OR IGNORE changes no row when the key exists. The count belongs to the last change on
    // the connection, so it must be read before another statement writes.
    if (sqlite3_changes(db_) == 0) return false;
    addToBalanceLocked(account, coupons);
    journalLocked(account, coupons, movement::kTopUp, 0, std::move(note));
    writeJournalLocked();
    tx.commit();
    return true;
}

// Takes coupons once for a key. The keys are shared with creditCouponsOnce(), so one used for a
// credit answers TakenBefore here, and callers need distinct keys for the two. The key is checked
// before the balance: a repeat that comes after the coupons were spent still answers TakenBefore
// and not Short.
Ledger::Debit Ledger::takeCouponsOnce(const std::string& memberId, std::int64_t coupons, const std::string& key,
                                      MoveNote note) {
    auto lock = locked();
    const std::string account = couponAccount(memberId);
    const std::int64_t before = balanceLocked(account);
    note = adjustmentNote(std::move(note), true);
    if (!db_) {
        if (credited_.count(key)) return Debit::TakenBefore;
        if (coupons < 0 || before < coupons) return Debit::Short;
        // Must come before the balance is set, because an account found in balances_ counts as
        // open and its opening movements would be left out.
        openAccountLocked(account);
        credited_.insert(key);
        balances_[account] = before - coupons;
        journalLocked(account, -coupons, movement::kPay, 0, std::move(note));
        unwritten_.clear();
        return Debit::Taken;
    }
    StateTransaction tx(db_, "ledger");
    SqlStatement claim(*statements_, db_, "INSERT OR IGNORE INTO ledger_credits (key) VALUES (?)");
    claim.bind(1, key).run();
    if (sqlite3_changes(db_) == 0) return Debit::TakenBefore;
    // Not committed: the key stays free for a later try.
    if (coupons < 0 || before < coupons) return Debit::Short;
    addToBalanceLocked(account, -coupons);
    journalLocked(account, -coupons, movement::kPay, 0, std::move(note));
    writeJournalLocked();
    tx.commit();
    return Debit::Taken;
}

void Ledger::beforeCouponsRead(CouponsRead hook) {
    std::lock_guard lock(mu_);
    readHooks_.push_back(std::move(hook));
}

void Ledger::setWallet(const std::string& memberId, std::int64_t cents) {
    auto lock = locked();
    const std::string account = walletAccount(memberId);
    // Setting a balance is recorded as a movement of the difference, so the statement still adds
    // up: 300 set to 1000 journals +700. A negative target counts as 0, which also means the move
    // cannot be refused for lack of money.
    const std::int64_t delta = std::max<std::int64_t>(0, cents) - balanceLocked(account);
    moveLocked(account, delta, delta > 0 ? movement::kTopUp : movement::kWithdraw, 0, adjustmentNote({}, false));
    persist({});
}

void Ledger::setCoupons(const std::string& memberId, std::int64_t coupons) {
    auto lock = locked();
    const std::string account = couponAccount(memberId);
    // The same by difference for coupons: 50 set to 20 journals -30 as a payment.
    const std::int64_t delta = std::max<std::int64_t>(0, coupons) - balanceLocked(account);
    moveLocked(account, delta, delta > 0 ? movement::kTopUp : movement::kPay, 0, adjustmentNote({}, true));
    persist({});
}

std::int64_t Ledger::nextOrderNumber() {
    auto lock = locked();
    if (!db_) return nextOrder_++;
    // Read and written in one transaction, so sandboxes over one file never give out one number twice.
    StateTransaction tx(db_, "ledger");
    // The larger of the number in memory and the one in the file wins. With no counter row the
    // first call returns 880001 and stores 880002.
    std::int64_t next = nextOrder_;
    {
        SqlStatement r(db_, "SELECT value FROM ledger_counters WHERE name = 'order'");
        if (r.step()) next = std::max(next, r.integer(0));
    }
    SqlStatement w(db_, "INSERT OR REPLACE INTO ledger_counters (name, value) VALUES ('order', ?)");
    w.bind(1, next + 1).run();
    tx.commit();
    nextOrder_ = next + 1;
    return next;
}

// ----- persistence

void Ledger::addToBalanceLocked(const std::string& account, std::int64_t delta) {
    // Added to what the file holds: a figure held in memory is never written over it. Not one
    // upsert: SQLite checks the row it would insert (the opening plus a debit, below zero) before it
    // finds the account is there.
    SqlStatement u(*statements_, db_, "UPDATE ledger_accounts SET amount = amount + ? WHERE account = ?");
    u.bind(1, delta).bind(2, account).run();
    // A changed row means the account existed and is done. Otherwise it is opened below and the
    // same update runs again, now on a row that holds the opening.
    if (sqlite3_changes(db_) > 0) return;
    // The account's first change: its opening goes into the journal first, below the change.
    openAccountLocked(account);
    u.bind(1, delta).bind(2, account).run();
}

// Writes what the step changed: the named orders with their trades, the pending balances, an
// optional part refund and the journal, all in one transaction. An exception leaves the file as it
// was before. Callers change the cache first and call this last, while they hold the lock.
void Ledger::persist(const std::vector<Key>& orders, const PartRefund* refund) {
    if (!orders.empty()) ++orderWrites_;
    if (!db_) {
        // In memory the journal itself is the record, so only the list of rows to write is
        // emptied.
        unwritten_.clear();
        return;
    }
    // What this step moved is written now or never: a failed write leaves nothing for the next one.
    struct Forget {
        Ledger& ledger;
        ~Forget() {
            ledger.pending_.clear();
            ledger.unwritten_.clear();
        }
    } forget{*this};
    StateTransaction tx(db_, "ledger");
    for (const auto& key : orders) {
        auto it = orders_.find(key);
        // An order must be in the cache to be written; a key that is not found there is skipped.
        if (it == orders_.end()) continue;
        const PayableOrder& o = it->second.order;
        SqlStatement w(*statements_, db_,
                       "INSERT OR REPLACE INTO ledger_orders (cashier_type, order_id, member_id, order_code, "
                       "amount_cents, points, coupons_held, paid_cents, wallet_cents, refunded_cents, status, "
                       "placed_ms, close_reason) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        w.bind(1, o.cashierType).bind(2, o.orderId).bind(3, o.memberId).bind(4, o.orderCode);
        w.bind(5, o.amountCents).bind(6, o.points).bind(7, o.couponsHeld).bind(8, o.paidCents);
        w.bind(9, o.walletCents).bind(10, o.refundedCents).bind(11, static_cast<int>(o.status));
        w.bind(12, static_cast<std::int64_t>(o.placedAt * 1000));
        w.bind(13, static_cast<int>(o.closeReason)).run();
        SqlStatement tw(*statements_, db_,
                        "INSERT OR REPLACE INTO ledger_trades (trade_code, cashier_type, order_id, channel_code, "
                        "prepay_no, cash_cents, state) VALUES (?, ?, ?, ?, ?, ?, ?)");
        // Trades go in with their order, so a paid trade and the order it paid cannot disagree in
        // the file. The order's older trades are in the map because cacheLocked() loaded them.
        for (const auto& [code, t] : trades_) {
            if (t.orderId != o.orderId || t.cashierType != o.cashierType) continue;
            tw.bind(1, t.tradeItemCode).bind(2, t.cashierType).bind(3, t.orderId).bind(4, t.channelCode);
            tw.bind(5, t.prepayNo).bind(6, t.cashCents).bind(7, static_cast<int>(t.state)).run();
        }
    }
    // Before the journal: a first change opens the account here, and its opening rows must get
    // lower numbers than the movement written further down.
    for (const auto& [account, delta] : pending_) addToBalanceLocked(account, delta);
    pending_.clear();
    if (refund) {
        // A plain INSERT, so a refund key that is already in the file makes the whole transaction
        // fail, wallet credit included. That stops a second payout when another ledger over the
        // same file was faster.
        SqlStatement w(*statements_, db_,
                       "INSERT INTO ledger_refunds (key, cashier_type, order_id, wallet_cents, outside_cents, "
                       "coupons, trade_code) VALUES (?, ?, ?, ?, ?, ?, ?)");
        w.bind(1, refund->key).bind(2, refund->cashierType).bind(3, refund->orderId).bind(4, refund->walletCents);
        w.bind(5, refund->outsideCents).bind(6, refund->coupons).bind(7, refund->tradeItemCode).run();
    }
    writeJournalLocked();
    tx.commit();
}

// ----- the register

Ledger::Entry* Ledger::entry(int cashierType, const std::string& orderId) {
    return loadLocked(Key{cashierType, orderId});
}

void Ledger::onPaid(int cashierType, PaidHook hook) {
    auto lock = locked();
    typeHooks_[cashierType] = std::move(hook);
}

void Ledger::add(PayableOrder order, PaidHook onPaid) { addHoldingCoupons(std::move(order), 0, std::move(onPaid)); }

// Registers an order as unpaid and takes the coupons it uses. It returns false, with nothing
// written, when the same order is already paid or closed or the member has too few coupons. An
// order that is still unpaid may be registered again and is replaced.
bool Ledger::addHoldingCoupons(PayableOrder order, std::int64_t coupons, PaidHook onPaid) {
    StateUnit step(state_, kept_);
    Clock clock;
    {
        std::lock_guard lock(mu_);
        clock = clock_;
    }
    // Read outside the ledger's own lock: the clock is the server's, which may be a test's.
    if (order.placedAt <= 0 && clock) order.placedAt = clock();
    auto lock = locked();
    Key key{order.cashierType, order.orderId};
    if (auto* e = entry(key.first, key.second); e && e->order.status != PayStatus::Unpaid) return false;
    if (coupons > 0 && !moveLocked(couponAccount(order.memberId), -coupons, movement::kPay, order.cashierType,
                                   orderNote(order, "订单抵扣")))
        return false;
    // The payment fields are set here whatever the caller filled in, so an order starts unpaid
    // with nothing received. A negative coupon count is kept as 0.
    order.couponsHeld = std::max<std::int64_t>(0, coupons);
    order.paidCents = 0;
    order.walletCents = 0;
    order.refundedCents = 0;
    order.status = PayStatus::Unpaid;
    if (auto c = closings_.find(key.first); c != closings_.end() && order.placedAt > 0 && nextClose_ > 0)
        nextClose_ = std::min(nextClose_, order.placedAt + c->second.afterSeconds);
    orders_[key] = Entry{std::move(order)};
    // An order registered again without a hook loses the earlier one, so an outdated callback is
    // not run at payment and the hook of its type applies.
    if (onPaid)
        orderHooks_[key] = std::move(onPaid);
    else
        orderHooks_.erase(key);
    // The coupon debit waiting in pending_ is written together with the order that holds the
    // coupons.
    persist({key});
    return true;
}

void Ledger::closeUnpaidAfter(int cashierType, double afterSeconds, ClosedHook onClosed) {
    std::lock_guard lock(mu_);
    closings_[cashierType] = Closing{afterSeconds, std::move(onClosed)};
    // Zero makes the next closeDue() go through the orders, since the new delay may make some due
    // earlier than the time noted.
    nextClose_ = 0;
}

std::vector<PayableOrder> Ledger::closeDue(double now) {
    StateUnit step(state_, kept_);
    std::vector<std::pair<PayableOrder, ClosedHook>> closed;
    {
        std::unique_lock lock(mu_);
        // Cheap way out for frequent calls: nextClose_ is the earliest time an order can run out.
        // Zero means not known and leads to a search; infinity means no open order is waiting.
        if (closings_.empty() || (nextClose_ > 0 && now < nextClose_)) return {};
        // A folder without a database yet holds no order: a start writes no file for this.
        if (!db_ && kept_) {
            std::error_code ec;
            if (!state_.isOpen() && !std::filesystem::exists(state_.file(), ec)) return {};
            openLocked();
        }
        double next = 0;
        // The cache is enough here, because openLocked() loaded the unpaid orders and later ones
        // are added as they are placed.
        for (auto& [key, e] : orders_) {
            auto c = closings_.find(key.first);
            if (c == closings_.end() || e.order.status != PayStatus::Unpaid || e.order.placedAt <= 0) continue;
            const double due = e.order.placedAt + c->second.afterSeconds;
            // An order closes at the very second it is due. One placed at 100 with a delay of 600
            // is left alone at 699, closed at 700, and until then offers 700 as the next time to
            // look.
            if (due > now) {
                next = next > 0 ? std::min(next, due) : due;
                continue;
            }
            giveBackLocked(e, CloseReason::TimedOut);
            // Copied after the money went back, so the hook sees the order closed and with its
            // payments cleared.
            closed.emplace_back(e.order, c->second.onClosed);
        }
        // Nothing open runs out: the next order placed sets the time.
        nextClose_ = next > 0 ? next : std::numeric_limits<double>::infinity();
    }
    std::vector<PayableOrder> out;
    // Run after the lock's block, when the closed orders have been written, so a hook that asks
    // the ledger finds them closed.
    for (auto& [order, hook] : closed) {
        if (hook) hook(order);
        out.push_back(std::move(order));
    }
    return out;
}

std::optional<PayableOrder> Ledger::find(int cashierType, const std::string& orderId) const {
    auto lock = locked();
    const Entry* e = loadLocked(Key{cashierType, orderId});
    if (!e) return std::nullopt;
    return e->order;
}

// Finds one order by a single value. In memory it tests each order with matches; with a file the
// query must select the cashier type and the order id, in this order, and the answer comes from
// the cache so that it carries the current state.
std::optional<PayableOrder> Ledger::findWhereLocked(const char* sql, const std::string& value,
                                                    bool (*matches)(const PayableOrder&, const std::string&)) const {
    if (!db_) {
        for (const auto& [key, e] : orders_)
            if (matches(e.order, value)) return e.order;
        return std::nullopt;
    }
    // The file's index names the order; the cache answers it as it stands.
    std::optional<Key> key;
    {
        SqlStatement q(*statements_, db_, sql);
        q.bind(1, value);
        if (q.step()) key = Key{static_cast<int>(q.integer(0)), q.text(1)};
    }
    if (!key) return std::nullopt;
    const Entry* e = loadLocked(*key);
    if (!e) return std::nullopt;
    return e->order;
}

std::optional<PayableOrder> Ledger::find(const std::string& orderId) const {
    auto lock = locked();
    return findWhereLocked("SELECT cashier_type, order_id FROM ledger_orders WHERE order_id = ? LIMIT 1", orderId,
                           [](const PayableOrder& o, const std::string& id) { return o.orderId == id; });
}

std::optional<PayableOrder> Ledger::findByCode(const std::string& orderCode) const {
    auto lock = locked();
    return findWhereLocked("SELECT cashier_type, order_id FROM ledger_orders WHERE order_code = ? LIMIT 1", orderCode,
                           [](const PayableOrder& o, const std::string& code) { return o.orderCode == code; });
}

std::vector<PayableOrder> Ledger::all() const {
    auto lock = locked();
    // The condition "1" holds for each row, so the whole file is read into the cache. Orders
    // cached before keep their present state.
    loadWhereLocked("1", [](SqlStatement&) {});
    std::vector<PayableOrder> out;
    for (const auto& [key, e] : orders_) out.push_back(e.order);
    return out;
}

std::vector<PayableOrder> Ledger::ordersOf(const std::string& memberId, int cashierType) const {
    auto lock = locked();
    loadWhereLocked("member_id = ? AND cashier_type = ?",
                    [&](SqlStatement& q) { q.bind(1, memberId).bind(2, cashierType); });
    std::vector<PayableOrder> out;
    // The cache also holds orders of other members and types, so the result is filtered again
    // after loading.
    for (const auto& [key, e] : orders_)
        if (key.first == cashierType && e.order.memberId == memberId) out.push_back(e.order);
    return out;
}

void Ledger::closeTrades(const PayableOrder& o) {
    // A paid trade is left as it is: paidChannel() and refundPart() look for it later.
    for (auto& [code, t] : trades_)
        if (t.orderId == o.orderId && t.cashierType == o.cashierType && t.state == PayTrade::State::Open)
            t.state = PayTrade::State::Closed;
}

// Marks an order paid once nothing is due and returns the hook to run, without calling it. The
// caller runs it after persist() and outside the lock's block. The result is empty while money is
// due or when the order was not unpaid, so one payment cannot fire it twice. An order's own hook
// goes before the one of its type.
Ledger::PaidHook Ledger::paidIfDue(Entry& e) {
    if (e.order.status != PayStatus::Unpaid || e.order.dueCents() > 0) return {};
    e.order.status = PayStatus::Paid;
    closeTrades(e.order);
    if (auto own = orderHooks_.find(Key{e.order.cashierType, e.order.orderId}); own != orderHooks_.end())
        return own->second;
    auto typed = typeHooks_.find(e.order.cashierType);
    return typed == typeHooks_.end() ? PaidHook{} : typed->second;
}

// An unpaid order closed or cancelled keeps nothing: what was taken from the wallet and the coupons
// goes back to the payer.
GivenBack Ledger::giveBackLocked(Entry& e, CloseReason reason) {
    GivenBack back;
    // A copy from before the amounts are cleared, so the caller can still see what had been paid.
    back.order = e.order;
    const std::string& payer = e.order.memberId;
    const int type = e.order.cashierType;
    // An order without a member has no account to return to, so its amounts are not moved and not
    // reported as given back.
    if (!payer.empty() && e.order.walletCents > 0) {
        moveLocked(walletAccount(payer), e.order.walletCents, movement::kRefund, type,
                   orderNote(e.order, closedWhat(reason, false)));
        back.walletCents = e.order.walletCents;
    }
    // An unpaid order holds outside money only when a payment settled part of it elsewhere.
    back.outsideCents = e.order.paidCents - e.order.walletCents;
    if (!payer.empty() && e.order.couponsHeld > 0) {
        moveLocked(couponAccount(payer), e.order.couponsHeld, movement::kRefund, type,
                   orderNote(e.order, closedWhat(reason, true)));
        back.coupons = e.order.couponsHeld;
    }
    // Cleared so that nothing can be given back twice. Of 500 paid with 300 from the wallet, 300
    // has gone back to the wallet and 200 is reported as outsideCents; money paid outside is not
    // moved here.
    e.order.paidCents = 0;
    e.order.walletCents = 0;
    e.order.couponsHeld = 0;
    e.order.status = PayStatus::Closed;
    e.order.closeReason = reason;
    closeTrades(e.order);
    persist({Key{e.order.cashierType, e.order.orderId}});
    return back;
}

bool Ledger::close(int cashierType, const std::string& orderId, CloseReason reason) {
    auto lock = locked();
    auto* e = entry(cashierType, orderId);
    if (!e || e->order.status != PayStatus::Unpaid) return false;
    giveBackLocked(*e, reason);
    return true;
}

std::optional<GivenBack> Ledger::cancel(int cashierType, const std::string& orderId, const std::string& memberId,
                                        CloseReason reason) {
    auto lock = locked();
    auto* e = entry(cashierType, orderId);
    if (!e || e->order.status != PayStatus::Unpaid) return std::nullopt;
    // An empty member id skips the check of ownership. Another member's order gives the same empty
    // answer as an unknown one.
    if (!memberId.empty() && e->order.memberId != memberId) return std::nullopt;
    return giveBackLocked(*e, reason);
}

// Gives back a paid order less a fee of keepCents and closes it, so a second call finds it closed
// and returns nothing. The wallet part and the remaining coupons are credited here; the outside
// part is a figure for the caller to send back.
std::optional<GivenBack> Ledger::refund(int cashierType, const std::string& orderId, const std::string& memberId,
                                        std::int64_t keepCents) {
    auto lock = locked();
    auto* e = entry(cashierType, orderId);
    if (!e || e->order.status != PayStatus::Paid) return std::nullopt;
    if (!memberId.empty() && e->order.memberId != memberId) return std::nullopt;
    GivenBack back;
    back.order = e->order;
    // Part refunds (after-sale cases) gave some back already.
    const auto [walletBefore, outsideBefore] = partsRefundedLocked(Key{cashierType, orderId});
    // Say 1000 was paid, 400 of it from the wallet, parts already returned 100 to the wallet and
    // 150 outside, and the fee is 50. Then 700 is returned: 300 to the wallet and 400 outside. A
    // negative fee counts as 0, and a fee above what is left returns nothing.
    std::int64_t returned = std::max<std::int64_t>(
        0, e->order.paidCents - walletBefore - outsideBefore - std::max<std::int64_t>(0, keepCents));
    // The fee is kept from the outside part first; what the wallet paid goes back to the wallet.
    back.walletCents = std::min(returned, e->order.walletCents - walletBefore);
    back.outsideCents = returned - back.walletCents;
    const std::string& payer = e->order.memberId;
    if (!payer.empty() && back.walletCents > 0) {
        moveLocked(walletAccount(payer), back.walletCents, movement::kRefund, cashierType,
                   orderNote(e->order, "订单退款"));
    }
    if (!payer.empty() && e->order.couponsHeld > 0) {
        moveLocked(couponAccount(payer), e->order.couponsHeld, movement::kRefund, cashierType,
                   orderNote(e->order, "订单退款，退回现金券"));
        back.coupons = e->order.couponsHeld;
    }
    e->order.refundedCents += returned;
    e->order.couponsHeld = 0;
    e->order.status = PayStatus::Closed;
    e->order.closeReason = CloseReason::Refunded;
    persist({Key{cashierType, orderId}});
    return back;
}

// Adds up the part refunds of an order from the cache. Both callers fetch the order through
// entry() first, which loads its refunds when the order is cached.
std::pair<std::int64_t, std::int64_t> Ledger::partsRefundedLocked(const Key& key) const {
    std::int64_t wallet = 0, outside = 0;
    for (const auto& [k, r] : refunds_)
        if (r.cashierType == key.first && r.orderId == key.second) {
            wallet += r.walletCents;
            outside += r.outsideCents;
        }
    return {wallet, outside};
}

// Refunds part of a paid order once for a key; a repeat returns the first refund with givenNow
// false and moves nothing. The order stays paid, so further parts or a full refund() can follow,
// and both subtract what went back before.
std::optional<PartRefund> Ledger::refundPart(int cashierType, const std::string& orderId, const std::string& key,
                                             std::int64_t cents, std::int64_t coupons, const std::string& what) {
    auto lock = locked();
    if (refunds_.find(key) == refunds_.end()) loadRefundsLocked("key = ?", [&key](SqlStatement& q) { q.bind(1, key); });
    if (auto done = refunds_.find(key); done != refunds_.end()) return done->second;
    auto* e = entry(cashierType, orderId);
    if (!e || e->order.status != PayStatus::Paid || key.empty()) return std::nullopt;
    PayableOrder& o = e->order;
    const auto [walletBefore, outsideBefore] = partsRefundedLocked(Key{cashierType, orderId});
    const std::int64_t walletLeft = std::max<std::int64_t>(0, o.walletCents - walletBefore);
    const std::int64_t outsideLeft = std::max<std::int64_t>(0, o.paidCents - o.walletCents - outsideBefore);
    // The share of what was paid, in whole cents: exact products, never floating point.
    std::int64_t share = 0;
    // The amount asked for is scaled by what was really paid: 500 of an order of 1000 that was
    // settled with 900 gives 450. The product is formed in 128 bits so that large amounts do not
    // overflow, and the division drops fractions of a cent.
    if (o.amountCents > 0 && cents > 0)
        share = static_cast<std::int64_t>(static_cast<__int128>(std::min(cents, o.amountCents)) * o.paidCents /
                                          o.amountCents);
    // Caps the part at what earlier refunds have left, so several parts together cannot exceed the
    // payment.
    share = std::min(share, walletLeft + outsideLeft);
    PartRefund r;
    r.key = key;
    r.cashierType = cashierType;
    r.orderId = orderId;
    // Split in the proportion of the payment: with 300 of 900 from the wallet, a share of 450
    // sends 150 to the wallet and 300 outside. A dropped fraction falls to the outside part.
    r.walletCents = o.paidCents > 0 ? std::min(walletLeft, static_cast<std::int64_t>(static_cast<__int128>(share) *
                                                                                     o.walletCents / o.paidCents))
                                    : 0;
    r.outsideCents = share - r.walletCents;
    // Rounding in earlier parts can leave less outside than the split asks for; the rest then goes
    // to the wallet. If 300 is asked and 299 is left, the wallet gets 151 in place of 150. It has
    // room for it because the share was capped at both remainders together.
    if (r.outsideCents > outsideLeft) {
        r.walletCents += r.outsideCents - outsideLeft;
        r.outsideCents = outsideLeft;
    }
    // No more coupons go back than the order still holds, and a negative count becomes 0.
    r.coupons = std::clamp<std::int64_t>(coupons, 0, o.couponsHeld);
    // The outside part has to go back through the trade that brought it in, so the paid trade's
    // code is kept with the refund; refundedThrough() adds up by it. A refund from the wallet
    // alone keeps an empty code.
    if (r.outsideCents > 0)
        for (const auto& [code, t] : trades_)
            if (t.orderId == orderId && t.cashierType == cashierType && t.state == PayTrade::State::Paid)
                r.tradeItemCode = code;
    r.givenNow = true;
    const std::string& payer = o.memberId;
    if (!payer.empty() && r.walletCents > 0) {
        moveLocked(walletAccount(payer), r.walletCents, movement::kRefund, cashierType, orderNote(o, what));
    }
    if (!payer.empty() && r.coupons > 0) {
        moveLocked(couponAccount(payer), r.coupons, movement::kRefund, cashierType,
                   orderNote(o, what + "，退回现金券"));
    }
    o.refundedCents += r.walletCents + r.outsideCents;
    o.couponsHeld -= r.coupons;
    persist({Key{cashierType, orderId}}, &r);
    // Cached after the write, so a failed write leaves no refund behind that a repeat would take
    // for done. The copy kept has givenNow false while the caller receives true.
    refunds_[key] = r;
    refunds_[key].givenNow = false;
    return r;
}

std::vector<PartRefund> Ledger::refundsOf(int cashierType, const std::string& orderId) const {
    auto lock = locked();
    loadRefundsLocked("cashier_type = ? AND order_id = ?",
                      [&](SqlStatement& q) { q.bind(1, cashierType).bind(2, orderId); });
    std::vector<PartRefund> out;
    for (const auto& [k, r] : refunds_)
        if (r.cashierType == cashierType && r.orderId == orderId) out.push_back(r);
    return out;
}

// Adds up the outside money returned through one trade. Refunds that touched the wallet alone
// carry an empty trade code, so an empty argument gives 0 and does not match them.
std::int64_t Ledger::refundedThrough(const std::string& tradeItemCode) const {
    auto lock = locked();
    if (!tradeItemCode.empty())
        loadRefundsLocked("trade_code = ?", [&tradeItemCode](SqlStatement& q) { q.bind(1, tradeItemCode); });
    std::int64_t cents = 0;
    for (const auto& [k, r] : refunds_)
        if (!tradeItemCode.empty() && r.tradeItemCode == tradeItemCode) cents += r.outsideCents;
    return cents;
}

bool Ledger::setStatus(int cashierType, const std::string& orderId, PayStatus status) {
    StateUnit step(state_, kept_);
    PaidHook hook;
    PayableOrder order;
    {
        auto lock = locked();
        auto* e = entry(cashierType, orderId);
        if (!e) return false;
        // Marking an unpaid order as paid counts as a full payment: the paid amount is set and the
        // hook runs. Any other change writes the status alone, with no hook and no money or
        // coupons moved; close(), cancel() and refund() are the calls that give something back.
        if (status == PayStatus::Paid && e->order.status == PayStatus::Unpaid) {
            e->order.paidCents = e->order.amountCents;
            hook = paidIfDue(*e);
        } else {
            e->order.status = status;
        }
        persist({Key{cashierType, orderId}});
        order = e->order;
    }
    if (hook) hook(order);
    return true;
}

// Pays an order in full or in part from the payer's wallet. A part payment leaves it unpaid, and
// giveBackLocked() returns the sum if the order is closed later. The amount must be above 0 and
// not more than is due.
bool Ledger::payFromWallet(int cashierType, const std::string& orderId, const std::string& payerId,
                           std::int64_t cents) {
    StateUnit step(state_, kept_);
    PaidHook hook;
    PayableOrder order;
    {
        auto lock = locked();
        auto* e = entry(cashierType, orderId);
        if (!e || payerId.empty()) return false;
        auto& o = e->order;
        if (o.status != PayStatus::Unpaid || cents <= 0 || cents > o.dueCents()) return false;
        // An order without a member may be paid by any signed-in payer; one that has a member
        // takes money from that member alone.
        if (!o.memberId.empty() && o.memberId != payerId) return false;
        // The debit comes before the order is changed, so a wallet with too little leaves both as
        // they were.
        if (!moveLocked(walletAccount(payerId), -cents, movement::kPay, cashierType, orderNote(o, "订单支付")))
            return false;
        // An order placed before sign-in becomes its payer's: what it took goes back to them.
        o.memberId = payerId;
        o.paidCents += cents;
        // Counted in both sums: paidCents is the whole payment and walletCents the part of it that
        // refunds send back to the wallet.
        o.walletCents += cents;
        hook = paidIfDue(*e);
        persist({Key{cashierType, orderId}});
        order = o;
    }
    if (hook) hook(order);
    return true;
}

// Records money received outside the wallet, without a trade. Zero is accepted, so an order with
// nothing due can be completed this way; with something still due, zero leaves it unpaid.
bool Ledger::pay(int cashierType, const std::string& orderId, std::int64_t cents) {
    StateUnit step(state_, kept_);
    PaidHook hook;
    PayableOrder order;
    {
        auto lock = locked();
        auto* e = entry(cashierType, orderId);
        if (!e) return false;
        auto& o = e->order;
        if (o.status != PayStatus::Unpaid || cents < 0 || cents > o.dueCents()) return false;
        o.paidCents += cents;
        hook = paidIfDue(*e);
        persist({Key{cashierType, orderId}});
        // Copied while locked, so the hook gets the order as it was written even if another call
        // changes it meanwhile.
        order = o;
    }
    if (hook) hook(order);
    return true;
}

// ----- trades

PayTrade Ledger::openTrade(int cashierType, const std::string& orderId, const std::string& channelCode,
                           std::int64_t cashCents) {
    auto lock = locked();
    // The order's earlier trades are cached with it.
    loadLocked(Key{cashierType, orderId});
    // An order has one open trade at a time: the older ones close, so a payer who returns to an
    // earlier cashier page cannot settle the order through it.
    for (auto& [code, t] : trades_)
        if (t.orderId == orderId && t.cashierType == cashierType && t.state == PayTrade::State::Open)
            t.state = PayTrade::State::Closed;
    char code[48];
    // Trade number 13 begins "PT00000013", followed by random hex, so a code cannot be guessed
    // from the one before it.
    std::snprintf(code, sizeof code, "PT%08llu%s", static_cast<unsigned long long>(nextTrade_++), randomHex(3).c_str());
    PayTrade t;
    t.tradeItemCode = code;
    t.orderId = orderId;
    t.cashierType = cashierType;
    t.channelCode = channelCode;
    t.prepayNo = randomHex(10);
    t.cashCents = cashCents;
    trades_[t.tradeItemCode] = t;
    persist({Key{cashierType, orderId}});
    return t;
}

std::optional<PayTrade> Ledger::trade(const std::string& tradeItemCode) const {
    auto lock = locked();
    // The cache is asked first because it holds the newest state; the file is read for trades that
    // this run has not met yet.
    if (trades_.find(tradeItemCode) == trades_.end())
        loadTradesLocked("trade_code = ?", [&tradeItemCode](SqlStatement& q) { q.bind(1, tradeItemCode); });
    auto it = trades_.find(tradeItemCode);
    if (it == trades_.end()) return std::nullopt;
    return it->second;
}

std::string Ledger::paidChannel(int cashierType, const std::string& orderId) const {
    auto lock = locked();
    if (!db_) {
        for (const auto& [code, t] : trades_)
            if (t.cashierType == cashierType && t.orderId == orderId && t.state == PayTrade::State::Paid)
                return t.channelCode;
        return {};
    }
    // Only the order's own trades, found by their index: a payment costs the same however many
    // trades the ledger has seen. A trade cached already is read as the cache holds it.
    const auto codes = loadTradesLocked("cashier_type = ? AND order_id = ? ORDER BY trade_code",
                                        [&](SqlStatement& q) { q.bind(1, cashierType).bind(2, orderId); });
    // Each code listed is in trades_, loaded now or earlier, so at() finds it. An empty result
    // means that no trade paid the order, as with a wallet payment.
    for (const auto& code : codes)
        if (const PayTrade& t = trades_.at(code); t.state == PayTrade::State::Paid) return t.channelCode;
    return {};
}

std::optional<PayTrade> Ledger::tradeByPrepayNo(const std::string& prepayNo) const {
    auto lock = locked();
    // Loads a match from the file first; the walk over the cache then finds it there, along with
    // trades opened in this run.
    loadTradesLocked("prepay_no = ?", [&prepayNo](SqlStatement& q) { q.bind(1, prepayNo); });
    for (const auto& [code, t] : trades_)
        if (t.prepayNo == prepayNo) return t;
    return std::nullopt;
}

// Completes a trade once its outside payment is in. An empty result means success, and any other
// text is the reason for refusing, with nothing changed in that case.
std::string Ledger::settle(const std::string& tradeItemCode) {
    StateUnit step(state_, kept_);
    PaidHook hook;
    PayableOrder order;
    {
        auto lock = locked();
        if (trades_.find(tradeItemCode) == trades_.end())
            loadTradesLocked("trade_code = ?", [&tradeItemCode](SqlStatement& q) { q.bind(1, tradeItemCode); });
        auto t = trades_.find(tradeItemCode);
        if (t == trades_.end()) return "交易不存在";
        if (t->second.state == PayTrade::State::Paid) return "该交易已支付";
        if (t->second.state == PayTrade::State::Closed) return "交易已关闭";
        auto* e = entry(t->second.cashierType, t->second.orderId);
        if (!e) return "订单不存在";
        auto& ord = e->order;
        if (ord.status == PayStatus::Paid) return "订单已支付";
        if (ord.status == PayStatus::Closed) return "订单已关闭";
        // The amounts must agree exactly. If part of the order was paid from the wallet after the
        // trade was opened, the trade no longer fits and a new one has to be opened.
        if (t->second.cashCents != ord.dueCents()) return "交易金额与订单不符";
        // Set to paid before paidIfDue(), which closes the order's trades that are still open and
        // would otherwise close this one as well.
        t->second.state = PayTrade::State::Paid;
        ord.paidCents += t->second.cashCents;
        hook = paidIfDue(*e);
        persist({Key{ord.cashierType, ord.orderId}});
        order = ord;
    }
    if (hook) hook(order);
    return {};
}

// ----- submissions

bool Ledger::claimSubmission(const std::string& key, double now, double window) {
    auto lock = locked();
    if (!db_) {
        // Drops claims that are too old, and also those further ahead than the window, which can
        // appear when the clock was set back and would otherwise block their keys for long.
        for (auto it = submissions_.begin(); it != submissions_.end();)
            it = now - it->second > window || it->second - now > window ? submissions_.erase(it) : std::next(it);
        if (submissions_.count(key)) return false;
        submissions_[key] = now;
        return true;
    }
    // The file keeps the claims: only the key asked about is read.
    auto ms = [](double seconds) { return static_cast<std::int64_t>(seconds * 1000); };
    {
        SqlStatement r(*statements_, db_, "SELECT at_ms FROM ledger_submissions WHERE key = ?");
        r.bind(1, key);
        if (r.step()) {
            const double at = static_cast<double>(r.integer(0)) / 1000;
            if (!(now - at > window || at - now > window)) return false;
        }
    }
    StateTransaction tx(db_, "ledger");
    // The same two limits as in memory, so the table does not grow without end. This also removes
    // the key's own expired claim before the new one is written.
    SqlStatement d(*statements_, db_, "DELETE FROM ledger_submissions WHERE at_ms < ? OR at_ms > ?");
    d.bind(1, ms(now - window)).bind(2, ms(now + window)).run();
    SqlStatement w(*statements_, db_, "INSERT OR REPLACE INTO ledger_submissions (key, at_ms) VALUES (?, ?)");
    w.bind(1, key).bind(2, ms(now)).run();
    tx.commit();
    return true;
}

// Puts into words how an order was paid, from the channel of its paid trade and the amounts. The
// channel's prefix decides first, then the wallet, then an amount of zero, which means coupons
// covered the order.
std::string paidWayText(const Ledger& ledger, const PayableOrder& order) {
    const std::string channel = ledger.paidChannel(order.cashierType, order.orderId);
    auto startsWith = [&channel](const char* prefix) { return channel.rfind(prefix, 0) == 0; };
    std::string outside;
    if (startsWith("WX")) outside = "微信支付";
    if (startsWith("ZFB")) outside = "支付宝支付";
    if (startsWith("ZGYL")) outside = "银联支付";
    // Money from both sides names both, as in "钱包+微信支付". A channel with none of the three prefixes
    // leaves this empty and falls through to the lines below.
    if (!outside.empty()) return order.walletCents > 0 ? "钱包+" + outside : outside;
    if (order.walletCents > 0) return "钱包支付";
    if (order.amountCents == 0) return "现金券支付";
    return "在线支付";  // settled by a stand-in for a payment elsewhere
}

}  // namespace sandbox
