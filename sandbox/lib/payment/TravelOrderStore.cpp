#include "sandbox/lib/payment/TravelOrderStore.h"

#include "sandbox/lib/KeptAddress.h"
#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/StateDatabase.h"
#include "sandbox/lib/payment/Ledger.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace sandbox {

namespace {

const char* const kTravelSchema = R"SQL(
CREATE TABLE IF NOT EXISTS travel_orders (
  seq INTEGER PRIMARY KEY,
  kind TEXT NOT NULL,
  member_id TEXT NOT NULL,
  order_id TEXT NOT NULL,
  record TEXT NOT NULL,
  order_code TEXT, sku TEXT, rate TEXT, status TEXT, seats INTEGER, created_ms INTEGER,
  deleted INTEGER, trip TEXT, stay_end TEXT,
  UNIQUE (kind, member_id, order_id));
CREATE TABLE IF NOT EXISTS travel_numbers (
  kind TEXT PRIMARY KEY,
  next INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS travel_seeded (
  kind TEXT NOT NULL,
  member_id TEXT NOT NULL,
  PRIMARY KEY (kind, member_id));
)SQL";

// The columns read by key, taken from each record as it is written. A new table has them from the
// start; an earlier file's gets them when the tables are made (upgradeTravelTables).
const char* const kTravelColumns[][2] = {{"order_code", "TEXT"}, {"sku", "TEXT"},      {"rate", "TEXT"},
                                         {"status", "TEXT"},     {"seats", "INTEGER"}, {"created_ms", "INTEGER"},
                                         {"deleted", "INTEGER"}, {"trip", "TEXT"},     {"stay_end", "TEXT"}};

const char* const kTravelIndexes = R"SQL(
CREATE INDEX IF NOT EXISTS travel_orders_code ON travel_orders (kind, member_id, order_code);
CREATE INDEX IF NOT EXISTS travel_orders_stays ON travel_orders (kind, rate, stay_end);
CREATE INDEX IF NOT EXISTS travel_orders_listed ON travel_orders (kind, member_id, deleted, created_ms);
DROP INDEX IF EXISTS travel_orders_sku;
DROP INDEX IF EXISTS travel_orders_trip;
DROP INDEX IF EXISTS travel_orders_seats;
DROP INDEX IF EXISTS travel_orders_flight;
)SQL";

// "status NOT IN (...)" over the kept statuses that hold nothing, and awaiting payment ("1"): the
// partial indexes below and the queries that use them must spell it alike.
std::string notHolding(const std::vector<std::string>& freeing) {
    std::string sql = "status NOT IN ('1'";
    for (const auto& s : freeing) sql += ", '" + s + "'";
    return sql + ")";
}

// A flight's seats and a member's orders of a flight are read from the orders that hold: one
// cancelled, refunded or failed is in neither index, so a long history of them costs nothing. The
// orders awaiting payment are reached from the ledger's open ones.
std::string flightIndexes() {
    return "CREATE INDEX IF NOT EXISTS travel_orders_seats_held ON travel_orders (kind, sku, seats) WHERE " +
           notHolding(kFlightSeatsFreed) +
           ";\nCREATE INDEX IF NOT EXISTS travel_orders_trips_held ON travel_orders (kind, member_id, trip, deleted) "
           "WHERE " +
           notHolding(kFlightTravellerFreed) + ";";
}

const char* travelKindName(TravelKind kind) { return kind == TravelKind::Hotel ? "hotel" : "flight"; }

