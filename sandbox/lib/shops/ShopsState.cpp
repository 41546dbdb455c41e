/*
 * Serves the partner shops from a JSON fixture and keeps in SQLite what members do with them. A
 * group-buy purchase runs in two steps: issueTicket stores a ticket with no order, and buy turns
 * it into an order and a voucher code, then writes the order id into the ticket so that a repeat
 * finds the same order. Redeeming is separate and checks codes against the fixture's own vouchers.
 * Methods that touch the database first take its recursive mutex, then call open; seed relies on
 * both having been done.
 */
#include "sandbox/lib/shops/ShopsState.h"

#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/StateDatabase.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <stdexcept>

namespace sandbox {

namespace {

// The group-buy orders each member has: enough for three pages of ten.
constexpr int kOrdersPerMember = 26;
constexpr const char* kStatuses[] = {"已付款", "已消费", "待付款", "已退款"};

std::string dateText(double seconds) {
    // Shifting by eight hours and then reading the result as UTC gives the same text whatever time
    // zone the host is set to.
    std::time_t t = static_cast<std::time_t>(seconds) + 8 * 3600;  // the club's time zone
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// The partner's number for the member's nth order.
std::string partnerOrderNumber(const std::string& memberId, std::int64_t n) {
    // The leading "0" lets an empty id read as 0. The last five digits of the id are shifted by
    // three places to leave room for n: member 123456 with n = 4 gives 2026000000000 + 23456000 +
    // 4 = 2026023456004.
    return std::to_string(2026000000000LL + std::stoll("0" + memberId) % 100000 * 1000 + n);
}

}  // namespace

// The state parameter has been moved from by the time mu_ is bound, so the mutex comes from the
// member state_, which the class declares before mu_. The tables are not made here but on first
// use.
ShopsState::ShopsState(Json fixture, StateHold state)
    : fixture_(std::move(fixture)), state_(std::move(state)), mu_(state_->mutex()) {}

// Compares ids as text, so store_id has to be a string in the fixture. The pointer leads into
// fixture_ and lasts only as long as this object.
const Json* ShopsState::shop(std::int64_t storeId) const {
    auto it = fixture_.find("shops");
    if (it == fixture_.end() || !it->is_array()) return nullptr;
    std::string id = std::to_string(storeId);
    for (const auto& s : *it)
        if (s.value("store_id", std::string()) == id) return &s;
    return nullptr;
}

// Call with mu_ held. db_ is set last, so if applying the schema throws, the next call tries
// again.
void ShopsState::open() {
    if (db_) return;
    const char* schema =
        "CREATE TABLE IF NOT EXISTS group_orders (orderId TEXT PRIMARY KEY, thirdOrderId TEXT, buyerId TEXT, "
        "itemName TEXT, quantity INTEGER, unitCents INTEGER, points INTEGER, pointsGiven INTEGER, created TEXT, "
        "status TEXT, seq INTEGER);"
        "CREATE TABLE IF NOT EXISTS group_members (memberId TEXT PRIMARY KEY);"
        "CREATE TABLE IF NOT EXISTS vouchers_used (code TEXT PRIMARY KEY, memberId TEXT, orderId TEXT, "
        "orderSn TEXT, created TEXT);"
        "CREATE TABLE IF NOT EXISTS voucher_misses (memberId TEXT, at INTEGER);"
        "CREATE TABLE IF NOT EXISTS group_tickets (ticket TEXT PRIMARY KEY, memberId TEXT, deal INTEGER, "
        "orderId TEXT);"
        "CREATE TABLE IF NOT EXISTS group_vouchers (orderId TEXT PRIMARY KEY, code TEXT UNIQUE);";
    state_->apply("shops state", schema);
    db_ = state_->handle();
}

// Gives a member the starting orders once; the row in group_members is the mark. It is written
// before the fixture is looked at, so a member seeded while there are no items stays without
// starting orders.
void ShopsState::seed(const std::string& memberId, double now) {
    {
        SqlStatement q(db_, "SELECT 1 FROM group_members WHERE memberId = ?1");
        if (q.bind(1, memberId).step()) return;
    }
    SqlStatement mark(db_, "INSERT INTO group_members (memberId) VALUES (?1)");
    mark.bind(1, memberId).run();
    Json items = fixture_.value("groupBuyItems", Json::array());
    if (!items.is_array() || items.empty()) return;
    SqlStatement insert(
        db_,
        "INSERT INTO group_orders (orderId, thirdOrderId, buyerId, itemName, quantity, unitCents, "
        "points, pointsGiven, created, status, seq) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    // Item, quantity, points and status cycle at different lengths to mix the cases. For i = 6 the
    // quantity is 1, the points are 0 and not given, the status is kStatuses[2], and the date lies
    // seven days back. seq grows with age, which is why ordersOf sorts by it ascending.
    for (int i = 0; i < kOrdersPerMember; ++i) {
        const Json& item = items[static_cast<size_t>(i) % items.size()];
        int quantity = 1 + i % 3;
        Cents unit = parseMoney(item.value("price", std::string("0"))).value_or(0);
        int points = i % 7 == 6 ? 0 : item.value("coupons", 0) * quantity;
        std::string orderId = memberId + "-" + std::to_string(1000 + i);
        std::string third = partnerOrderNumber(memberId, i);
        insert.bind(1, orderId)
            .bind(2, third)
            .bind(3, memberId)
            .bind(4, item.value("name", std::string()))
            .bind(5, quantity)
            .bind(6, unit)
            .bind(7, points)
            .bind(8, i % 3 == 0 ? 0 : 1)
            .bind(9, dateText(now - 86400.0 * (i + 1)))
            .bind(10, kStatuses[i % 4])
            .bind(11, i);
        insert.run();
    }
}

std::vector<Json> ShopsState::deals() const {
    std::vector<Json> out;
    if (auto items = fixture_.find("groupBuyItems"); items != fixture_.end() && items->is_array())
        for (const auto& item : *items) out.push_back(item);
    return out;
}

bool ShopsState::issueTicket(const std::string& ticket, const std::string& memberId, std::int64_t deal) {
    // Deals count from 1, so the last valid number equals the size of the list.
    if (deal < 1 || deal > static_cast<std::int64_t>(deals().size())) return false;
    std::lock_guard lock(mu_);
    open();
    // An empty orderId marks the ticket as not yet used; buy tests for exactly that. The ticket is
    // the primary key, so the caller must supply a new text each time.
    SqlStatement insert(db_, "INSERT INTO group_tickets (ticket, memberId, deal, orderId) VALUES (?1, ?2, ?3, '')");
    insert.bind(1, ticket).bind(2, memberId).bind(3, deal).run();
    return true;
}

std::optional<GroupBuyPurchase> ShopsState::buy(const std::string& ticket, double now,
                                                const std::function<std::string()>& newCode) {
    std::lock_guard lock(mu_);
    open();
    std::string memberId, orderId;
    std::int64_t deal = 0;
    {
        SqlStatement q(db_, "SELECT memberId, deal, orderId FROM group_tickets WHERE ticket = ?1");
        if (!q.bind(1, ticket).step()) return std::nullopt;
        memberId = q.text(0);
        deal = q.integer(1);
        orderId = q.text(2);
    }
    if (orderId.empty()) {
        const std::vector<Json> all = deals();
        // The stored ticket holds just a number, so it is checked against the current deals again
        // before it is used as an index.
        if (deal < 1 || deal > static_cast<std::int64_t>(all.size())) return std::nullopt;
        const Json& item = all[static_cast<size_t>(deal - 1)];
        // The member's earlier orders first, so this one stays the newest.
        seed(memberId, now);
        std::int64_t count = 0, first = 0;
        {
            // With the 26 seeded orders, count is 26 and first is 0: the new order ends in 1026
            // and gets seq -1, the next one 1027 and -2. Counting works as a numbering because no
            // order is deleted here, and seeding beforehand keeps a purchase from taking a number
            // that seed would use.
            SqlStatement q(db_, "SELECT COUNT(*), COALESCE(MIN(seq), 0) FROM group_orders WHERE buyerId = ?1");
            if (q.bind(1, memberId).step()) {
                count = q.integer(0);
                first = q.integer(1);
            }
        }
        orderId = memberId + "-" + std::to_string(1000 + count);
        SqlStatement insert(
            db_,
            "INSERT INTO group_orders (orderId, thirdOrderId, buyerId, itemName, quantity, unitCents, "
            "points, pointsGiven, created, status, seq) VALUES (?1, ?2, ?3, ?4, 1, ?5, ?6, 0, ?7, ?8, ?9)");
        insert.bind(1, orderId)
            .bind(2, partnerOrderNumber(memberId, count))
            .bind(3, memberId)
            .bind(4, item.value("name", std::string()))
            .bind(5, parseMoney(item.value("price", std::string("0"))).value_or(0))
            .bind(6, item.value("coupons", 0))
            .bind(7, dateText(now))
            .bind(8, std::string(kStatuses[0]))
            .bind(9, first - 1)
            .run();
        std::string code;
        // Draws until a code is free, with the lock held, so newCode must keep giving different
        // codes or this never ends.
        for (;;) {
            code = newCode();
            SqlStatement taken(db_, "SELECT 1 FROM group_vouchers WHERE code = ?1");
            if (!taken.bind(1, code).step()) break;
        }
        SqlStatement voucher(db_, "INSERT INTO group_vouchers (orderId, code) VALUES (?1, ?2)");
        voucher.bind(1, orderId).bind(2, code).run();
        // From here on a repeat with this ticket skips the whole block and reads the stored order.
        SqlStatement used(db_, "UPDATE group_tickets SET orderId = ?1 WHERE ticket = ?2");
        used.bind(1, orderId).bind(2, ticket).run();
    }
    GroupBuyPurchase out;
    {
        SqlStatement q(db_, "SELECT code FROM group_vouchers WHERE orderId = ?1");
        if (q.bind(1, orderId).step()) out.voucherCode = q.text(0);
    }
    // ordersOf takes mu_ again, which works only because the mutex is recursive.
    for (auto& o : ordersOf(memberId, now))
        if (o.orderId == orderId) out.order = std::move(o);
    return out;
}

std::vector<GroupBuyOrder> ShopsState::ordersOf(const std::string& memberId, double now) {
    std::lock_guard lock(mu_);
    open();
    seed(memberId, now);
    std::vector<GroupBuyOrder> orders;
    SqlStatement q(
        db_,
        "SELECT orderId, thirdOrderId, buyerId, itemName, quantity, unitCents, points, pointsGiven, created, "
        "status FROM group_orders WHERE buyerId = ?1 ORDER BY seq");
    q.bind(1, memberId);
    while (q.step()) {
        GroupBuyOrder o;
        o.orderId = q.text(0);
        o.thirdOrderId = q.text(1);
        o.buyerId = q.text(2);
        o.itemName = q.text(3);
        o.quantity = static_cast<int>(q.integer(4));
        o.unitCents = q.integer(5);
        o.points = static_cast<int>(q.integer(6));
        o.pointsGiven = q.integer(7) != 0;
        o.created = q.text(8);
        o.status = q.text(9);
        orders.push_back(o);
    }
    return orders;
}

// The miss limit is tested before the code's own state, so a blocked member gets the same answer
// for a right code as for a wrong one. A refused try is not logged and does not lengthen the wait.
VoucherRedemption ShopsState::redeem(const std::string& memberId, const std::string& code, double now,
                                     std::int64_t wrongLimit, double window) {
    VoucherRedemption r;
    const Json* voucher = nullptr;
    if (auto all = fixture_.find("vouchers"); all != fixture_.end() && all->is_array())
        for (const auto& v : *all)
            if (v.value("code", std::string()) == code) voucher = &v;
    std::lock_guard lock(mu_);
    open();
    {
        SqlStatement misses(db_, "SELECT COUNT(*) FROM voucher_misses WHERE memberId = ?1 AND at > ?2");
        // With a window of 3600, a miss at 1000 still counts at 4599 and no longer at 4600, as the
        // comparison is strict.
        misses.bind(1, memberId).bind(2, static_cast<std::int64_t>(std::llround(now - window)));
        if (misses.step() && misses.integer(0) >= wrongLimit) {
            r.outcome = VoucherRedemption::Outcome::TooManyWrong;
            return r;
        }
    }
    if (!voucher) {
        SqlStatement miss(db_, "INSERT INTO voucher_misses (memberId, at) VALUES (?1, ?2)");
        miss.bind(1, memberId).bind(2, static_cast<std::int64_t>(std::llround(now))).run();
        // The outcome is still Unknown, its default.
        return r;
    }
    {
        // Looks for the code alone, so a voucher used by one member is used up for all. This does
        // not count as a miss.
        SqlStatement used(db_, "SELECT 1 FROM vouchers_used WHERE code = ?1");
        if (used.bind(1, code).step()) {
            r.outcome = VoucherRedemption::Outcome::AlreadyUsed;
            return r;
        }
    }
    int64_t count = 0;
    {
        // Numbers run across all members: the first redemption gets 70001 and VO202600001, the
        // third 70003 and VO202600003.
        SqlStatement n(db_, "SELECT COUNT(*) FROM vouchers_used");
        if (n.step()) count = n.integer(0);
    }
    r.outcome = VoucherRedemption::Outcome::Redeemed;
    r.code = code;
    r.name = voucher->value("name", std::string());
    r.storeId = voucher->value("store_id", std::string());
    // The leading "0" turns an empty store id into 0 instead of making stoll throw; without a
    // matching shop the name stays empty.
    if (const Json* s = shop(std::stoll("0" + r.storeId))) r.storeName = s->value("store_name", std::string());
    r.amountCents = parseMoney(voucher->value("amount", std::string("0"))).value_or(0);
    r.points = voucher->value("points", std::string("0"));
    r.orderId = std::to_string(70001 + count);
    r.orderSn = "VO" + std::to_string(202600000 + count + 1);
    r.created = dateText(now);
    SqlStatement insert(
        db_, "INSERT INTO vouchers_used (code, memberId, orderId, orderSn, created) VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.bind(1, code).bind(2, memberId).bind(3, r.orderId).bind(4, r.orderSn).bind(5, r.created).run();
    return r;
}

}  // namespace sandbox
