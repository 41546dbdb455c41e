/*
 * Fills one fixture member's local order history and runs a small picture store for comments.
 * Seeding builds its rows in memory, writes them in one transaction with a marker row, then offers
 * the unpaid merchant orders at the cashier. For pictures, issueUploadToken() gives a member a
 * token, the POST route trades token and key for a stored picture, claimUploads() ties pictures to
 * a comment, and the GET route serves them. Both halves keep their state in the LocalState
 * database, with times in milliseconds of the server's clock. Old tokens and unclaimed pictures
 * are cleared as tokens are issued and uploads arrive, not by a timer.
 */
#include "sandbox/lib/local/LocalOrderFixtures.h"
#include "sandbox/lib/KeptAddress.h"

#include "sandbox/lib/Money.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Signing.h"
#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/StateDatabase.h"
#include "sandbox/lib/local/LocalState.h"
#include "sandbox/lib/mall/PictureDrawing.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

namespace sandbox {

namespace {

constexpr std::int64_t kUploadTokenSeconds = 3600;
constexpr std::size_t kUploadKeyMaxBytes = 200;

// A row in local_upload_uses marks a picture as taken by a comment: it can't be claimed again, and
// dropUnusedUploads() leaves it alone.
const char* const kUploadSchema = R"(
CREATE TABLE IF NOT EXISTS local_upload_tokens (token TEXT PRIMARY KEY, user_id TEXT NOT NULL, expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS local_uploads (key TEXT PRIMARY KEY, user_id TEXT NOT NULL, png INTEGER NOT NULL,
  bytes BLOB NOT NULL, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS local_upload_uses (key TEXT PRIMARY KEY, com_id INTEGER NOT NULL);
)";

// A picture no comment took within a day of its upload is deleted.
constexpr std::int64_t kUnusedUploadSeconds = 86400;

std::int64_t fixtureNowMs(const Server& s) { return static_cast<std::int64_t>(std::llround(s.now() * 1000)); }

// Run at the start of the units that may be first to touch these tables; IF NOT EXISTS makes
// repeats harmless. The message is copied before sqlite3_free() releases it.
void makeUploadTables(sqlite3* db) {
    char* error = nullptr;
    if (sqlite3_exec(db, kUploadSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string why = error ? error : "failed";
        sqlite3_free(error);
        throw std::runtime_error(why);
    }
}

// The store's error reply: its HTTP status and {"error": ...}.
Reply storeRefusal(int status, const std::string& error) {
    Reply r = Reply::text(Json{{"error", error}}.dump(), "application/json");
    r.httpStatus = status;
    return r;
}

// A key is 1 to 200 bytes and has no slash, so it stays one segment of the picture's address:
// "a-1.jpg" fits, "a/b" and "a..b" do not. The unsigned char matters, as isalnum() is undefined
// for negative values.
bool keyCharactersFit(const std::string& key) {
    if (key.empty() || key.size() > kUploadKeyMaxBytes) return false;
    for (unsigned char c : key)
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.')) return false;
    return key.find("..") == std::string::npos;
}

// Gives the first part of that name, or null. The pointer leads into the request and lives no
// longer than it.
const FilePart* partNamed(const RecordedRequest& r, const char* name) {
    for (const auto& p : r.parts)
        if (p.name == name) return &p;
    return nullptr;
}

// In a multipart form a text field is a part without a filename. When there is none, or the part
// is a file, the request's ordinary field is used.
std::string formText(const RecordedRequest& r, const char* name) {
    if (const FilePart* p = partNamed(r, name); p && p->filename.empty()) return p->bytes;
    return r.field(name);
}

struct SeedMerchantOrder {
    const char* merId;
    Cents amount;
    std::int64_t coupons;
};

}  // namespace

void seedLocalOrderFixtures(LocalState& st, Server& server, const std::string& member) {
    if (member != kLocalOrdersFixtureMember) return;
    // The check for the marker and the writing are separate withDb() calls; this lock keeps two
    // threads from both finding it absent and seeding twice.
    static std::mutex mu;
    std::lock_guard lock(mu);
    bool seeded = false;
    st.withDb([&](sqlite3* db) {
        SqlStatement q(db, "SELECT value FROM local_seq WHERE name = 'fixture-orders:100864'");
        seeded = q.step();
    });
    if (seeded) return;
    const std::int64_t now = fixtureNowMs(server);
    const std::int64_t hour = 3600 * 1000;

    // Merchant orders: four waiting for payment, forty-five paid (some already commented).
    struct MerchantSeed {
        std::string merId;
        Cents amount;
        std::int64_t coupons;
        int status, commented;
        std::int64_t created;
        std::string o2o, payId, trade;
    };
    std::vector<MerchantSeed> merchantSeeds;
    const SeedMerchantOrder unpaid[] = {{"1001", 12850, 10}, {"1007", 8800, 0}, {"1012", 23600, 20}, {"1004", 6650, 5}};
    const Cents paidAmounts[] = {8800, 12500, 0, 23650, 4200, 15800, 9900, 32000, 0, 6680};
    const std::int64_t paidCoupons[] = {0, 3, 30, 20, 0, 10, 0, 50, 15, 5};
    int k = 0;
    // The four unpaid orders are one to four hours old, newer than the paid ones below, which
    // start at six hours.
    for (const auto& o : unpaid)
        merchantSeeds.push_back({o.merId, o.amount, o.coupons, 0, 0, now - (++k) * hour, {}, {}, {}});
    // Stepping by 7 modulo 40 visits 40 different merchants before repeating: 1001, 1008, 1015 and
    // so on. Ages run from 6 to 842 hours, and each third order is already commented. The two zero
    // amounts in the cycle stand beside 30 and 15 coupons, giving orders with no money part.
    for (int i = 0; i < 45; ++i)
        merchantSeeds.push_back({std::to_string(1001 + (i * 7) % 40),
                                 paidAmounts[i % 10],
                                 paidCoupons[i % 10],
                                 1,
                                 i % 3 == 2 ? 1 : 0,
                                 now - (6 + i * 19) * hour,
                                 {},
                                 {},
                                 {}});

    // Table orders: one table still running, two closed and waiting, forty-five paid.
    struct TableSeed {
        std::string merId, tableId;
        std::int64_t started;
        std::optional<std::int64_t> ended;
        int paid;
        std::string payType;
        int drinks;
        std::string orderId;
    };
    // An absent end time marks the running table. The table id starts with its merchant's id, as
    // in the generated rows below.
    std::vector<TableSeed> tableSeeds = {
        {"9001", "900103", now - hour - hour / 2, std::nullopt, 0, "", 2, {}},
        {"9002", "900202", now - 5 * hour, now - 3 * hour, 0, "", 1, {}},
        {"9001", "900104", now - 30 * hour, now - 28 * hour - hour / 4, 0, "", 0, {}},
    };
    const char* halls[] = {"9001", "9002"};
    const char* tables[] = {"01", "02", "03", "04"};
    // Visits last 1, 1.5, 2 or 2.5 hours by i % 4. As halls alternate while tables cycle through
    // four, 9001 gets tables 01 and 03, and 9002 gets 02 and 04.
    for (int i = 0; i < 45; ++i) {
        const std::int64_t start = now - (48 + i * 23) * hour;
        tableSeeds.push_back({halls[i % 2],
                              std::string(halls[i % 2]) + tables[i % 4],
                              start,
                              start + hour + (i % 4) * hour / 2,
                              1,
                              i % 3 == 0 ? "会员卡支付" : "在线支付",
                              i % 3,
                              {}});
    }

    std::vector<MerchantSeed> offers;
    st.withDb([&](sqlite3* db) {
        // One transaction: the whole set or nothing, written at once.
        StateTransaction tx(db, "local orders", "BEGIN");
        {
            // Numbers as the order routes take them, all at once.
            std::int64_t next = 0;
            {
                // Without a counter row, numbering starts from 0 and the first number given is 1.
                SqlStatement q(db, "SELECT value FROM local_seq WHERE name = 'order'");
                if (q.step()) next = q.integer(0);
            }
            // Counts up before formatting: with next at 41, the prefix "O2O" gives
            // "O2O202600000042". The prefixes share one counter, so a merchant order's two numbers
            // follow each other.
            auto number = [&next](const char* prefix) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%08lld", static_cast<long long>(++next));
                return std::string(prefix) + "2026" + buf;
            };
            for (auto& m : merchantSeeds) {
                m.o2o = number("O2O");
                // Payment ids are the cashier's: the ledger's one sequence, shared by every business.
                m.payId = std::to_string(server.ledger().nextOrderNumber());
                m.trade = number("C2B");
            }
            for (auto& t : tableSeeds) t.orderId = number("BT");
            {
                // Stores the last number given, so later orders continue after it. The 49 merchant
                // orders take two each and the 48 tables one, which moves the counter on by 146.
                SqlStatement up(db,
                                "INSERT INTO local_seq(name, value) VALUES('order', ?) "
                                "ON CONFLICT(name) DO UPDATE SET value = excluded.value");
                up.bind(1, next);
                up.run();
            }
            for (const auto& m : merchantSeeds) {
                const Json* merchant = st.merchant(m.merId);
                // A merchant the state doesn't know is passed over; the numbers already drawn for
                // its order stay unused.
                if (!merchant) continue;
                SqlStatement ins(
                    db,
                    "INSERT INTO local_orders(o2o, kind, c2b_trade, c2b_id, user_id, mer_id, mer_name, mer_logo, "
                    "amount_cents, coupons, status, created, commented, by_merchant, detail) "
                    "VALUES(?, 'merchant', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '{}')");
                ins.bind(1, m.o2o).bind(2, m.trade).bind(3, m.payId).bind(4, member).bind(5, m.merId);
                ins.bind(6, merchant->value("MerchantsName", ""))
                    .bind(7, keptAddress(merchant->value("Logo", ""), st.server().baseUrl()))
                    .bind(8, m.amount);
                ins.bind(9, m.coupons).bind(10, m.status).bind(11, m.created).bind(12, m.commented);
                ins.run();
                // Only unpaid orders with money to pay go to the cashier, and they are just
                // collected here because the rows are not committed yet.
                if (m.status == 0 && m.amount > 0) offers.push_back(m);
            }
            for (const auto& t : tableSeeds) {
                SqlStatement ins(db,
                                 "INSERT INTO local_tables(order_id, user_id, mer_id, table_id, started, ended, paid, "
                                 "pay_type) VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
                ins.bind(1, t.orderId).bind(2, member).bind(3, t.merId).bind(4, t.tableId).bind(5, t.started);
                if (t.ended)
                    ins.bind(6, *t.ended);
                else
                    ins.bind(6, std::optional<std::string>());
                ins.bind(7, t.paid).bind(8, t.payType);
                ins.run();
                // The drink's number is also its quantity: a table of 9001 with two drinks gets
                // one "G900101" and two "G900102".
                for (int d = 0; d < t.drinks; ++d) {
                    SqlStatement dr(db, "INSERT INTO local_drinks(order_id, gid, num) VALUES(?, ?, ?)");
                    dr.bind(1, t.orderId).bind(2, "G" + t.merId + "0" + std::to_string(d + 1)).bind(3, d + 1);
                    dr.run();
                }
            }
            // The marker is part of the same transaction, so a failed run leaves none behind and
            // the next call starts over.
            SqlStatement mark(db, "INSERT INTO local_seq(name, value) VALUES('fixture-orders:100864', 1)");
            mark.run();
        }
        tx.commit();
    });
    // Done after the commit, when the order rows are stored for markClosed() to find. An order the
    // cashier does not take is closed instead of being left waiting for payment.
    for (const auto& u : offers)
        if (!st.offerAtCashier(u.payId, u.trade, member, u.amount, u.coupons)) st.markClosed(u.o2o);
}

// Deletes the upload tokens whose hour is over: a token is kept only while it can be used.
void dropExpiredTokens(sqlite3* db, std::int64_t nowMs) {
    // A token that expires at this very millisecond is kept, matching the upload route, which also
    // refuses only when expires is less than now.
    SqlStatement del(db, "DELETE FROM local_upload_tokens WHERE expires < ?");
    del.bind(1, nowMs);
    del.run();
}

// Deletes the pictures no comment took in time.
void dropUnusedUploads(sqlite3* db, std::int64_t nowMs) {
    SqlStatement del(db,
                     "DELETE FROM local_uploads WHERE created < ? AND key NOT IN (SELECT key FROM local_upload_uses)");
    del.bind(1, nowMs - kUnusedUploadSeconds * 1000);
    del.run();
}

// Ties the member's pictures to a comment, all or none: the first loop checks every key and the
// second writes, so a refusal records nothing. An empty list succeeds.
bool claimUploads(sqlite3* db, const std::string& member, const std::vector<std::string>& keys, std::int64_t comId) {
    makeUploadTables(db);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Looks for the same key earlier in the list. The query below would miss a repeat, since
        // no use is recorded until the second loop.
        if (std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(i), keys[i]) !=
            keys.begin() + static_cast<std::ptrdiff_t>(i))
            return false;
        // The picture must exist, belong to this member and not be taken by a comment yet.
        SqlStatement q(db,
                       "SELECT 1 FROM local_uploads WHERE key = ? AND user_id = ? AND key NOT IN "
                       "(SELECT key FROM local_upload_uses)");
        q.bind(1, keys[i]).bind(2, member);
        if (!q.step()) return false;
    }
    for (const auto& key : keys) {
        SqlStatement use(db, "INSERT INTO local_upload_uses(key, com_id) VALUES(?, ?)");
        use.bind(1, key).bind(2, comId);
        use.run();
    }
    return true;
}

// Clears old pictures and tokens first, then stores a token good for an hour. An upload does not
// use it up, so one token can serve several pictures until it expires.
std::string issueUploadToken(LocalState& st, Server& server, const std::string& member) {
    const std::string token = "vtr-upload:" + randomHex(16);
    st.withDb([&](sqlite3* db) {
        makeUploadTables(db);
        dropUnusedUploads(db, fixtureNowMs(server));
        dropExpiredTokens(db, fixtureNowMs(server));
        SqlStatement ins(db, "INSERT INTO local_upload_tokens(token, user_id, expires) VALUES(?, ?, ?)");
        ins.bind(1, token).bind(2, member).bind(3, fixtureNowMs(server) + kUploadTokenSeconds * 1000);
        ins.run();
    });
    return token;
}

std::string storedPhotoUrl(const Server& server, const std::string& key) {
    // Kept by path: the address is made as the comment is served.
    return keptAddress(server.setting("localPhotoUploadBase") + "/" + key, server.baseUrl());
}

void registerLocalUploadRoutes(Server& server, const std::shared_ptr<LocalState>& st) {
    std::string base = server.setting("localPhotoUploadBase");
    const std::string mark = "{sandbox}";
    // A setting that begins with the mark gives the path after it, so "{sandbox}/photos" is served
    // at "/photos"; otherwise the routes use "/o2o/upload".
    const std::string prefix = base.compare(0, mark.size(), mark) == 0 ? base.substr(mark.size()) : "/o2o/upload";

    // A form upload: "token", "key" and the picture as the part "file". The token names its member;
    // a key holds that member ("userComment_<member>_...") and is written once.
    server.route(
        "POST", prefix,
        [st](const Context& ctx) -> Reply {
            const std::string token = formText(ctx.request, "token"), key = formText(ctx.request, "key");
            std::string owner;
            std::int64_t expires = 0;
            st->withDb([&](sqlite3* db) {
                makeUploadTables(db);
                SqlStatement q(db, "SELECT user_id, expires FROM local_upload_tokens WHERE token = ?");
                q.bind(1, token);
                if (q.step()) {
                    owner = q.text(0);
                    expires = q.integer(1);
                }
                // Must follow the lookup: cleared first, a late token would be unknown and
                // answered as "bad token" instead of "expired token". After this call it is gone,
                // so a second try does get "bad token".
                dropExpiredTokens(db, fixtureNowMs(ctx.server));
            });
            if (owner.empty()) return storeRefusal(401, "bad token");
            if (expires < fixtureNowMs(ctx.server)) return storeRefusal(401, "expired token");
            if (!keyCharactersFit(key)) return storeRefusal(400, "invalid key");
            // The underscore after the member closes the name: a token of member 12 can't write
            // "userComment_123_a", because a 3 stands where the underscore must be.
            if (key.rfind("userComment_" + owner + "_", 0) != 0) return storeRefusal(403, "key not allowed");
            const FilePart* file = partNamed(ctx.request, "file");
            if (!file || file->filename.empty()) return storeRefusal(400, "file is empty");
            // Pictures only, of a phone photo's size, as the after-sale evidence.
            if (file->bytes.size() > kPhonePhotoMaxBytes) return storeRefusal(413, "file too large");
            // The type is judged from the bytes, not the filename, and the png flag later chooses
            // the content type the picture is served with.
            const bool png = isWholePng(file->bytes);
            if (!png && !isWholeJpeg(file->bytes)) return storeRefusal(400, "not a picture");
            bool taken = false, full = false;
            // Unless the limit is set, a member may hold 32 << 20 = 33554432 bytes of pictures.
            const auto quota = ctx.server.limit("localUploadMemberBytes", 32 << 20);
            st->withDb([&](sqlite3* db) {
                // Runs before the sum below, so pictures past their day no longer count against
                // the member's quota.
                dropUnusedUploads(db, fixtureNowMs(ctx.server));
                SqlStatement q(db, "SELECT 1 FROM local_uploads WHERE key = ?");
                q.bind(1, key);
                taken = q.step();
                if (taken) return;
                SqlStatement held(db, "SELECT COALESCE(SUM(LENGTH(bytes)), 0) FROM local_uploads WHERE user_id = ?");
                held.bind(1, owner);
                // Filling the quota exactly is allowed; one byte more is refused. COALESCE turns
                // the null sum of a member without pictures into 0.
                full = held.step() && held.integer(0) + static_cast<std::int64_t>(file->bytes.size()) > quota;
                if (full) return;
                SqlStatement ins(db,
                                 "INSERT INTO local_uploads(key, user_id, png, bytes, created) VALUES(?, ?, ?, ?, ?)");
                ins.bind(1, key).bind(2, owner).bind(3, png ? 1 : 0).blob(4, file->bytes);
                ins.bind(5, fixtureNowMs(ctx.server));
                ins.run();
            });
            if (taken) return storeRefusal(614, "file exists");
            if (full) return storeRefusal(403, "storage quota exceeded");
            // The hash is fresh random hex, not a digest of the picture, so equal pictures get
            // different ones.
            return Reply::text(Json{{"key", key}, {"hash", randomHex(14)}}.dump(), "application/json");
        },
        RouteOptions::open());

    server.routePrefix("GET", prefix + "/", [st, prefix](const Context& ctx) -> Reply {
        const std::string key = ctx.path.substr(prefix.size() + 1);
        std::optional<std::pair<std::string, bool>> found;
        // A key that could never have been stored skips the database and gets the same 404 as an
        // absent picture.
        if (keyCharactersFit(key))
            st->withDb([&](sqlite3* db) {
                makeUploadTables(db);
                SqlStatement q(db, "SELECT bytes, png FROM local_uploads WHERE key = ?");
                q.bind(1, key);
                if (q.step()) found = std::make_pair(q.text(0), q.integer(1) != 0);
            });
        if (!found) return storeRefusal(404, "no such file or directory");
        return Reply::text(found->first, found->second ? "image/png" : "image/jpeg");
    });
}

}  // namespace sandbox
