/*
 * Keeps orders, trades and balances in maps that answer the reads, with SQLite tables as a copy
 * that keepIn loads once and later changes write through to. Money reaches an order through pay,
 * settle or a move to Paid in setStatus; these share paidIfDue, which flips the status and picks
 * the hook. The caller then persists, copies the order, releases the lock and runs the hook on the
 * copy. The persist helpers and paidIfDue take no lock themselves, so they must be called with mu_
 * held.
 */
#include "sandbox/lib/payment/PayableOrders.h"

#include "sandbox/lib/Signing.h"
#include "sandbox/lib/mall/SqlStatement.h"

#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>

namespace sandbox {

namespace {

// The status and state columns hold the enums' integer values, so reordering the enumerators would
// change the meaning of rows already stored. IF NOT EXISTS leaves an existing table as it is: a
// column added here does not reach an earlier file.
const char* const kPaymentSchema = R"SQL(
CREATE TABLE IF NOT EXISTS payable_orders (
  order_id TEXT PRIMARY KEY,
  member_id TEXT NOT NULL,
  cashier_type INTEGER NOT NULL,
  order_code TEXT NOT NULL,
  amount_cents INTEGER NOT NULL,
  points INTEGER NOT NULL,
  paid_cents INTEGER NOT NULL,
  status INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS balances (
  account TEXT PRIMARY KEY,
  amount INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS pay_trades (
  trade_code TEXT PRIMARY KEY,
  order_id TEXT NOT NULL,
  channel_code TEXT NOT NULL,
  prepay_no TEXT NOT NULL,
  cash_cents INTEGER NOT NULL,
  state INTEGER NOT NULL);
)SQL";

// Runs SQL that returns no rows and turns a failure into an exception. SQLite allocates the
// message, so it is copied into a string and freed before the throw.
void payExec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string why = error ? error : "failed";
        sqlite3_free(error);
        throw std::runtime_error("payable orders: " + why);
    }
}

}  // namespace

PayableOrders::~PayableOrders() {
    if (db_) sqlite3_close(db_);
}

void PayableOrders::keepIn(const std::filesystem::path& file) {
    std::lock_guard lock(mu_);
    // A second call does nothing, even with another path: the first database stays in use.
    if (db_) return;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // NOMUTEX drops SQLite's own locking on the connection, so db_ may be used only while mu_ is
    // held.
    if (sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle that carries the error text. It is read before
        // the close, and db_ goes back to null so that the registry counts as memory-only.
        std::string why = db_ ? sqlite3_errmsg(db_) : "cannot open";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("payable orders " + file.string() + ": " + why);
    }
    // Another connection holding the file's lock is waited for up to 2000 ms before a statement
    // fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    payExec(db_, kPaymentSchema);
    SqlStatement o(db_,
                   "SELECT order_id, member_id, cashier_type, order_code, amount_cents, points, paid_cents, status "
                   "FROM payable_orders");
    while (o.step()) {
        PayableOrder order;
        order.orderId = o.text(0);
        order.memberId = o.text(1);
        order.cashierType = static_cast<int>(o.integer(2));
        order.orderCode = o.text(3);
        order.amountCents = o.integer(4);
        order.points = o.integer(5);
        order.paidCents = o.integer(6);
        order.status = static_cast<PayStatus>(o.integer(7));
        std::string id = order.orderId;  // the right side is evaluated first: take the key before the move
        // Hooks are not stored, so a reloaded order has an empty one and paidIfDue falls back to
        // the hook of its cashier type.
        orders_[id] = Entry{std::move(order), {}};
    }
    SqlStatement t(db_, "SELECT trade_code, order_id, channel_code, prepay_no, cash_cents, state FROM pay_trades");
    while (t.step()) {
        PayTrade trade;
        trade.tradeItemCode = t.text(0);
        trade.orderId = t.text(1);
        trade.channelCode = t.text(2);
        trade.prepayNo = t.text(3);
        trade.cashCents = t.integer(4);
        trade.state = static_cast<PayTrade::State>(t.integer(5));
        std::string code = trade.tradeItemCode;
        trades_[code] = std::move(trade);
    }
    // Numbering goes on from the count of stored trades, as trades are closed but not erased: with
    // 12 rows loaded, the next one is number 13.
    nextTrade_ = trades_.size() + 1;
    SqlStatement b(db_, "SELECT account, amount FROM balances");
    while (b.step()) balances_[b.text(0)] = b.integer(1);
}

