/*
 * Stores car-insurance orders as whole JSON documents in SQLite, with the fields that queries
 * filter on copied into columns beside them. add() numbers and inserts an order, the finders and
 * page() read documents back through ciOrderRow(), and save() rewrites a changed one. The methods
 * take the database's mutex before they touch it, so numbering and inserting happen under one
 * lock.
 */
#include "sandbox/lib/insurance/CarInsuranceOrders.h"

#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/StateDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>

namespace sandbox {

CarInsuranceOrders::CarInsuranceOrders(StateHold state) : state_(std::move(state)), mu_(state_->mutex()) {
    std::lock_guard lock(mu_);
    state_->apply("car insurance orders",
                  "CREATE TABLE IF NOT EXISTS ci_orders (orderId TEXT PRIMARY KEY, memberId TEXT NOT NULL, "
                  "sessionId TEXT, status TEXT, token TEXT, createdAt INTEGER, seq INTEGER, doc TEXT);"
                  "CREATE TABLE IF NOT EXISTS ci_seeded (memberId TEXT PRIMARY KEY)");
    db_ = state_->handle();
}

std::int64_t CarInsuranceOrders::nextNumber() {
    // Counted in the file, inside the unit that adds the row: a rolled-back one is given again.
    SqlStatement count(db_, "SELECT COUNT(*) FROM ci_orders");
    // No statement here deletes an order, so the row count plus one is a number not yet given: 1
    // for an empty table, 43 after 42 rows. The caller holds mu_ until its insert is done.
    return count.step() ? count.integer(0) + 1 : 1;
}

Json CarInsuranceOrders::add(const std::string& memberId, Json order, double now) {
    std::lock_guard lock(mu_);
    std::int64_t n = nextNumber();
    char id[32], code[40], policy[40];
    // For n = 7 and now = 1760000123 this gives order id "700007", order code "CX600001230007" and
    // policy number "PDAA202600000007".
    std::snprintf(id, sizeof id, "%lld", static_cast<long long>(700000 + n));
    std::snprintf(code, sizeof code, "CX%lld%04lld", static_cast<long long>(now) % 100000000,
                  static_cast<long long>(n));
    std::snprintf(policy, sizeof policy, "PDAA2026%08lld", static_cast<long long>(n));
    order["memberId"] = memberId;
    order["orderId"] = id;
    order["orderCode"] = code;
    order["insuranceInfo"]["bizPolicyNo"] = policy;
    // The ids are set before dump(), so the stored document and the returned one agree. The token
    // column starts empty until save() fills it.
    SqlStatement(db_,
                 "INSERT INTO ci_orders (orderId, memberId, sessionId, status, token, createdAt, seq, doc) "
                 "VALUES (?, ?, ?, ?, '', ?, ?, ?)")
        .bind(1, std::string(id))
        .bind(2, memberId)
        .bind(3, order.value("sessionId", std::string()))
        .bind(4, order.value("orderStatus", std::string()))
        .bind(5, static_cast<std::int64_t>(now))
        .bind(6, n)
        .bind(7, order.dump())
        .run();
    return order;
}

namespace {
std::optional<Json> ciOrderRow(SqlStatement& q) {
    if (!q.step()) return std::nullopt;
    Json doc = Json::parse(q.text(0), nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}
}  // namespace

std::optional<Json> CarInsuranceOrders::ofSession(const std::string& memberId, const std::string& sessionId) {
    std::lock_guard lock(mu_);
    SqlStatement q(db_, "SELECT doc FROM ci_orders WHERE memberId = ? AND sessionId = ? ORDER BY seq DESC LIMIT 1");
    q.bind(1, memberId).bind(2, sessionId);
    return ciOrderRow(q);
}

std::optional<Json> CarInsuranceOrders::ofPolicy(const std::string& memberId, const std::string& policyNo) {
    if (policyNo.empty()) return std::nullopt;
    std::lock_guard lock(mu_);
    // The policy number has no column of its own, so the member's documents are read newest first
    // until one holds it.
    SqlStatement q(db_, "SELECT doc FROM ci_orders WHERE memberId = ? ORDER BY seq DESC");
    q.bind(1, memberId);
    while (auto doc = ciOrderRow(q)) {
        const Json& info = doc->value("insuranceInfo", Json::object());
        // Compared as JSON values: a number or null under the key is simply unequal, where reading
        // it as a string would throw.
        if (info.is_object() && info.value("bizPolicyNo", Json()) == Json(policyNo)) return doc;
    }
    return std::nullopt;
}

std::optional<Json> CarInsuranceOrders::byToken(const std::string& token) {
    // Orders have an empty token column until save() gives them one, so an empty search would
    // match them.
    if (token.empty()) return std::nullopt;
    std::lock_guard lock(mu_);
    SqlStatement q(db_, "SELECT doc FROM ci_orders WHERE token = ?");
    q.bind(1, token);
    return ciOrderRow(q);
}

std::optional<Json> CarInsuranceOrders::newestWithToken() {
    std::lock_guard lock(mu_);
    SqlStatement q(db_, "SELECT doc FROM ci_orders WHERE token <> '' AND status = '10' ORDER BY seq DESC LIMIT 1");
    return ciOrderRow(q);
}

void CarInsuranceOrders::save(const std::string& memberId, const Json& order) {
    std::lock_guard lock(mu_);
    // Status and token are copied out of the document because page(), byToken() and
    // newestWithToken() filter on the columns. An order id that is not this member's changes
    // nothing.
    SqlStatement(db_, "UPDATE ci_orders SET status = ?, token = ?, doc = ? WHERE orderId = ? AND memberId = ?")
        .bind(1, order.value("orderStatus", std::string()))
        .bind(2, order.value("payToken", std::string()))
        .bind(3, order.dump())
        .bind(4, order.value("orderId", std::string()))
        .bind(5, memberId)
        .run();
}

bool CarInsuranceOrders::markSeeded(const std::string& memberId) {
    std::lock_guard lock(mu_);
    SqlStatement(db_, "INSERT OR IGNORE INTO ci_seeded (memberId) VALUES (?)").bind(1, memberId).run();
    // An ignored duplicate counts as zero changes, so the first call for a member returns true and
    // later ones false. The count is the connection's latest, hence read under the same lock.
    return sqlite3_changes(db_) > 0;
}

std::vector<Json> CarInsuranceOrders::page(const std::string& memberId, const std::string& status, std::int64_t pageNo,
                                           std::int64_t pageSize) {
    std::lock_guard lock(mu_);
    SqlStatement q(db_,
                   "SELECT doc FROM ci_orders WHERE memberId = ? AND (? = '' OR status = ?) "
                   "ORDER BY createdAt DESC, seq DESC LIMIT ? OFFSET ?");
    // Pages count from 1: page 3 of size 10 skips 20 rows. The status is bound twice because an
    // empty one switches the filter off.
    q.bind(1, memberId).bind(2, status).bind(3, status).bind(4, pageSize).bind(5, (pageNo - 1) * pageSize);
    std::vector<Json> out;
    while (auto doc = ciOrderRow(q)) out.push_back(std::move(*doc));
    return out;
}

}  // namespace sandbox