std::string textOf(const Json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

struct Derived {
    std::string code, sku, rate, status, trip, stayEnd;
    std::int64_t seats = 0, createdMs = 0;
    bool deleted = false;
};

Derived derive(const Json& order) {
    Derived d;
    d.code = textOf(order, "orderCode");
    d.status = textOf(order, "status");
    const Json stamp = order.value("createTimestamp", Json());
    double created = 0;
    if (stamp.is_number()) created = stamp.get<double>();
    if (stamp.is_string()) created = std::strtod(stamp.get_ref<const std::string&>().c_str(), nullptr);
    d.createdMs = std::llround(created * 1000);
    d.deleted = order.value("deleted", false);
    const Json items = order.value("orderItemPOList", Json::array());
    if (items.is_array() && !items.empty() && items[0].is_object()) {
        d.sku = textOf(items[0], "productSKUId");
        d.rate = d.sku.find('-') == std::string::npos ? std::string() : d.sku.substr(0, d.sku.find('-'));
        d.seats = std::atoll(textOf(items[0], "seats").c_str());
        if (items[0].contains("flightNo")) d.trip = textOf(items[0], "flightNo") + " " + textOf(items[0], "flightDate");
    }
    d.stayEnd = textOf(order, "endTimeSpan").substr(0, 10);
    return d;
}

// A kept record as the routes read it: its pictures' paths (or an earlier run's whole addresses) on
// `base`.
std::optional<Json> served(const std::string& text, const std::string& base) {
    Json record = Json::parse(text, nullptr, false);
    if (!record.is_object()) return std::nullopt;
    serveAddresses(record, base);
    return record;
}

std::vector<Json> records(SqlStatement& q, const std::string& base) {
    std::vector<Json> out;
    while (q.step())
        if (auto record = served(q.text(0), base)) out.push_back(std::move(*record));
    return out;
}

// The first record of the rows: those after it are never read.
std::optional<Json> first(SqlStatement& q, const std::string& base) {
    while (q.step())
        if (auto record = served(q.text(0), base)) return record;
    return std::nullopt;
}

// Whether the ledger keeps its orders beside the store's, so a query may join them.
bool ledgerBeside(sqlite3* db) {
    SqlStatement q(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'ledger_orders'");
    return q.step();
}

// The rows "seq, record" of the flight orders awaiting payment ("1") that the ledger holds open under
// their own code, matching `where` (on `t`), of the member bound as ?1 when `member`. Without the
// ledger beside the store, every one kept so.
std::string awaitingFlights(sqlite3* db, const std::string& where, bool member) {
    const std::string whose = member ? " AND t.member_id = ?1" : "";
    if (!ledgerBeside(db))
        return "SELECT t.seq, t.record FROM travel_orders t WHERE t.kind = 'flight' AND t.status = '1'" + whose +
               " AND " + where;
    // The ledger's open orders lead, found by its index however many it closed: an order the ledger
    // closed, or never knew, holds nothing.
    return "SELECT t.seq, t.record FROM ledger_orders l CROSS JOIN travel_orders t ON t.kind = 'flight' AND "
           "t.member_id = l.member_id AND t.order_id = l.order_id WHERE l.cashier_type = " +
           std::to_string(cashier::kFlight) + " AND l.status = " + std::to_string(static_cast<int>(PayStatus::Unpaid)) +
           (member ? " AND l.member_id = ?1" : "") + " AND t.order_code = l.order_code AND t.status = '1' AND " + where;
}

void bindDerived(SqlStatement& w, int at, const Derived& d) {
    w.bind(at, d.code).bind(at + 1, d.sku).bind(at + 2, d.rate).bind(at + 3, d.status).bind(at + 4, d.seats);
    w.bind(at + 5, d.createdMs).bind(at + 6, static_cast<std::int64_t>(d.deleted)).bind(at + 7, d.trip);
    w.bind(at + 8, d.stayEnd);
}

void writeDerived(sqlite3* db, std::int64_t seq, const Json& order) {
    SqlStatement w(db,
                   "UPDATE travel_orders SET order_code = ?, sku = ?, rate = ?, status = ?, seats = ?, created_ms = ?, "
                   "deleted = ?, trip = ?, stay_end = ? WHERE seq = ?");
    bindDerived(w, 1, derive(order));
    w.bind(10, seq).run();
}

// An earlier file's table gets the columns, filled from the records it holds, then the indexes on
// them. A step of the tables' making: a rollback of the request that made them makes them again.
void upgradeTravelTables(sqlite3* db) {
    std::vector<std::string> have;
    {
        SqlStatement q(db, "PRAGMA table_info(travel_orders)");
        while (q.step()) have.push_back(q.text(1));
    }
    bool added = false;
    for (const auto& [name, type] : kTravelColumns) {
        if (std::find(have.begin(), have.end(), name) != have.end()) continue;
        const std::string sql = std::string("ALTER TABLE travel_orders ADD COLUMN ") + name + " " + type;
        execStateSql(db, sql.c_str(), "travel orders");
        added = true;
    }
    if (added) {
        std::vector<std::pair<std::int64_t, Json>> rows;
        {
            SqlStatement q(db, "SELECT seq, record FROM travel_orders");
            while (q.step()) rows.emplace_back(q.integer(0), Json::parse(q.text(1), nullptr, false));
        }
        for (const auto& [seq, record] : rows)
            if (record.is_object()) writeDerived(db, seq, record);
    }
    execStateSql(db, kTravelIndexes, "travel orders");
    execStateSql(db, flightIndexes().c_str(), "travel orders");
}

}  // namespace

std::vector<TravelOrderBook::Listed> TravelOrderBook::page(TravelKind kind,
                                                           const std::vector<std::pair<std::string, bool>>& members,
                                                           long pageNo, long pageSize) const {
    if (members.empty() || pageNo < 1 || pageSize < 1) return {};
    // Newest first; among orders of one moment, by the member's place in the list, then as written.
    std::string sql = "SELECT member_id, record FROM travel_orders WHERE kind = ? AND deleted = 0 AND member_id IN (";
    std::string rank = "CASE member_id";
    for (std::size_t i = 0; i < members.size(); ++i) {
        sql += i ? ", ?" : "?";
        rank += " WHEN ? THEN " + std::to_string(i);
    }
    sql += ") ORDER BY created_ms DESC, " + rank + " END, seq LIMIT ? OFFSET ?";
    SqlStatement q(db_, sql.c_str());
    int at = 1;
    q.bind(at++, travelKindName(kind));
    for (const auto& m : members) q.bind(at++, m.first);
    for (const auto& m : members) q.bind(at++, m.first);
    q.bind(at++, static_cast<std::int64_t>(pageSize)).bind(at, static_cast<std::int64_t>((pageNo - 1) * pageSize));
    std::vector<Listed> rows;
    while (q.step()) {
        auto record = served(q.text(1), base_);
        if (!record) continue;
        const std::string member = q.text(0);
        bool employee = false;
        for (const auto& m : members)
            if (m.first == member) employee = m.second;
        rows.push_back({std::move(*record), employee});
    }
    return rows;
}

std::vector<Json> TravelOrderBook::orders(TravelKind kind, const std::string& memberId) const {
    SqlStatement q(db_, "SELECT record FROM travel_orders WHERE kind = ? AND member_id = ? ORDER BY seq");
    q.bind(1, travelKindName(kind)).bind(2, memberId);
    return records(q, base_);
}

std::optional<Json> TravelOrderBook::order(TravelKind kind, const std::string& memberId,
                                           const std::string& orderId) const {
    SqlStatement q(db_, "SELECT record FROM travel_orders WHERE kind = ? AND member_id = ? AND order_id = ?");
    q.bind(1, travelKindName(kind)).bind(2, memberId).bind(3, orderId);
    return first(q, base_);
}

std::optional<Json> TravelOrderBook::orderByCode(TravelKind kind, const std::string& memberId,
                                                 const std::string& code) const {
    SqlStatement q(db_,
                   "SELECT record FROM travel_orders WHERE kind = ? AND member_id = ? AND order_code = ? ORDER BY seq");
    q.bind(1, travelKindName(kind)).bind(2, memberId).bind(3, code);
    return first(q, base_);
}

TravelOrderBook::SkuHolds TravelOrderBook::flightSeats(const std::string& sku) const {
    SkuHolds out;
    const std::string held =
        "SELECT COALESCE(SUM(seats), 0) FROM travel_orders WHERE kind = 'flight' AND sku = ? AND " +
        notHolding(kFlightSeatsFreed);
    SqlStatement settled(db_, held.c_str());
    settled.bind(1, sku);
    if (settled.step()) out.settledSeats = settled.integer(0);
    const std::string awaiting = awaitingFlights(db_, "t.sku = ?", false) + " ORDER BY 1";
    SqlStatement a(db_, awaiting.c_str());
    a.bind(1, sku);
    while (a.step())
        if (auto record = served(a.text(1), base_)) out.awaiting.push_back(std::move(*record));
    return out;
}

std::map<std::string, TravelOrderBook::SkuHolds> TravelOrderBook::flightSeatsUnder(const std::string& prefix) const {
    std::map<std::string, SkuHolds> out;
    // A range of the seats index: every SKU character sorts below 0x7f.
    const std::string end = prefix + "\x7f";
    const std::string held =
        "SELECT sku, COALESCE(SUM(seats), 0) FROM travel_orders WHERE kind = 'flight' AND sku >= ? AND sku < ? AND " +
        notHolding(kFlightSeatsFreed) + " GROUP BY sku";
    SqlStatement settled(db_, held.c_str());
    settled.bind(1, prefix).bind(2, end);
    while (settled.step()) out[settled.text(0)].settledSeats = settled.integer(1);
    const std::string awaiting = awaitingFlights(db_, "t.sku >= ? AND t.sku < ?", false) + " ORDER BY 1";
    SqlStatement a(db_, awaiting.c_str());
    a.bind(1, prefix).bind(2, end);
    while (a.step())
        if (auto record = served(a.text(1), base_)) {
            const Json items = record->value("orderItemPOList", Json::array());
            if (!items.is_array() || items.empty() || !items[0].is_object()) continue;
            out[textOf(items[0], "productSKUId")].awaiting.push_back(std::move(*record));
        }
    return out;
}

std::vector<Json> TravelOrderBook::staysOfRate(const std::string& rate, const std::string& day) const {
    SqlStatement q(db_,
                   "SELECT record FROM travel_orders WHERE kind = 'hotel' AND rate = ? AND stay_end > ? ORDER BY seq");
    q.bind(1, rate).bind(2, day);
    return records(q, base_);
}

std::vector<Json> TravelOrderBook::flightOrdersOf(const std::string& memberId, const std::string& flightNo,
                                                  const std::string& flightDate) const {
    const std::string sql =
        "SELECT seq, record FROM travel_orders WHERE kind = 'flight' AND member_id = ?1 AND trip = ?2 AND deleted = 0 "
        "AND " +
        notHolding(kFlightTravellerFreed) + " UNION ALL " +
        awaitingFlights(db_, "t.trip = ?2 AND t.deleted = 0", true) + " ORDER BY 1";
    SqlStatement q(db_, sql.c_str());
    q.bind(1, memberId).bind(2, flightNo + " " + flightDate);
    std::vector<Json> out;
    while (q.step())
        if (auto record = served(q.text(1), base_)) out.push_back(std::move(*record));
    return out;
}

void TravelOrderBook::put(TravelKind kind, const std::string& memberId, const Json& order) {
    ++writes_;
    SqlStatement w(
        db_,
        "INSERT INTO travel_orders (kind, member_id, order_id, record, order_code, sku, rate, status, seats, "
        "created_ms, deleted, trip, stay_end) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (kind, member_id, order_id) DO UPDATE SET record = excluded.record, "
        "order_code = excluded.order_code, sku = excluded.sku, rate = excluded.rate, "
        "status = excluded.status, seats = excluded.seats, created_ms = excluded.created_ms, "
        "deleted = excluded.deleted, trip = excluded.trip, stay_end = excluded.stay_end");
    w.bind(1, travelKindName(kind)).bind(2, memberId).bind(3, order.value("orderId", std::string()));
    // Each start serves on a port of its own: the record keeps its addresses as paths.
    Json kept = order;
    keepAddresses(kept, base_);
    w.bind(4, kept.dump());
    bindDerived(w, 5, derive(order));
    w.run();
}

std::int64_t TravelOrderBook::takeNumber(TravelKind kind) {
    std::int64_t n = 1;
    {
        SqlStatement q(db_, "SELECT next FROM travel_numbers WHERE kind = ?");
        q.bind(1, travelKindName(kind));
        if (q.step()) n = q.integer(0);
    }
    SqlStatement w(db_, "INSERT OR REPLACE INTO travel_numbers (kind, next) VALUES (?, ?)");
    w.bind(1, travelKindName(kind)).bind(2, n + 1).run();
    return n;
}

bool TravelOrderBook::markSeeded(TravelKind kind, const std::string& memberId) {
    SqlStatement w(db_, "INSERT OR IGNORE INTO travel_seeded (kind, member_id) VALUES (?, ?)");
    w.bind(1, travelKindName(kind)).bind(2, memberId).run();
    return sqlite3_changes(db_) > 0;
}

TravelOrderStore::TravelOrderStore(StateHold state, std::function<std::string()> base)
    : state_(std::move(state)),
      base_(std::move(base)),
      mu_(state_->mutex()),
      tables_(*state_, kTravelSchema, "travel orders", upgradeTravelTables) {
    std::lock_guard lock(mu_);
    db_ = state_->handle();
    tables_.ready(true);
}

}  // namespace sandbox