// Expects the account to be in the map already, since the lookup by [] would otherwise create it
// with 0.
void PayableOrders::persistBalance(const std::string& account) {
    if (!db_) return;
    SqlStatement w(db_, "INSERT OR REPLACE INTO balances (account, amount) VALUES (?, ?)");
    w.bind(1, account).bind(2, balances_[account]).run();
}

std::optional<std::int64_t> PayableOrders::balance(const std::string& account) const {
    std::lock_guard lock(mu_);
    auto it = balances_.find(account);
    if (it == balances_.end()) return std::nullopt;
    return it->second;
}

void PayableOrders::setBalance(const std::string& account, std::int64_t amount) {
    std::lock_guard lock(mu_);
    balances_[account] = amount;
    persistBalance(account);
}

std::optional<std::int64_t> PayableOrders::adjustBalance(const std::string& account, std::int64_t delta,
                                                         std::int64_t initial) {
    std::lock_guard lock(mu_);
    // try_emplace uses initial just for an account not yet present; an existing amount is left
    // alone.
    auto [it, fresh] = balances_.try_emplace(account, initial);
    if (it->second + delta < 0) {
        // Takes back the entry made a moment ago, so a refused change leaves the account
        // unwritten. With initial 500, a delta of -600 gives -100 and is refused, while -200
        // stores 300.
        if (fresh) balances_.erase(it);
        return std::nullopt;
    }
    it->second += delta;
    persistBalance(account);
    return it->second;
}

std::map<std::string, std::int64_t> PayableOrders::balances() const {
    std::lock_guard lock(mu_);
    return balances_;
}

