/*
 * Reads the local services' fixtures, keeps their orders, tables and cards in SQLite, and ties
 * local orders to the cashier's ledger. Fixture lookups go through a single lazy load and hand out
 * pointers into the kept JSON. Database work goes through withDb, which makes the tables before
 * the caller's function runs. An order's status starts at 0 in the ledger's view and moves once,
 * to 1 when paid or 2 when closed. followPayments has to run once on an object held by a
 * shared_ptr, or its hooks find no state to work on.
 */
#include "sandbox/lib/local/LocalState.h"

#include "sandbox/lib/Server.h"
#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/mall/MallState.h"

#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sandbox {

namespace {

// A missing file and text that is not JSON both give an empty object, so a lookup finds nothing
// instead of failing. The parser is told not to throw, which is why the discarded value is tested
// afterwards.
Json readFixture(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Json::object();
    // Parsed from the whole text: a stream is read a character at a time, several times slower.
    std::ostringstream text;
    text << in.rdbuf();
    Json j = Json::parse(text.view(), nullptr, false);
    return j.is_discarded() ? Json::object() : j;
}

// Replaces each "{name}" in every text of the value, in place: most texts name no host.
void substitute(Json& v, const std::vector<std::pair<std::string, std::string>>& hosts) {
    if (v.is_string()) {
        auto& s = v.get_ref<std::string&>();
        if (s.find('{') == std::string::npos) return;
        // The search resumes behind the inserted text, so a replacement that held its own name
        // could not loop forever.
        for (const auto& [key, with] : hosts)
            for (std::size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + with.size()))
                s.replace(at, key.size(), with);
    } else if (v.is_structured()) {
        // Iterating an object visits its values, so names in object keys stay as they are.
        for (auto& e : v) substitute(e, hosts);
    }
}

