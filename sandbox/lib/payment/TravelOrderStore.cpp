#include "sandbox/lib/payment/TravelOrderStore.h"

#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/StateDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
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
  UNIQUE (kind, member_id, order_id));
CREATE TABLE IF NOT EXISTS travel_numbers (
  kind TEXT PRIMARY KEY,
  next INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS travel_seeded (
  kind TEXT NOT NULL,
  member_id TEXT NOT NULL,
  PRIMARY KEY (kind, member_id));
)SQL";

const char* travelKindName(TravelKind kind) { return kind == TravelKind::Hotel ? "hotel" : "flight"; }

}  // namespace

std::vector<TravelOrderBook::Listed> TravelOrderBook::page(TravelKind kind,
                                                           const std::vector<std::pair<std::string, bool>>& members,
                                                           const std::function<double(const Json&)>& createdAt,
                                                           long pageNo, long pageSize) const {
    std::vector<Listed> rows;
    for (const auto& [member, employees] : members)
        for (auto& o : orders(kind, member))
            if (!o.value("deleted", false)) rows.push_back({std::move(o), employees});
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Listed& a, const Listed& b) { return createdAt(a.order) > createdAt(b.order); });
    const long first = (pageNo - 1) * pageSize;
    if (first >= static_cast<long>(rows.size())) return {};
    const long last = std::min(first + pageSize, static_cast<long>(rows.size()));
    return {std::make_move_iterator(rows.begin() + first), std::make_move_iterator(rows.begin() + last)};
}

std::vector<Json> TravelOrderBook::orders(TravelKind kind, const std::string& memberId) const {
    SqlStatement q(db_, "SELECT record FROM travel_orders WHERE kind = ? AND member_id = ? ORDER BY seq");
    q.bind(1, travelKindName(kind)).bind(2, memberId);
    std::vector<Json> out;
    while (q.step()) {
        Json record = Json::parse(q.text(0), nullptr, false);
        if (record.is_object()) out.push_back(std::move(record));
    }
    return out;
}

std::vector<std::pair<std::string, Json>> TravelOrderBook::everyOrder(TravelKind kind) const {
    SqlStatement q(db_, "SELECT member_id, record FROM travel_orders WHERE kind = ? ORDER BY seq");
    q.bind(1, travelKindName(kind));
    std::vector<std::pair<std::string, Json>> out;
    while (q.step()) {
        Json record = Json::parse(q.text(1), nullptr, false);
        if (record.is_object()) out.emplace_back(q.text(0), std::move(record));
    }
    return out;
}

void TravelOrderBook::put(TravelKind kind, const std::string& memberId, const Json& order) {
    SqlStatement w(db_,
                   "INSERT INTO travel_orders (kind, member_id, order_id, record) VALUES (?, ?, ?, ?) "
                   "ON CONFLICT (kind, member_id, order_id) DO UPDATE SET record = excluded.record");
    w.bind(1, travelKindName(kind)).bind(2, memberId).bind(3, order.value("orderId", std::string()));
    w.bind(4, order.dump()).run();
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

TravelOrderStore::TravelOrderStore(StateHold state) : state_(std::move(state)), mu_(state_->mutex()) {
    std::lock_guard lock(mu_);
    state_->apply("travel orders", kTravelSchema);
    db_ = state_->handle();
}

}  // namespace sandbox
