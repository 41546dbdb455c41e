/*
 * Stores member orders and text messages in two SQLite tables of a shared state database. An order
 * is one CBOR body found by its orderId, while a message is spread over columns. Methods that
 * write open a StateUnit first; those that only read hold the state's mutex and give an empty
 * result when the tables are not ready. In both tables seq records the order of insertion, which
 * decides what counts as latest.
 */
#include "sandbox/lib/AccountRows.h"

#include "sandbox/lib/SqlStatement.h"

#include <sqlite3.h>

namespace sandbox {

namespace {

// The UNIQUE on orderId is what lets addOrder replace an order instead of storing it twice.
constexpr const char* kAccountRowsSchema =
    "CREATE TABLE IF NOT EXISTS member_orders (seq INTEGER PRIMARY KEY AUTOINCREMENT, orderId TEXT NOT NULL UNIQUE, "
    "body BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS sms_log (seq INTEGER PRIMARY KEY AUTOINCREMENT, phone TEXT NOT NULL, "
    "purpose TEXT NOT NULL, code TEXT NOT NULL, text TEXT NOT NULL, issuedAt REAL NOT NULL, used INTEGER NOT NULL, "
    "wrong INTEGER NOT NULL);"
    // The limits count a phone's recent messages; a check reads the latest of a phone and purpose.
    "CREATE INDEX IF NOT EXISTS sms_log_phone ON sms_log (phone, issuedAt);"
    "CREATE INDEX IF NOT EXISTS sms_log_purpose ON sms_log (phone, purpose, seq);";

// rowSms reads these columns by position, so the two must change together.
constexpr const char* kSmsRowColumns = "seq, phone, purpose, code, text, issuedAt, used, wrong";

SmsEntry rowSms(const SqlStatement& r) {
    SmsEntry e;
    e.seq = r.integer(0);
    e.phone = r.text(1);
    e.purpose = r.text(2);
    e.code = r.text(3);
    e.text = r.text(4);
    e.issuedAt = r.real(5);
    e.used = r.integer(6) != 0;
    e.wrong = static_cast<int>(r.integer(7));
    return e;
}

std::string rowCbor(const AccountRows::Json& value) {
    std::string body;
    AccountRows::Json::to_cbor(value, body);
    return body;
}

std::optional<AccountRows::Json> rowFromCbor(const std::string& body) {
    // The flags demand that the whole body is one value and turn off exceptions, so a damaged row
    // comes back as nullopt.
    auto value = AccountRows::Json::from_cbor(body.begin(), body.end(), true, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

// Strings lose their JSON quotes, null becomes empty and other values keep their JSON text, so the
// number 1234 gives "1234".
std::string rowText(const AccountRows::Json& v) {
    if (v.is_string()) return v.get<std::string>();
    return v.is_null() ? std::string() : v.dump();
}

}  // namespace

AccountRows::AccountRows(StateDatabase& state)
    : state_(state), mu_(state.mutex()), tables_(state, kAccountRowsSchema) {}

void AccountRows::addOrder(const Json& order) {
    StateUnit unit(state_);
    readyLocked(true);
    // A replaced row gets a new seq: with A at 1 and B at 2, adding A again puts it at 3, after B
    // in orders(). Orders without an orderId share the empty key, so each replaces the one before.
    SqlStatement(state_.handle(), "INSERT OR REPLACE INTO member_orders (orderId, body) VALUES (?1, ?2)")
        .bind(1, rowText(order.value("orderId", Json())))
        .blob(2, rowCbor(order))
        .run();
}

std::optional<AccountRows::Json> AccountRows::order(const std::string& orderId) const {
    std::lock_guard lock(mu_);
    if (!readyLocked(false)) return std::nullopt;
    SqlStatement r(state_.handle(), "SELECT body FROM member_orders WHERE orderId = ?1");
    r.bind(1, orderId);
    if (!r.step()) return std::nullopt;
    return rowFromCbor(r.text(0));
}

std::optional<AccountRows::Json> AccountRows::orderByCode(const std::string& orderCode) const {
    std::lock_guard lock(mu_);
    // An order without a code reads as "" below, so an empty search would otherwise match it.
    if (orderCode.empty() || !readyLocked(false)) return std::nullopt;
    // The code lies inside the CBOR body, out of reach of SQL, so rows are decoded one by one from
    // the newest, and the newest match wins.
    SqlStatement r(state_.handle(), "SELECT body FROM member_orders ORDER BY seq DESC");
    while (r.step())
        if (auto o = rowFromCbor(r.text(0)); o && o->value("orderCode", std::string()) == orderCode) return o;
    return std::nullopt;
}

// Reads the order, changes its status and writes the whole body back within one unit. The result
// is false when the order is unknown, or when it is already "paid" and paidStays is set; nothing
// is written then.
bool AccountRows::setOrderStatus(const std::string& orderId, const std::string& status, bool paidStays) {
    StateUnit unit(state_);
    auto found = order(orderId);
    if (!found || (paidStays && found->value("status", std::string()) == "paid")) return false;
    (*found)["status"] = status;
    // An UPDATE keeps the row's seq, so unlike addOrder this leaves the order's place in the list
    // alone.
    SqlStatement(state_.handle(), "UPDATE member_orders SET body = ?1 WHERE orderId = ?2")
        .blob(1, rowCbor(*found))
        .bind(2, orderId)
        .run();
    return true;
}

AccountRows::Json AccountRows::orders() const {
    std::lock_guard lock(mu_);
    Json out = Json::array();
    if (!readyLocked(false)) return out;
    SqlStatement r(state_.handle(), "SELECT body FROM member_orders ORDER BY seq");
    // Rows that cannot be decoded are left out rather than ending the list.
    while (r.step())
        if (auto o = rowFromCbor(r.text(0))) out.push_back(std::move(*o));
    return out;
}

// The entry's own seq is ignored; the database assigns the next one.
void AccountRows::addSms(const SmsEntry& e) {
    StateUnit unit(state_);
    readyLocked(true);
    SqlStatement(state_.handle(),
                 "INSERT INTO sms_log (phone, purpose, code, text, issuedAt, used, wrong) VALUES (?1, ?2, ?3, ?4, ?5, "
                 "?6, ?7)")
        .bind(1, e.phone)
        .bind(2, e.purpose)
        .bind(3, e.code)
        .bind(4, e.text)
        .real(5, e.issuedAt)
        .bind(6, e.used ? 1 : 0)
        .bind(7, e.wrong)
        .run();
}

std::int64_t AccountRows::smsSentSince(const std::string& phone, double since) const {
    std::lock_guard lock(mu_);
    if (!readyLocked(false)) return 0;
    // Counts the phone's messages of every purpose. The bound is exclusive: with since 100,
    // messages issued at 100 and 101 count as one.
    SqlStatement r(state_.handle(), "SELECT COUNT(*) FROM sms_log WHERE phone = ?1 AND issuedAt > ?2");
    r.bind(1, phone).real(2, since);
    return r.step() ? r.integer(0) : 0;
}

std::optional<SmsEntry> AccountRows::latestSms(const std::string& phone, const std::string& purpose) const {
    std::lock_guard lock(mu_);
    if (!readyLocked(false)) return std::nullopt;
    // Latest means last inserted, not highest issuedAt, so shifting times with ageSms does not
    // change which message is found.
    SqlStatement r(state_.handle(), (std::string("SELECT ") + kSmsRowColumns +
                                     " FROM sms_log WHERE phone = ?1 AND purpose = ?2 ORDER BY seq DESC LIMIT 1")
                                        .c_str());
    r.bind(1, phone).bind(2, purpose);
    if (!r.step()) return std::nullopt;
    return rowSms(r);
}

void AccountRows::noteSmsCheck(const SmsEntry& e) {
    StateUnit unit(state_);
    readyLocked(true);
    // Writes back only the used flag and the count of wrong tries, finding the row by seq, so the
    // entry must be one read from this table.
    SqlStatement(state_.handle(), "UPDATE sms_log SET used = ?1, wrong = ?2 WHERE seq = ?3")
        .bind(1, e.used ? 1 : 0)
        .bind(2, e.wrong)
        .bind(3, e.seq)
        .run();
}

std::vector<SmsEntry> AccountRows::sms() const {
    std::lock_guard lock(mu_);
    std::vector<SmsEntry> out;
    if (!readyLocked(false)) return out;
    SqlStatement r(state_.handle(), (std::string("SELECT ") + kSmsRowColumns + " FROM sms_log ORDER BY seq").c_str());
    while (r.step()) out.push_back(rowSms(r));
    return out;
}

void AccountRows::ageSms(double seconds) {
    StateUnit unit(state_);
    if (!readyLocked(false)) return;
    // Moves messages into the past instead of moving the clock: one issued at 1000 and aged by 60
    // reads 940, so smsSentSince with 950 no longer counts it.
    SqlStatement(state_.handle(), "UPDATE sms_log SET issuedAt = issuedAt - ?1").real(1, seconds).run();
}

// Moves the "orders" and "sms" lists of an account document into the tables. Returns false and
// leaves the document alone when it has neither; true tells the caller that it has changed.
bool AccountRows::takeIn(Json& account) {
    if (!account.is_object() || (!account.contains("orders") && !account.contains("sms"))) return false;
    // The outer unit spans all the rows; addOrder and addSms open their own inside it, so units
    // must be able to nest.
    StateUnit unit(state_);
    if (auto it = account.find("orders"); it != account.end() && it->is_array())
        for (const auto& o : *it)
            if (o.is_object()) addOrder(o);
    if (auto it = account.find("sms"); it != account.end() && it->is_array())
        for (const auto& m : *it) {
            // Looking up a field by name throws on anything but an object, so other entries are
            // skipped first.
            if (!m.is_object()) continue;
            SmsEntry e;
            e.phone = rowText(m.value("phone", Json()));
            e.purpose = rowText(m.value("purpose", Json()));
            e.code = rowText(m.value("code", Json()));
            e.text = rowText(m.value("text", Json()));
            e.issuedAt = m.value("issuedAt", 0.0);
            e.used = m.value("used", false);
            e.wrong = m.value("wrong", 0);
            addSms(e);
        }
    // Erased only after the rows are in, so an exception above leaves the lists in the document.
    // Without the erase, a second call would add every message again, since sms_log has no unique
    // key besides seq.
    account.erase("orders");
    account.erase("sms");
    return true;
}

}  // namespace sandbox