// Writes the order as it now stands in memory, with its trades in whatever state, so callers
// change the maps first. Without a database, or for an id not registered, it does nothing.
void PayableOrders::persist(const std::string& orderId) {
    if (!db_) return;
    auto it = orders_.find(orderId);
    if (it == orders_.end()) return;
    const PayableOrder& o = it->second.order;
    // IMMEDIATE takes the write lock at once, so contention shows here, before any row is written.
    // It stands outside the try because a failed BEGIN leaves nothing to roll back.
    payExec(db_, "BEGIN IMMEDIATE");
    try {
        SqlStatement w(db_,
                       "INSERT OR REPLACE INTO payable_orders (order_id, member_id, cashier_type, order_code, "
                       "amount_cents, points, paid_cents, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        w.bind(1, o.orderId).bind(2, o.memberId).bind(3, o.cashierType).bind(4, o.orderCode);
        w.bind(5, o.amountCents).bind(6, o.points).bind(7, o.paidCents).bind(8, static_cast<int>(o.status)).run();
        SqlStatement tw(db_,
                        "INSERT OR REPLACE INTO pay_trades (trade_code, order_id, channel_code, prepay_no, "
                        "cash_cents, state) VALUES (?, ?, ?, ?, ?, ?)");
        for (const auto& [code, t] : trades_) {
            if (t.orderId != orderId) continue;
            tw.bind(1, t.tradeItemCode).bind(2, t.orderId).bind(3, t.channelCode).bind(4, t.prepayNo);
            tw.bind(5, t.cashCents).bind(6, static_cast<int>(t.state)).run();
        }
        payExec(db_, "COMMIT");
    } catch (...) {
        // Called directly rather than through payExec, so a failing rollback cannot replace the
        // exception being rethrown.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void PayableOrders::onPaid(int cashierType, PaidHook hook) {
    std::lock_guard lock(mu_);
    typeHooks_[cashierType] = std::move(hook);
}

void PayableOrders::add(PayableOrder order, PaidHook onPaid) {
    std::lock_guard lock(mu_);
    // Whatever the caller put in paidCents is dropped; the status it set is kept.
    order.paidCents = 0;
    std::string id = order.orderId;
    orders_[id] = Entry{std::move(order), std::move(onPaid)};
    persist(id);
}

std::optional<PayableOrder> PayableOrders::find(const std::string& orderId) const {
    std::lock_guard lock(mu_);
    auto it = orders_.find(orderId);
    if (it == orders_.end()) return std::nullopt;
    return it->second.order;
}

std::optional<PayableOrder> PayableOrders::findByCode(const std::string& orderCode) const {
    std::lock_guard lock(mu_);
    // A linear scan in order-id order: if two orders share a code, the one with the smaller id is
    // answered.
    for (const auto& [id, e] : orders_)
        if (e.order.orderCode == orderCode) return e.order;
    return std::nullopt;
}

std::vector<PayableOrder> PayableOrders::all() const {
    std::lock_guard lock(mu_);
    std::vector<PayableOrder> out;
    for (const auto& [id, e] : orders_) out.push_back(e.order);
    return out;
}

// Returns an empty hook unless this call is the one that moves the order from Unpaid to Paid, so a
// later call cannot hand out the hook again.
PayableOrders::PaidHook PayableOrders::paidIfDue(Entry& e) {
    if (e.order.status != PayStatus::Unpaid || e.order.dueCents() > 0) return {};
    e.order.status = PayStatus::Paid;
    // Once the order is paid, its other open trades must not take money too. settle marks its own
    // trade Paid beforehand, which keeps it out of this loop.
    for (auto& [code, t] : trades_)
        if (t.orderId == e.order.orderId && t.state == PayTrade::State::Open) t.state = PayTrade::State::Closed;
    // The order's own hook wins over the one for its cashier type; just one of them runs.
    if (e.onPaid) return e.onPaid;
    auto typed = typeHooks_.find(e.order.cashierType);
    return typed == typeHooks_.end() ? PaidHook{} : typed->second;
}

bool PayableOrders::close(const std::string& orderId) {
    std::lock_guard lock(mu_);
    auto it = orders_.find(orderId);
    if (it == orders_.end() || it->second.order.status != PayStatus::Unpaid) return false;
    // paidCents stays as it was, unlike in cancel, which hands it back and zeroes it.
    it->second.order.status = PayStatus::Closed;
    for (auto& [code, t] : trades_)
        if (t.orderId == orderId && t.state == PayTrade::State::Open) t.state = PayTrade::State::Closed;
    persist(orderId);
    return true;
}

std::optional<PayableOrder> PayableOrders::cancel(const std::string& orderId) {
    std::lock_guard lock(mu_);
    auto it = orders_.find(orderId);
    if (it == orders_.end() || it->second.order.status != PayStatus::Unpaid) return std::nullopt;
    // Copied before the changes below, so the caller still sees the amount taken and the Unpaid
    // status.
    PayableOrder before = it->second.order;
    it->second.order.status = PayStatus::Closed;
    it->second.order.paidCents = 0;
    for (auto& [code, t] : trades_)
        if (t.orderId == orderId && t.state == PayTrade::State::Open) t.state = PayTrade::State::Closed;
    persist(orderId);
    return before;
}

bool PayableOrders::setStatus(const std::string& orderId, PayStatus status) {
    PaidHook hook;
    PayableOrder order;
    {
        std::lock_guard lock(mu_);
        auto it = orders_.find(orderId);
        if (it == orders_.end()) return false;
        if (status == PayStatus::Paid && it->second.order.status == PayStatus::Unpaid) {
            // Filling paidCents brings the due amount to zero, which paidIfDue needs before it
            // marks the order Paid.
            it->second.order.paidCents = it->second.order.amountCents;
            hook = paidIfDue(it->second);
        } else {
            // Other moves set the status alone: no hook runs, and paidCents and the trades stay as
            // they are. Setting Paid on a Closed order also comes this way.
            it->second.order.status = status;
        }
        persist(orderId);
        order = it->second.order;
    }
    if (hook) hook(order);
    return true;
}

bool PayableOrders::pay(const std::string& orderId, std::int64_t cents) {
    PaidHook hook;
    PayableOrder order;
    {
        std::lock_guard lock(mu_);
        auto it = orders_.find(orderId);
        if (it == orders_.end()) return false;
        auto& o = it->second.order;
        // With 1000 to pay and 300 taken, 700 is due: 701 is refused, 700 completes the order and
        // 200 leaves it Unpaid. Zero cents is accepted, which is how an order costing nothing
        // becomes Paid.
        if (o.status != PayStatus::Unpaid || cents < 0 || cents > o.dueCents()) return false;
        o.paidCents += cents;
        hook = paidIfDue(it->second);
        persist(orderId);
        order = o;
    }
    // mu_ is not recursive, so a hook calling back into the registry would deadlock if run inside
    // the block above.
    if (hook) hook(order);
    return true;
}

// Does not check that the order exists or what it owes; settle does so when the payment arrives.
PayTrade PayableOrders::openTrade(const std::string& orderId, const std::string& channelCode, std::int64_t cashCents) {
    std::lock_guard lock(mu_);
    for (auto& [code, t] : trades_)
        if (t.orderId == orderId && t.state == PayTrade::State::Open) t.state = PayTrade::State::Closed;
    char code[48];
    // The counter is padded to eight digits and followed by random hex, so number 13 begins
    // PT00000013.
    std::snprintf(code, sizeof code, "PT%08llu%s", static_cast<unsigned long long>(nextTrade_++), randomHex(3).c_str());
    PayTrade t;
    t.tradeItemCode = code;
    t.orderId = orderId;
    t.channelCode = channelCode;
    t.prepayNo = randomHex(10);
    t.cashCents = cashCents;
    trades_[t.tradeItemCode] = t;
    persist(orderId);
    return t;
}

std::optional<PayTrade> PayableOrders::trade(const std::string& tradeItemCode) const {
    std::lock_guard lock(mu_);
    auto it = trades_.find(tradeItemCode);
    if (it == trades_.end()) return std::nullopt;
    return it->second;
}

std::optional<PayTrade> PayableOrders::tradeByPrepayNo(const std::string& prepayNo) const {
    std::lock_guard lock(mu_);
    for (const auto& [code, t] : trades_)
        if (t.prepayNo == prepayNo) return t;
    return std::nullopt;
}

// Tests the trade first, then its order, and changes nothing until every check has passed. A
// repeated notice for a settled trade is therefore refused and takes no money twice.
std::string PayableOrders::settle(const std::string& tradeItemCode) {
    PaidHook hook;
    PayableOrder order;
    {
        std::lock_guard lock(mu_);
        auto t = trades_.find(tradeItemCode);
        if (t == trades_.end()) return "交易不存在";
        if (t->second.state == PayTrade::State::Paid) return "该交易已支付";
        if (t->second.state == PayTrade::State::Closed) return "交易已关闭";
        auto o = orders_.find(t->second.orderId);
        if (o == orders_.end()) return "订单不存在";
        auto& ord = o->second.order;
        if (ord.status == PayStatus::Paid) return "订单已支付";
        if (ord.status == PayStatus::Closed) return "订单已关闭";
        // The due amount may have moved since the trade was opened: a trade for 1000 no longer
        // matches once the wallet has paid 300 and 700 is due. The trade stays Open after this
        // refusal.
        if (t->second.cashCents != ord.dueCents()) return "交易金额与订单不符";
        // Must come before paidIfDue, which would otherwise close this trade along with the
        // order's other open ones.
        t->second.state = PayTrade::State::Paid;
        ord.paidCents += t->second.cashCents;
        hook = paidIfDue(o->second);
        persist(ord.orderId);
        order = ord;
    }
    if (hook) hook(order);
    return {};
}

}  // namespace sandbox