// Each statement is IF NOT EXISTS, so the script can run again on a database that has the tables.
// In local_orders a status of 0 is unpaid, 1 paid and 2 closed; c2b_id is the payment id that
// orderOfPayment looks up, and c2b_trade is the code followPayments shows orders by.
const char* const kLocalSchema = R"(
CREATE TABLE IF NOT EXISTS local_seq (name TEXT PRIMARY KEY, value INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS local_orders (
  o2o TEXT PRIMARY KEY, kind TEXT NOT NULL, c2b_trade TEXT NOT NULL, c2b_id TEXT NOT NULL, user_id TEXT NOT NULL,
  mer_id TEXT NOT NULL, mer_name TEXT NOT NULL, mer_logo TEXT NOT NULL, amount_cents INTEGER NOT NULL,
  coupons INTEGER NOT NULL, status INTEGER NOT NULL, created INTEGER NOT NULL, commented INTEGER NOT NULL DEFAULT 0,
  by_merchant INTEGER NOT NULL DEFAULT 0, detail TEXT NOT NULL DEFAULT '{}');
CREATE INDEX IF NOT EXISTS local_orders_trade ON local_orders (c2b_trade);
CREATE TABLE IF NOT EXISTS local_announced (o2o TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS local_cards (card_no TEXT PRIMARY KEY, paid_cents INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS local_comments (
  com_id INTEGER PRIMARY KEY, mer_id TEXT NOT NULL, user_id TEXT NOT NULL, user_name TEXT NOT NULL, stars TEXT NOT NULL,
  content TEXT NOT NULL, created INTEGER NOT NULL, head_pic TEXT NOT NULL, pics TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS local_likes (com_id INTEGER NOT NULL, user_id TEXT NOT NULL, PRIMARY KEY (com_id, user_id));
CREATE TABLE IF NOT EXISTS local_tables (
  order_id TEXT PRIMARY KEY, user_id TEXT NOT NULL, mer_id TEXT NOT NULL, table_id TEXT NOT NULL, started INTEGER NOT NULL,
  ended INTEGER, paid INTEGER NOT NULL DEFAULT 0, pay_type TEXT NOT NULL DEFAULT '', o2o TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS local_drinks (order_id TEXT NOT NULL, gid TEXT NOT NULL, num INTEGER NOT NULL);
)";

}  // namespace

std::string LocalState::base(LocalHost host) const {
    switch (host) {
        case LocalHost::Merchant:
            return server_.setting("localMerchantBase");
        case LocalHost::OrderCentre:
            return server_.setting("localOrderCentreBase");
        case LocalHost::Billiards:
            return server_.setting("localBilliardsBase");
        case LocalHost::Travel:
            return server_.setting("localTravelBase");
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new host lacks its case.
    return {};
}

// Strips this server's own address from the host's base: the root followed by "/o2o/merchant"
// gives "/o2o/merchant". A base that does not start with the root gives an empty path.
std::string LocalState::prefix(LocalHost host) const {
    std::string b = base(host);
    std::string root = server_.baseUrl();
    return b.compare(0, root.size(), root) == 0 ? b.substr(root.size()) : std::string();
}

std::string LocalState::appKey(LocalHost host) const {
    switch (host) {
        case LocalHost::Merchant:
            return server_.setting("localMerchantAppKey");
        case LocalHost::OrderCentre:
            return server_.setting("localOrderCentreAppKey");
        case LocalHost::Billiards:
            return server_.setting("localBilliardsAppKey");
        case LocalHost::Travel:
            return server_.setting("localTravelAppKey");
    }
    return {};
}

std::string LocalState::secret(LocalHost host) const {
    switch (host) {
        case LocalHost::Merchant:
            return server_.setting("localMerchantSecret");
        case LocalHost::OrderCentre:
            return server_.setting("memberSigningKey");  // the order centre's key signs the member headers too
        case LocalHost::Billiards:
            return server_.setting("localBilliardsSecret");
        case LocalHost::Travel:
            return server_.setting("localTravelSecret");
    }
    return {};
}

// The callback clears prepared_ so that the next withDb runs the schema again instead of trusting
// tables a rollback took away.
LocalState::LocalState(Server& server)
    : server_(server), follow_(server.stateDatabase(), [this] { prepared_ = false; }) {}

// Loads and substitutes inside one call_once, so concurrent first readers wait for finished
// fixtures. Nothing changes the fixtures later, which keeps the pointers returned by merchant,
// hall, table and sight valid as long as this object lives.
void LocalState::load() {
    std::call_once(loaded_, [this] {
        const auto dir = server_.dataDir() / "local";
        merchants_ = readFixture(dir / "merchants.json");
        billiards_ = readFixture(dir / "billiards.json");
        travel_ = readFixture(dir / "travel.json");
        // Only these three names are replaced; the order centre has none, and any other text in
        // braces stays as written.
        const std::vector<std::pair<std::string, std::string>> hosts = {{"{merchant}", base(LocalHost::Merchant)},
                                                                        {"{billiards}", base(LocalHost::Billiards)},
                                                                        {"{travel}", base(LocalHost::Travel)}};
        for (Json* j : {&merchants_, &billiards_, &travel_}) substitute(*j, hosts);
    });
}

const Json& LocalState::merchants() {
    load();
    return merchants_;
}
const Json& LocalState::billiards() {
    load();
    return billiards_;
}
const Json& LocalState::travel() {
    load();
    return travel_;
}

namespace {

// The element of the fixture's list `key` whose `idKey` is `id`: a pointer into the kept fixture.
const Json* findIn(const Json& fixture, const char* key, const char* idKey, const std::string& id) {
    // Gives null when the list is absent, is no array or holds no such id. Ids must be texts in
    // the fixture: value() with a text default throws on a number.
    auto list = fixture.find(key);
    if (list == fixture.end() || !list->is_array()) return nullptr;
    for (const auto& e : *list)
        if (e.is_object() && e.value(idKey, "") == id) return &e;
    return nullptr;
}

}  // namespace

const Json* LocalState::merchant(const std::string& merId) { return findIn(merchants(), "merchants", "MerId", merId); }

const Json* LocalState::hall(const std::string& merId) { return findIn(billiards(), "halls", "MerId", merId); }

// Null for an unknown hall as well as an unknown table. A hall's record must carry "tables", since
// at() throws without it.
const Json* LocalState::table(const std::string& merId, const std::string& tableId) {
    const Json* h = hall(merId);
    if (!h) return nullptr;
    for (const auto& t : h->at("tables"))
        if (t.value("TableId", "") == tableId) return &t;
    return nullptr;
}

const Json* LocalState::sight(const std::string& merId) { return findIn(travel(), "sights", "merId", merId); }

// Runs under withDb, on the database it was handed. The flag is set only after the whole script
// succeeded, so a failed attempt is repeated at the next use.
void LocalState::prepare(sqlite3* db) {
    if (prepared_) return;
    char* error = nullptr;
    if (sqlite3_exec(db, kLocalSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before it is freed, because the exception needs it afterwards.
        std::string why = error ? error : "failed";
        sqlite3_free(error);
        throw std::runtime_error(why);
    }
    prepared_ = true;
}

void LocalState::followPayments() {
    // The ledger keeps payable orders across a restart but not their own hooks: a local order paid
    // after one is found by its payment id.
    std::weak_ptr<LocalState> weak = weak_from_this();
    // The hooks hold a weak pointer, so the ledger does not keep this state alive and a late call
    // does not touch a destroyed one.
    server_.ledger().onPaid(cashier::kLocal, [weak](const PayableOrder& po) {
        auto s = weak.lock();
        const std::string o2o = s ? s->orderOfPayment(po.orderId) : std::string();
        // A payment whose order is unknown, or whose table record is gone, ends in an exception
        // before anything is marked paid.
        if (o2o.empty() || !s->ownRecordKept(o2o)) throw paidOrderUnknown();
        s->markPaid(o2o, paidWayText(s->server_.ledger(), po));
    });
    // The member's statements name an order by the number its list shows, not the cashier's: a bill
    // by its O2O number, tickets by their ticket order's, a table's cashier order by the table's, under
    // the name the table's card payment has too.
    server_.ledger().showCodes(cashier::kLocal, [weak](const std::string& trade) {
        // Stays as constructed when the state is gone or no local order has this trade code.
        Ledger::Shown shown;
        if (auto s = weak.lock())
            s->withDb([&](sqlite3* db) {
                // json_extract gives NULL for an order whose detail names no table, hence the
                // optional read below.
                SqlStatement q(db,
                               "SELECT o2o, kind, json_extract(detail, '$.table') FROM local_orders WHERE "
                               "c2b_trade = ?");
                q.bind(1, trade);
                if (!q.step()) return;
                shown.code = q.text(0);
                const std::string kind = q.text(1);
                const auto table = q.optText(2);
                // A ticket order stored as 123 is shown as T123, while a bill keeps its plain
                // number.
                if (kind == "travel") shown.code = "T" + shown.code;
                if (kind == "billiards" && table && !table->empty()) shown = Ledger::Shown(*table, "台球");
            });
        return shown;
    });
    // Bills, tickets and tables' cashier orders left unpaid close; a table stays open to be paid.
    server_.ledger().closeUnpaidAfter(cashier::kLocal,
                                      static_cast<double>(server_.limit("localUnpaidCloseMinutes", 120)) * 60,
                                      [weak](const PayableOrder& po) {
                                          // The limit is in minutes and is multiplied by 60: the
                                          // default 120 becomes 7200. Unlike the paid hook, this
                                          // one passes over an order it cannot find, as there is
                                          // nothing to close.
                                          auto s = weak.lock();
                                          if (!s) return;
                                          if (auto o2o = s->orderOfPayment(po.orderId); !o2o.empty())
                                              s->markClosed(o2o);
                                      });
}

std::string LocalState::orderOfPayment(const std::string& payId) {
    std::string o2o;
    withDb([&](sqlite3* db) {
        SqlStatement q(db, "SELECT o2o FROM local_orders WHERE c2b_id = ?");
        q.bind(1, payId);
        if (q.step()) o2o = q.text(0);
    });
    return o2o;
}

// False only for a billiards order without a row in local_tables. Other kinds need no second
// record, and an unknown order also gives true, so the caller must check that the order exists, as
// the paid hook does.
bool LocalState::ownRecordKept(const std::string& o2o) {
    bool kept = true;
    withDb([&](sqlite3* db) {
        SqlStatement q(db, "SELECT kind FROM local_orders WHERE o2o = ?");
        q.bind(1, o2o);
        if (!q.step() || q.text(0) != "billiards") return;
        SqlStatement t(db, "SELECT 1 FROM local_tables WHERE o2o = ?");
        t.bind(1, o2o);
        kept = t.step();
    });
    return kept;
}

// The coupon count goes in twice: as the order's points and as the amount the ledger is to hold.
// The result is the ledger's own answer.
bool LocalState::offerAtCashier(const std::string& payId, const std::string& trade, const std::string& userId,
                                Cents amount, std::int64_t coupons) {
    PayableOrder po;
    po.memberId = userId;
    po.cashierType = cashier::kLocal;
    po.orderId = payId;
    po.orderCode = trade;
    po.amountCents = amount;
    po.points = coupons;
    return server_.ledger().addHoldingCoupons(po, coupons);
}

// Only status 0 moves to 1, so a repeated call changes nothing and a closed order stays closed.
// The table's pay way is a separate update, limited to rows not yet flagged paid; the flag itself
// is not set here.
void LocalState::markPaid(const std::string& o2o, const std::string& way) {
    withDb([&](sqlite3* db) {
        SqlStatement up(db, "UPDATE local_orders SET status = 1 WHERE o2o = ? AND status = 0");
        up.bind(1, o2o);
        up.run();
        if (way.empty()) return;
        SqlStatement table(db, "UPDATE local_tables SET pay_type = ? WHERE o2o = ? AND paid = 0");
        table.bind(1, way).bind(2, o2o);
        table.run();
    });
}

// Only an unpaid order closes: one that markPaid has already moved to 1 keeps that status.
void LocalState::markClosed(const std::string& o2o) {
    withDb([&](sqlite3* db) {
        SqlStatement up(db, "UPDATE local_orders SET status = 2 WHERE o2o = ? AND status = 0");
        up.bind(1, o2o);
        up.run();
    });
}

// The tables are prepared in the same database call that runs fn, so fn can query them without any
// setup of its own.
void LocalState::withDb(const std::function<void(sqlite3*)>& fn) {
    server_.mallState().withDatabase([&](sqlite3* db) {
        prepare(db);
        fn(db);
    });
}

// Stored is only what was spent; the starting amount stays in the fixture. A card starting at
// 500.00 with 12000 cents paid has 38000 left, and one without a row has spent nothing. An unknown
// card or an unreadable amount gives no value, which differs from a balance of zero.
std::optional<Cents> LocalState::cardBalance(const std::string& cardNo) {
    // value() returns a copy, so the iterator below points into this local object and not into the
    // fixture.
    auto cards = billiards().value("cards", Json::object());
    auto it = cards.find(cardNo);
    if (it == cards.end() || !it->is_string()) return std::nullopt;
    auto start = parseMoney(it->get<std::string>());
    if (!start) return std::nullopt;
    Cents paid = 0;
    withDb([&](sqlite3* db) {
        SqlStatement q(db, "SELECT paid_cents FROM local_cards WHERE card_no = ?");
        q.bind(1, cardNo);
        if (q.step()) paid = q.integer(0);
    });
    return *start - paid;
}

// All prefixes share one counter, so numbers differ even between kinds of order. The first number
// for prefix "A" is A202600000001. The increment and the read share one database call, so the
// value read is the one just written.
std::string LocalState::nextNumber(const char* prefix) {
    std::int64_t n = 0;
    withDb([&](sqlite3* db) {
        SqlStatement up(db,
                        "INSERT INTO local_seq(name, value) VALUES('order', 1) "
                        "ON CONFLICT(name) DO UPDATE SET value = value + 1");
        up.run();
        SqlStatement q(db, "SELECT value FROM local_seq WHERE name = 'order'");
        if (q.step()) n = q.integer(0);
    });
    char buf[32];
    // Eight digits is a minimum width: a larger count makes the number longer and is not cut.
    std::snprintf(buf, sizeof buf, "%08lld", static_cast<long long>(n));
    return std::string(prefix) + "2026" + buf;
}

}  // namespace sandbox
