/*
 * Keeps coupon red packets in SQLite and moves their coupons through the server's ledger. Sending
 * commits a packet together with a pending debit and then takes the total from the sender;
 * look-ups skip the packet until that debit is settled, and a short balance deletes it. Receiving
 * pops the first stored share and writes a receipt in one transaction, and the returned outcome
 * carries what payReceived needs to credit the member afterwards. Sending, receiving and listing
 * first run ensureOpen and expireDue, so tables and fixtures exist and overdue packets are
 * refunded. Ledger movements are keyed by packet or receipt id, so a repeat does not pay twice.
 */
#include "sandbox/lib/redpacket/RedpacketLedger.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <stdexcept>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/StateDatabase.h"
#include "sandbox/lib/mall/MallState.h"

namespace sandbox {

namespace {

constexpr double kLifetime = 7 * 24 * 3600.0;  // an unopened packet goes back after seven days
// Unix seconds of 2100-01-01 UTC, stored as expires_at so that expireDue's comparison does not
// match these packets before then.
constexpr double kSeedNever = 4102444800.0;    // fixture packets that stay open

// left_shares holds the untaken amounts as a JSON array in the order they are handed out. The
// queries compare it as text with '[]', so it must be written in the compact form dump() gives.
// UNIQUE(packet_id, member) backs the rule of one share per member. Every statement can run again
// on an existing file.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS rp_packets (
  packet_id INTEGER PRIMARY KEY AUTOINCREMENT,
  code TEXT UNIQUE NOT NULL,
  receive_code TEXT UNIQUE NOT NULL,
  sender TEXT NOT NULL,
  receiver TEXT,
  packet_type INTEGER NOT NULL,
  total INTEGER NOT NULL,
  shares INTEGER NOT NULL,
  left_shares TEXT NOT NULL,
  greetings TEXT NOT NULL,
  password TEXT,
  created_at REAL NOT NULL,
  expires_at REAL NOT NULL,
  expired INTEGER NOT NULL DEFAULT 0);
-- Every operation first looks for packets whose time is up: not by reading them all.
CREATE INDEX IF NOT EXISTS rp_packets_due ON rp_packets (expired, expires_at);
CREATE TABLE IF NOT EXISTS rp_receipts (
  receipt_id INTEGER PRIMARY KEY AUTOINCREMENT,
  packet_id INTEGER NOT NULL,
  member TEXT NOT NULL,
  amount INTEGER NOT NULL,
  got_at REAL NOT NULL,
  UNIQUE(packet_id, member));
-- What an expired packet gives back: recorded with its expiry, paid into the ledger after.
CREATE TABLE IF NOT EXISTS rp_refunds (
  refund_id INTEGER PRIMARY KEY AUTOINCREMENT,
  packet_id INTEGER UNIQUE NOT NULL,
  sender TEXT NOT NULL,
  amount INTEGER NOT NULL);
-- A packet's total still to be taken from its sender: recorded with the packet, taken keyed by it.
-- The packet is nobody's to see or take until then.
CREATE TABLE IF NOT EXISTS rp_pending_debits (
  packet_id INTEGER PRIMARY KEY,
  sender TEXT NOT NULL,
  amount INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS rp_meta (key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS rp_wrong_passwords (member TEXT NOT NULL, at REAL NOT NULL);
)";

constexpr double kWrongWindow = 3600.0;  // wrong passwords count for an hour

// What the ledger knows a receipt's payment by.
std::string receiptKey(std::int64_t receiptId) { return "redpacket-receipt:" + std::to_string(receiptId); }
// And an expired packet's refund, one per packet.
std::string refundKey(std::int64_t packetId) { return "redpacket-refund:" + std::to_string(packetId); }
// And a packet's total taken from its sender.
std::string sendKey(std::int64_t packetId) { return "redpacket-send:" + std::to_string(packetId); }

// A packet whose total is still to be taken is not there yet.
#define VT_FUNDED "packet_id NOT IN (SELECT packet_id FROM rp_pending_debits)"

// A number a member other than its owner may see: the first three and last four digits.
std::string maskedPhone(const std::string& phone) {
    // With seven digits or fewer the first three and last four would show the whole number, and
    // size() - 7 would wrap below zero, so short numbers become stars throughout. An 11-digit
    // number keeps 3 digits, then 4 stars, then 4 digits.
    if (phone.size() < 8) return std::string(phone.size(), '*');
    return phone.substr(0, 3) + std::string(phone.size() - 7, '*') + phone.substr(phone.size() - 4);
}

// Shares of a group packet: each at least one coupon, the rest spread at random.
std::vector<std::int64_t> split(Randomness& chance, std::int64_t total, std::int64_t shares) {
    // Needs shares >= 1 and total >= shares, which sendGroup checks before it calls. Each share
    // starts at one coupon, so just total - shares is left to spread.
    std::vector<std::int64_t> out(static_cast<size_t>(shares), 1);
    std::int64_t rest = total - shares;
    for (std::int64_t i = 0; i < shares - 1 && rest > 0; ++i) {
        // The upper bound is twice the average of what is left per remaining share, which keeps
        // early shares from draining the packet. For 10 coupons in 3 shares rest is 7 and the
        // first draw goes up to 14 / 3 = 4; if it takes 4, rest is 3 and the second goes up to 6 /
        // 2 = 3.
        std::int64_t take = std::min(rest, chance.between(0, std::max<std::int64_t>(0, 2 * rest / (shares - i))));
        out[static_cast<size_t>(i)] += take;
        rest -= take;
    }
    // The last share absorbs whatever the draws left, so the shares add up to total exactly. In
    // the example, draws of 4 and 3 leave 0 and give 5, 4, 1.
    out.back() += rest;
    return out;
}

}  // namespace

// One rp_packets row in memory. Type 1 goes to one named receiver and is opened by receiveCode;
// type 3 is a group packet with a password and no receiver.
struct RedpacketLedger::Packet {
    std::int64_t id = 0;
    std::string code, receiveCode, sender;
    std::optional<std::string> receiver, password;
    int type = 1;
    std::int64_t total = 0, shares = 1;
    // Untaken amounts; the front one is handed out next.
    std::vector<std::int64_t> left;
    std::string greetings;
    double createdAt = 0, expiresAt = 0;
    bool expired = false;
    // Expiry leaves the untaken shares in the list, so an expired packet still reports just the
    // shares that members took.
    std::int64_t used() const { return shares - static_cast<std::int64_t>(left.size()); }
};

// The callback handed to follow_ clears open_, which makes the next ensureOpen check the tables
// and the seed mark again.
RedpacketLedger::RedpacketLedger(Server& server)
    : server_(server),
      tables_(server.stateDatabase(), kSchema, "red packets"),
      follow_(server.stateDatabase(), [this] { open_ = false; }) {}

// Makes the tables and, on a new file, the fixtures. The first check spares the lock once
// everything is open; the lock keeps two threads from both finding the seed mark absent, and the
// second check spares a thread that waited from repeating the work.
void RedpacketLedger::ensureOpen() {
    if (open_.load()) return;
    std::lock_guard lock(openMu_);
    if (open_.load()) return;
    bool fresh = false;
    server_.mallState().withDatabase([&](sqlite3* db) {
        tables_.ready(true);
        SqlStatement seeded(db, "SELECT value FROM rp_meta WHERE key = 'seeded'");
        // A missing 'seeded' row means the fixtures were not written to this file yet.
        fresh = !seeded.step();
    });
    if (fresh) seedFixtures();
    // Set after seeding, so a failure on the way leaves it false and the next operation tries
    // again.
    open_.store(true);
}

// Runs the expiry and refund pass by itself, without a member's send, receive or list request.
void RedpacketLedger::payDue() {
    ensureOpen();
    expireDue();
}

// Second half of a send, run once the packet and its pending debit are committed. Returns false
// when the sender's balance is short, in which case the packet is gone afterwards. The note for
// the ledger is read from the packet's row, so the debit has to come before any deletion.
bool RedpacketLedger::fund(std::int64_t packet, const std::string& sender, std::int64_t total) {
    // Taken before (a stop after the debit): the packet stands. Short: it never was.
    const bool taken = server_.ledger().takeCouponsOnce(sender, total, sendKey(packet),
                                                        packetNote(Move::Send, packet)) != Ledger::Debit::Short;
    // Removing the pending row is what makes the packet visible to VT_FUNDED queries. For a short
    // balance the packet goes in the same transaction; otherwise a stop between the two deletes
    // could leave an unpaid packet open to be taken.
    server_.mallState().withStatements([&](sqlite3* db, SqlStatementCache& kept) {
        StateTransaction tx(db, "red packets");
        SqlStatement(kept, db, "DELETE FROM rp_pending_debits WHERE packet_id = ?").bind(1, packet).run();
        if (!taken) SqlStatement(kept, db, "DELETE FROM rp_packets WHERE packet_id = ?").bind(1, packet).run();
        tx.commit();
    });
    return taken;
}

// Builds the ledger statement's text and code from the packet's row. The query leaves out the
// VT_FUNDED filter on purpose of order: for Move::Send the debit is still pending when the note is
// made.
MoveNote RedpacketLedger::packetNote(Move move, std::int64_t packetId) {
    std::string code, sender;
    std::optional<std::string> receiver;
    int type = 1;
    server_.mallState().withStatements([&](sqlite3* db, SqlStatementCache& kept) {
        SqlStatement q(kept, db, "SELECT code, sender, receiver, packet_type FROM rp_packets WHERE packet_id = ?");
        q.bind(1, packetId);
        // For an unknown id the code stays empty and the text falls back to the group wording or
        // an empty sender name.
        if (!q.step()) return;
        code = q.text(0);
        sender = q.text(1);
        receiver = q.optText(2);
        type = static_cast<int>(q.integer(3));
    });
    // The statement names the friend as the packet's screens do; a group packet has no one receiver.
    const std::string sent =
        type == 3 || !receiver ? std::string("拼手气红包") : "发给" + displayName(*receiver) + "的现金券红包";
    std::string text;
    // A group packet reads differently by move: the send text has its own verb, while the refund
    // text appends its ending to the plain packet name in `sent`.
    switch (move) {
        case Move::Send:
            text = type == 3 || !receiver ? "发出拼手气红包" : sent;
            break;
        case Move::Receive:
            text = "领取" + displayName(sender) + "的现金券红包";
            break;
        case Move::Refund:
            text = sent + "过期退回";
            break;
    }
    return MoveNote{"红包", text, code};
}

// Returns the first non-empty string among real name, nickname and mobile number, and the member
// id itself when there is no record or none of them is filled.
std::string RedpacketLedger::displayName(const std::string& member) const {
    auto r = server_.members().record(member);
    if (!r) return member;
    for (const char* key : {"realName", "nickName", "mobilePhone"}) {
        auto v = r->value(key, Json(""));
        if (v.is_string() && !v.get<std::string>().empty()) return v.get<std::string>();
    }
    return member;
}

// Gives an empty string for an unknown member or a number that is not a string; maskedPhone turns
// that into an empty string too.
std::string RedpacketLedger::phoneOf(const std::string& member) const {
    auto r = server_.members().record(member);
    if (!r) return "";
    auto v = r->value("mobilePhone", Json(""));
    return v.is_string() ? v.get<std::string>() : "";
}

// Shifts the time by eight hours and formats it as UTC, so the result does not depend on the
// machine's time zone. 1764547200 is midnight UTC on 2025-12-01 and becomes "2025-12-01 08:00:00".
// Fractions of a second are dropped.
std::string RedpacketLedger::timeText(double t) const {
    std::time_t s = static_cast<std::time_t>(t) + 8 * 3600;  // Beijing time
    std::tm tm{};
    gmtime_r(&s, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// Gives a candidate, not a unique code: unusedCode draws again when it is taken. The time is cut
// to whole seconds, so 1764547200.9 gives "RP1764547200" plus four digits.
std::string RedpacketLedger::drawPacketCode(double now) {
    // Four digits after the second: packets sent within one second may draw the same ones.
    return "RP" + std::to_string(static_cast<long long>(now)) + server_.randomness().digits(4);
}

std::string RedpacketLedger::drawReceiveCode() { return "RC" + server_.randomness().digits(12); }

// Draws until no packet carries the value. It must run in the write transaction that also inserts
// the packet, or another writer could take the code between check and insert. Unfunded and expired
// packets count as users too, as their rows still occupy the UNIQUE columns. The password column
// has no UNIQUE constraint, so for passwords this check is what keeps packets apart.
std::string RedpacketLedger::unusedCode(sqlite3* db, SqlStatementCache& kept, Key key,
                                        const std::function<std::string()>& draw) {
    // Literals each: the kept statements are found by their text's address.
    static const char* const usedBy[] = {"SELECT 1 FROM rp_packets WHERE code = ?",
                                         "SELECT 1 FROM rp_packets WHERE receive_code = ?",
                                         "SELECT 1 FROM rp_packets WHERE password = ?"};
    for (;;) {
        std::string code = draw();
        // Indexed by the numeric value of Key, so the order of the texts must follow the order of
        // Key's values; the same holds for byKey in packetWhere.
        SqlStatement used(kept, db, usedBy[static_cast<int>(key)]);
        used.bind(1, code);
        if (!used.step()) return code;
    }
}

// Reads one packet by code, receive code or password. Empty when there is no match or while the
// packet's debit is pending. Callers that go on to change the packet call it inside their
// transaction, so that what they read still holds when they write.
std::optional<RedpacketLedger::Packet> RedpacketLedger::packetWhere(Key key, const std::string& value) {
#define VT_PACKET_BY(column)                                                                                       \
    "SELECT packet_id, code, receive_code, sender, receiver, packet_type, total, shares, left_shares, greetings, " \
    "password, created_at, expires_at, expired FROM rp_packets WHERE " column " = ? AND " VT_FUNDED
    // Literals each: the kept statements are found by their text's address.
    static const char* const byKey[] = {VT_PACKET_BY("code"), VT_PACKET_BY("receive_code"), VT_PACKET_BY("password")};
#undef VT_PACKET_BY
    std::optional<Packet> out;
    server_.mallState().withStatements([&](sqlite3* db, SqlStatementCache& kept) {
        SqlStatement q(kept, db, byKey[static_cast<int>(key)]);
        q.bind(1, value);
        if (!q.step()) return;
        Packet p;
        p.id = q.integer(0);
        p.code = q.text(1);
        p.receiveCode = q.text(2);
        p.sender = q.text(3);
        p.receiver = q.optText(4);
        p.type = static_cast<int>(q.integer(5));
        p.total = q.integer(6);
        p.shares = q.integer(7);
        // Keeps the stored order, since take hands out the front element.
        for (auto& v : Json::parse(q.text(8), nullptr, false)) p.left.push_back(v.get<std::int64_t>());
        p.greetings = q.text(9);
        p.password = q.optText(10);
        // The inserts bind times as whole seconds, so reading these REAL columns as integers loses
        // nothing.
        p.createdAt = static_cast<double>(q.integer(11));
        p.expiresAt = static_cast<double>(q.integer(12));
        p.expired = q.integer(13) != 0;
        out = std::move(p);
    });
    return out;
}

// Marks overdue packets and records their refunds in one transaction, then credits the senders
// after it. If the transaction throws, the credits are not reached.
void RedpacketLedger::expireDue() {
    // Whatever nobody took goes back to the sender once a packet's time is up; a packet whose
    // shares are all taken has nothing to give back and stays received.
    struct Refund {
        std::int64_t packet;
        std::string sender;
        std::int64_t amount;
    };
    std::vector<Refund> refunds;
    const double now = server_.now();
    server_.mallState().withStatements([&](sqlite3* db, SqlStatementCache& kept) {
        auto due = [&] {
            std::vector<Refund> out;
            // A packet is still open during the second it expires in: with expires_at 1000 it is
            // due from 1001, which matches the >= in waitingFor. Unfunded packets are left out
            // because their total may not have been taken, and a refund would then create coupons.
            SqlStatement q(kept, db,
                           "SELECT packet_id, sender, left_shares FROM rp_packets WHERE expired = 0 AND expires_at < ? "
                           "AND left_shares != '[]' AND " VT_FUNDED);
            q.bind(1, static_cast<std::int64_t>(now));
            while (q.step()) {
                // The refund is the sum of the untaken shares: '[5,2]' gives back 7.
                std::int64_t left = 0;
                for (auto& v : Json::parse(q.text(2), nullptr, false)) left += v.get<std::int64_t>();
                out.push_back({q.integer(0), q.text(1), left});
            }
            return out;
        };
        // Looked for first without the write lock: most operations find nothing due.
        if (due().empty()) return;
        // Each expiry is recorded with the refund it owes, and paid below inside the same request's
        // commit: a stop leaves neither.
        StateTransaction tx(db, "red packets");
        // Asked again under the write lock, because another server over the same file may have
        // expired a packet or handed out a share since the first look. The amounts refunded come
        // from this second read.
        for (auto& r : due()) {
            SqlStatement(kept, db, "UPDATE rp_packets SET expired = 1 WHERE packet_id = ?").bind(1, r.packet).run();
            if (r.amount <= 0) continue;
            // packet_id is UNIQUE here, so a second refund row for the same packet fails instead
            // of being owed twice.
            SqlStatement(kept, db, "INSERT INTO rp_refunds (packet_id, sender, amount) VALUES (?, ?, ?)")
                .bind(1, r.packet)
                .bind(2, r.sender)
                .bind(3, r.amount)
                .run();
            // Moved after its fields are bound, as the packet id and sender are needed above.
            refunds.push_back(std::move(r));
        }
        tx.commit();
    });
    // Keyed by the packet: a refund paid before is never paid twice.
    for (const auto& r : refunds)
        server_.ledger().creditCouponsOnce(r.sender, r.amount, refundKey(r.packet), packetNote(Move::Refund, r.packet));
}

// Builds the fields shared by the list and detail answers, as the given viewer may see them.
// Status is not set here: page and detail add it, and page also replaces total_amount with the
// member's own share in the received list.
RedpacketLedger::Json RedpacketLedger::packetJson(const Packet& p, const std::string& viewer) {
    const bool isSender = viewer == p.sender;
    Json j;
    j["id"] = p.id;
    j["code"] = p.code;
    j["title"] = displayName(p.sender) + "的红包";
    j["short_title"] = p.type == 3 ? "拼手气红包" : "普通红包";
    j["greetings"] = p.greetings;
    j["created"] = timeText(p.createdAt);
    j["packet_type"] = p.type;
    j["is_luck"] = p.type == 3 ? 1 : 0;
    j["luck_quantity"] = p.shares;
    j["luck_quantity_used"] = p.used();
    j["total_amount"] = p.total;
    j["send_user_name"] = displayName(p.sender);
    if (p.receiver) j["receive_user_name"] = displayName(*p.receiver);
    // The counterpart's number: the sender's for a receiver, the receiver's for the sender.
    j["phone_mob"] = isSender && p.receiver ? phoneOf(*p.receiver) : phoneOf(p.sender);
    // The password opens the packet for whoever has it, so it is shown to the sender alone.
    if (p.type == 3 && isSender && p.password) j["luck_password"] = *p.password;
    // The receive code goes to the named receiver alone; the sender's view leaves it out.
    if (p.type == 1 && p.receiver == viewer) j["receive_code"] = p.receiveCode;
    return j;
}

// First half of a send: `insert` writes the packet, and the pending debit is added in the same
// transaction. The ledger is asked after the commit, so the packet and its key are already on file
// when coupons move. Returns false when the balance is short and the packet was removed again.
bool RedpacketLedger::insertFunded(const std::string& sender, std::int64_t total,
                                   const std::function<void(sqlite3*, SqlStatementCache&)>& insert) {
    std::int64_t packet = 0;
    server_.mallState().withStatements([&](sqlite3* db, SqlStatementCache& kept) {
        // Its codes are drawn and checked in the commit that inserts it: no other packet can take
        // them meanwhile, not even one of another sandbox over the same file. The debit it owes is
        // kept with it, so a stop before the debit loses neither.
        StateTransaction tx(db, "red packets");
        insert(db, kept);
        // Takes the id of the connection's latest insert, so `insert` must make the packet's row
        // the last one it adds.
        packet = sqlite3_last_insert_rowid(db);
        SqlStatement(kept, db, "INSERT INTO rp_pending_debits (packet_id, sender, amount) VALUES (?, ?, ?)")
            .bind(1, packet)
            .bind(2, sender)
            .bind(3, total)
            .run();
        tx.commit();
    });
    return fund(packet, sender, total);
}

// Sends a packet with a single share to the member who has this phone number. Requests are refused
// before anything is written, except for a short balance, which shows up when the debit is tried.
RedpacketLedger::Outcome RedpacketLedger::sendToFriend(const std::string& sender, const std::string& phone,
                                                       std::int64_t total, const std::string& greetings) {
    ensureOpen();
    expireDue();
    if (total < 1 || total > 999999) return {300, "现金券数不能为零！", nullptr};
    auto receiver = server_.members().recordByPhone(phone);
    if (!receiver) return {300, "对方还不是会员，不能接收红包", nullptr};
    std::string receiverId = receiver->value("userId", Json("")).get<std::string>();
    if (receiverId == sender) return {300, "不能给自己发红包", nullptr};
    const double now = server_.now();
    std::string code;
    // Checked and taken as one change of the member's one account.
    const bool funded = insertFunded(sender, total, [&](sqlite3* db, SqlStatementCache& kept) {
        // Assigned to the outer variable, because the packet is looked up by this code once it is
        // funded.
        code = unusedCode(db, kept, Key::Code, [&] { return drawPacketCode(now); });
        // The friend receives by this one: two packets with one code would pay the wrong one.
        const std::string receiveCode = unusedCode(db, kept, Key::ReceiveCode, [&] { return drawReceiveCode(); });
        // The single share is the whole total, so 50 coupons are stored as '[50]'. The password
        // column is left out and stays NULL, which a look-up by password does not match.
        SqlStatement(db,
                     "INSERT INTO rp_packets (code, receive_code, sender, receiver, packet_type, total, shares, "
                     "left_shares, greetings, created_at, expires_at) VALUES (?, ?, ?, ?, 1, ?, 1, ?, ?, ?, ?)")
            .bind(1, code)
            .bind(2, receiveCode)
            .bind(3, sender)
            .bind(4, receiverId)
            .bind(5, total)
            .bind(6, Json::array({total}).dump())
            .bind(7, greetings)
            .bind(8, static_cast<std::int64_t>(now))
            .bind(9, static_cast<std::int64_t>(now + kLifetime))
            .run();
    });
    if (!funded) return {300, "您的现金券账户余额不足", nullptr};
    // Finds the packet now because fund has removed its pending debit; before that the same
    // look-up would come back empty.
    auto p = packetWhere(Key::Code, code);
    return {200, "成功", packetJson(*p, sender)};
}

// Sends a group packet that is opened with an eight-digit password. The shares are fixed here and
// stored, so receiving needs no further random draw.
RedpacketLedger::Outcome RedpacketLedger::sendGroup(const std::string& sender, std::int64_t total, std::int64_t shares,
                                                    const std::string& greetings) {
    ensureOpen();
    expireDue();
    if (total < 1 || total > 999999) return {300, "现金券数必须大于零", nullptr};
    if (shares < 1 || shares > 50) return {300, "红包个数须在1到50个之间", nullptr};
    // split gives each share one coupon first: 6 coupons in 6 shares pass with one each, 5 in 6
    // are refused.
    if (total < shares) return {300, "每个红包至少1现金券", nullptr};
    const double now = server_.now();
    std::string code;
    const bool funded = insertFunded(sender, total, [&](sqlite3* db, SqlStatementCache& kept) {
        code = unusedCode(db, kept, Key::Code, [&] { return drawPacketCode(now); });
        // receiveByPassword looks a packet up by password alone, so the password must differ from
        // that of every other packet on file, expired ones included.
        const std::string password =
            unusedCode(db, kept, Key::Password, [&] { return server_.randomness().digits(8); });
        Json left = Json::array();
        for (auto v : split(server_.randomness(), total, shares)) left.push_back(v);
        const std::string receiveCode = unusedCode(db, kept, Key::ReceiveCode, [&] { return drawReceiveCode(); });
        SqlStatement(db,
                     "INSERT INTO rp_packets (code, receive_code, sender, packet_type, total, shares, left_shares, "
                     "greetings, password, created_at, expires_at) VALUES (?, ?, ?, 3, ?, ?, ?, ?, ?, ?, ?)")
            .bind(1, code)
            .bind(2, receiveCode)
            .bind(3, sender)
            .bind(4, total)
            .bind(5, shares)
            .bind(6, left.dump())
            .bind(7, greetings)
            .bind(8, password)
            .bind(9, static_cast<std::int64_t>(now))
            .bind(10, static_cast<std::int64_t>(now + kLifetime))
            .run();
    });
    if (!funded) return {300, "您的现金券账户余额不足", nullptr};
    auto p = packetWhere(Key::Code, code);
    return {200, "成功", packetJson(*p, sender)};
}

// Hands the next share to the member and writes the receipt, without paying it. The caller must
// have read `p` in the same open transaction and must commit it; otherwise two members could be
// given the same share.
RedpacketLedger::Outcome RedpacketLedger::take(sqlite3* db, SqlStatementCache& kept, const std::string& member,
                                               Packet& p) {
    {
        // Asked before expiry and emptiness, so a member who already has a share is told that,
        // even when the packet has since expired or run out.
        SqlStatement q(kept, db, "SELECT 1 FROM rp_receipts WHERE packet_id = ? AND member = ?");
        q.bind(1, p.id).bind(2, member);
        if (q.step()) return {203, "你已经领过一次啦", nullptr};
    }
    if (p.expired) return {202, "红包已过期", nullptr};
    if (p.left.empty()) return {201, "红包已被抢完", nullptr};
    // The share leaves both the row and `p`, so describe counts it as used. With '[4,1,2]' the
    // member gets 4 and '[1,2]' is stored.
    const std::int64_t amount = p.left.front();
    p.left.erase(p.left.begin());
    Json left = Json::array();
    for (auto v : p.left) left.push_back(v);
    const double now = server_.now();
    SqlStatement(kept, db, "UPDATE rp_packets SET left_shares = ? WHERE packet_id = ?")
        .bind(1, left.dump())
        .bind(2, p.id)
        .run();
    SqlStatement(kept, db, "INSERT INTO rp_receipts (packet_id, member, amount, got_at) VALUES (?, ?, ?, ?)")
        .bind(1, p.id)
        .bind(2, member)
        .bind(3, amount)
        .bind(4, static_cast<std::int64_t>(now))
        .run();
    Outcome out{200, "成功", nullptr};
    out.gotAt = now;
    // A filled payee marks an outcome in which a share was taken; describe and payReceived stop
    // early without it.
    out.payee = member;
    // Must follow the receipt's insert directly, since the ledger key is built from the id of the
    // connection's latest insert.
    out.receipt = receiptKey(sqlite3_last_insert_rowid(db));
    out.share = amount;
    return out;
}

// Fills the answer's data after take. A refusal such as "already taken" still shows the packet,
// but without the items row of a new receipt.
void RedpacketLedger::describe(Outcome& out, const Packet& p, const std::string& member) {
    out.data = packetJson(p, member);
    if (out.payee.empty()) return;
    out.data["items"] = Json::array({Json{{"title", displayName(member)},
                                          {"get_time", timeText(out.gotAt)},
                                          {"total_amount", out.share},
                                          {"status", 1},
                                          {"phone_mob", phoneOf(member)}}});
}

// Credits the share of a successful receive. The receive methods return without paying, so their
// outcome has to be passed here; the receipt key makes a second call harmless to the balance. The
// packet id for the statement comes from the data describe filled in; without it 0 is used, which
// matches no packet because ids start at 1.
void RedpacketLedger::payReceived(const Outcome& received) {
    if (received.payee.empty()) return;
    const Json* id = received.data.is_object() && received.data.contains("id") ? &received.data["id"] : nullptr;
    server_.ledger().creditCouponsOnce(
        received.payee, received.share, received.receipt,
        packetNote(Move::Receive, id && id->is_number_integer() ? id->get<std::int64_t>() : 0));
}

// Opens a group packet by password and limits wrong tries per member. Only a password that finds
// no group packet counts as wrong, an empty one included; an expired, emptied or already opened
// packet does not.
RedpacketLedger::Outcome RedpacketLedger::receiveByPassword(const std::string& member, const std::string& password) {
    ensureOpen();
    expireDue();
    // Passwords are eight digits: a member who keeps guessing waits, right password or not.
    const double now = server_.now();
    const std::int64_t most = server_.limit("redpacketWrongPasswordLimit", 10);
    std::int64_t wrong = 0;
    server_.mallState().withDatabase([&](sqlite3* db) {
        // Clears every member's old tries, so the count below needs no time condition. A try at
        // second 1000 is gone once the clock reaches 4600.
        SqlStatement(db, "DELETE FROM rp_wrong_passwords WHERE at <= ?")
            .bind(1, static_cast<std::int64_t>(now - kWrongWindow))
            .run();
        SqlStatement q(db, "SELECT COUNT(*) FROM rp_wrong_passwords WHERE member = ?");
        q.bind(1, member);
        if (q.step()) wrong = q.integer(0);
    });
    // With the default of 10 the eleventh try is refused. A refused try is not recorded, so it
    // does not lengthen the wait.
    if (wrong >= most) return {300, "红包特令输错次数过多，请一小时后再试", nullptr};
    std::optional<Packet> p;
    Outcome out;
    server_.mallState().withStatements([&](sqlite3* db, SqlStatementCache& kept) {
        // The packet read, its share taken and the receipt kept as one commit.
        StateTransaction tx(db, "red packets");
        // Read inside the transaction, so the share list take works on cannot be changed by
        // another server before the commit.
        if (!password.empty()) p = packetWhere(Key::Password, password);
        if (!p || p->type != 3) return;
        out = take(db, kept, member, *p);
        tx.commit();
    });
    if (!p || p->type != 3) {
        // Recorded apart from the transaction above, which ended without a commit and would not
        // have kept the row.
        server_.mallState().withDatabase([&](sqlite3* db) {
            SqlStatement(db, "INSERT INTO rp_wrong_passwords (member, at) VALUES (?, ?)")
                .bind(1, member)
                .bind(2, static_cast<std::int64_t>(now))
                .run();
        });
        return {300, "红包特令不正确，请重新输入", nullptr};
    }
    describe(out, *p, member);
    return out;
}

// Opens a packet sent to one friend. The packet is read, checked and taken in one transaction, as
// in receiveByPassword.
RedpacketLedger::Outcome RedpacketLedger::receiveByCode(const std::string& member, const std::string& receiveCode) {
    ensureOpen();
    expireDue();
    std::optional<Packet> p;
    Outcome out;
    server_.mallState().withStatements([&](sqlite3* db, SqlStatementCache& kept) {
        StateTransaction tx(db, "red packets");
        if (!receiveCode.empty()) p = packetWhere(Key::ReceiveCode, receiveCode);
        // A packet to one friend opens for that friend only.
        if (!p || p->type != 1 || p->receiver != member) return;
        out = take(db, kept, member, *p);
        tx.commit();
    });
    // An unknown code and a packet meant for someone else get the same answer, so the caller does
    // not learn that the packet exists.
    if (!p || p->type != 1 || p->receiver != member) return {300, "红包不存在", nullptr};
    describe(out, *p, member);
    return out;
}

// Shows one packet with its receivers. A friend packet is visible to its sender and receiver; a
// group packet to whoever has its code, with phone numbers masked by the viewer's part in it.
RedpacketLedger::Outcome RedpacketLedger::detail(const std::string& member, const std::string& code) {
    ensureOpen();
    expireDue();
    auto p = code.empty() ? std::nullopt : packetWhere(Key::Code, code);
    if (!p || (p->type == 1 && p->sender != member && p->receiver != member)) return {300, "红包不存在", nullptr};
    Json data = packetJson(*p, member);
    Json items = Json::array();
    bool received = false;
    server_.mallState().withDatabase([&](sqlite3* db) {
        // Receipt ids grow with each share taken, so the rows come in the order the shares were
        // opened.
        SqlStatement q(db, "SELECT member, amount, got_at FROM rp_receipts WHERE packet_id = ? ORDER BY receipt_id");
        q.bind(1, p->id);
        while (q.step()) {
            // Whoever knows a group packet's code sees its receivers; their numbers in full only
            // the sender and each receiver on their own row.
            const std::string receiver = q.text(0);
            // Remembers whether the viewer took a share, which decides below if the sender's
            // number is shown in full.
            received = received || receiver == member;
            const std::string phone = phoneOf(receiver);
            const bool full = member == p->sender || member == receiver;
            items.push_back(Json{{"title", displayName(receiver)},
                                 {"get_time", timeText(static_cast<double>(q.integer(2)))},
                                 {"total_amount", q.integer(1)},
                                 {"status", 1},
                                 {"phone_mob", full ? phone : maskedPhone(phone)}});
        }
    });
    // A packet to one friend not opened yet lists its receiver as waiting or expired.
    if (p->type == 1 && items.empty() && p->receiver)
        items.push_back(Json{{"title", displayName(*p->receiver)},
                             {"get_time", timeText(p->createdAt)},
                             {"total_amount", p->total},
                             {"status", p->expired ? -1 : 0},
                             {"phone_mob", phoneOf(*p->receiver)}});
    // A group packet's code is passed around: the sender's number in full only to who took a share.
    if (p->type == 3 && member != p->sender && !received) data["phone_mob"] = maskedPhone(phoneOf(p->sender));
    // -1 is expired, 1 all shares taken, 0 shares left. expireDue passes over fully taken packets,
    // so those stay at 1 after their time is up.
    data["status"] = p->expired ? -1 : (p->left.empty() ? 1 : 0);
    data["items"] = items;
    return {200, "成功", data};
}

// Counts the friend packets the member can still open. Group packets name no receiver and are not
// counted.
std::int64_t RedpacketLedger::waitingFor(const std::string& member) {
    ensureOpen();
    expireDue();
    std::int64_t n = 0;
    server_.mallState().withDatabase([&](sqlite3* db) {
        SqlStatement q(db,
                       "SELECT COUNT(*) FROM rp_packets WHERE packet_type = 1 AND receiver = ? AND expired = 0 AND "
                       "expires_at >= ? AND left_shares != '[]' AND " VT_FUNDED);
        q.bind(1, member).bind(2, static_cast<std::int64_t>(server_.now()));
        if (q.step()) n = q.integer(0);
    });
    return n;
}

// Lists the packets a member sent or received, newest first. All matching rows are read, because
// the quantity and points cover the whole list while items holds just the page asked for.
RedpacketLedger::Json RedpacketLedger::page(const std::string& member, bool sent, std::int64_t page,
                                            std::int64_t perPage) {
    ensureOpen();
    expireDue();
    struct Row {
        std::string code;
        std::optional<std::int64_t> received;  // this member's share
    };
    std::vector<Row> rows;
    std::int64_t quantity = 0, points = 0;
    server_.mallState().withDatabase([&](sqlite3* db) {
        // The received list takes friend packets addressed to the member, opened or not, and group
        // packets it has a receipt for. The left join keeps unopened friend packets with a NULL
        // amount, and one receipt per member and packet means no packet appears twice. ?1 is
        // repeated, so a single bind serves both statements.
        const char* sql =
            sent ? "SELECT code, NULL FROM rp_packets WHERE sender = ? AND " VT_FUNDED
                   " ORDER BY created_at DESC, packet_id DESC"
                 : "SELECT p.code, r.amount FROM rp_packets p LEFT JOIN rp_receipts r ON r.packet_id = p.packet_id "
                   "AND r.member = ?1 WHERE ((p.packet_type = 1 AND p.receiver = ?1) OR r.member IS NOT NULL) "
                   "AND p.packet_id NOT IN (SELECT packet_id FROM rp_pending_debits) "
                   "ORDER BY p.created_at DESC, p.packet_id DESC";
        SqlStatement q(db, sql);
        q.bind(1, member);
        while (q.step()) {
            Row r{q.text(0), std::nullopt};
            // NULL leaves `received` empty: an unopened packet, or any row of the sent list.
            if (auto t = q.optText(1)) r.received = std::stoll(*t);
            rows.push_back(std::move(r));
        }
    });
    Json items = Json::array();
    // Pages count from 1: page 2 with 10 per page covers rows 10 to 19.
    const std::int64_t first = (page - 1) * perPage;
    for (size_t i = 0; i < rows.size(); ++i) {
        auto p = packetWhere(Key::Code, rows[i].code);
        if (!p) continue;
        if (sent) {
            ++quantity;
            // Sent packets count with their full total, whether or not part of it was refunded on
            // expiry.
            points += p->total;
        } else if (rows[i].received) {
            // Received totals add the member's own share and leave out packets it has not opened.
            ++quantity;
            points += *rows[i].received;
        }
        // Skipped after the totals are added, so they come out the same on every page.
        if (static_cast<std::int64_t>(i) < first || static_cast<std::int64_t>(i) >= first + perPage) continue;
        Json j = packetJson(*p, member);
        if (sent) {
            j["status"] = p->expired ? -1 : (p->left.empty() ? 1 : 0);
        } else if (rows[i].received) {
            // Once the member has its share the packet counts as received, even if the rest of a
            // group packet is open or expired, and the amount shown is that share instead of the
            // packet's total.
            j["status"] = 1;
            j["total_amount"] = *rows[i].received;
        } else {
            j["status"] = p->expired ? -1 : 0;
        }
        items.push_back(std::move(j));
    }
    const std::int64_t total = static_cast<std::int64_t>(rows.size());
    // Rounds the page count up: 21 rows at 10 per page give 30 / 10 = 3. perPage must be at least
    // 1.
    Json data{{"page", page}, {"total", total}, {"total_page", (total + perPage - 1) / perPage}, {"items", items}};
    data[sent ? "total_send_quantity" : "total_receive_quantity"] = quantity;
    data[sent ? "total_send_points" : "total_receive_points"] = points;
    return data;
}

// Writes the sample packets of a new file. ensureOpen calls it under openMu_ when the seed mark is
// missing.
void RedpacketLedger::seedFixtures() {
    // The walks' member (100861) has three pages of each list; its friends send and receive.
    const char* friends[] = {"100864", "200501", "100862"};
    const char* greetingsOf[] = {"吉祥如意！恭喜发财！", "生日快乐，天天开心！", "新年快乐，万事如意！",
                                 "谢谢你的帮忙～", "恭喜发财！万事如意！"};
    const double base = 1764547200.0;  // 2025-12-01
    // Numbers the packets; codes, creation times and greetings are derived from it.
    std::int64_t n = 0;
    server_.mallState().withDatabase([&](sqlite3* db) {
        // Fixture passwords are as unguessable as any packet's.
        auto freshPassword = [&] {
            for (;;) {
                std::string candidate = server_.randomness().digits(8);
                SqlStatement used(db, "SELECT 1 FROM rp_packets WHERE password = ?");
                used.bind(1, candidate);
                if (!used.step()) return candidate;
            }
        };
        // Writes a packet and its receipts directly, with no pending debit, so it is visible at
        // once and no coupons move. Takers get the first amounts in order, so there must not be
        // more of them than shares.
        auto add = [&](const std::string& sender, std::optional<std::string> receiver, int type, std::int64_t total,
                       std::int64_t shares, const std::vector<std::string>& takers, bool expired) {
            ++n;
            // Each packet is 90 minutes older than the one before, so those added first head the
            // lists.
            const double created = base - static_cast<double>(n) * 5400;
            // Fixture shares are even (the first takes the rest), so the records' totals are known.
            std::vector<std::int64_t> amounts(static_cast<size_t>(shares), total / shares);
            // For i = 7 below, 37 coupons in 3 shares give 12 each with 1 over, so 13, 12, 12; its
            // one taker gets 13 and '[12,12]' is left.
            amounts.front() += total % shares;
            Json left = Json::array();
            for (size_t i = takers.size(); i < amounts.size(); ++i) left.push_back(amounts[i]);
            // The S after RP and RC keeps these codes apart from drawn ones, which have a digit
            // there. Expired fixtures are stored with the flag already set, so expireDue passes
            // over them and refunds nothing.
            SqlStatement(db,
                         "INSERT INTO rp_packets (code, receive_code, sender, receiver, packet_type, total, shares, "
                         "left_shares, greetings, password, created_at, expires_at, expired) VALUES "
                         "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .bind(1, "RPS" + std::to_string(1000 + n))
                .bind(2, "RCS" + std::to_string(500000 + n))
                .bind(3, sender)
                .bind(4, receiver)
                .bind(5, type)
                .bind(6, total)
                .bind(7, shares)
                .bind(8, left.dump())
                .bind(9, greetingsOf[n % 5])
                .bind(10, type == 3 ? std::optional<std::string>(freshPassword()) : std::nullopt)
                .bind(11, static_cast<std::int64_t>(created))
                .bind(12, static_cast<std::int64_t>(expired ? created + kLifetime : kSeedNever))
                .bind(13, expired ? 1 : 0)
                .run();
            const std::int64_t id = sqlite3_last_insert_rowid(db);
            // The takers open the packet ten minutes apart, the first one ten minutes after it was
            // sent.
            for (size_t i = 0; i < takers.size(); ++i)
                SqlStatement(db, "INSERT INTO rp_receipts (packet_id, member, amount, got_at) VALUES (?, ?, ?, ?)")
                    .bind(1, id)
                    .bind(2, takers[i])
                    .bind(3, amounts[i])
                    .bind(4, static_cast<std::int64_t>(created + 600 * static_cast<double>(i + 1)))
                    .run();
        };
        // Each round adds one packet sent by 100861 and one friend packet to it, and rounds 2, 7,
        // 12, 17 and 22 add a group packet it opened: 24 sent and 29 received.
        for (int i = 0; i < 24; ++i) {
            const std::string f = friends[i % 3];
            // Sent by 100861: to one friend (received, waiting, expired) and group packets.
            if (i % 4 == 3) {
                std::vector<std::string> takers{"100864"};
                // Rounds 3, 11 and 19 have all three shares taken; the other group packets sent
                // have one taken, and of those round 15 is expired.
                if (i % 8 == 3) takers = {"100864", "200501", "100862"};
                add("100861", std::nullopt, 3, 30 + i, 3, takers, i == 15 && takers.size() < 3);
            } else {
                // Rounds 4, 10, 16 and 22 are expired and 0, 8, 12 and 20 received; the other
                // friend packets sent are still waiting.
                bool expired = i % 6 == 4;
                bool received = !expired && i % 4 == 0;
                add("100861", f, 1, 10 + 5 * i, 1, received ? std::vector<std::string>{f} : std::vector<std::string>{},
                    expired);
            }
            // Received by 100861: group packets it opened and packets to it (received, waiting, expired).
            if (i % 5 == 2) add(f, std::nullopt, 3, 60 + i, 3, {"100861"}, false);
            // Rounds 5, 12 and 19 are expired. Of the rest, those with i % 3 == 1, such as 1 and
            // 4, wait to be opened, which gives waitingFor something to count.
            bool expired = i % 7 == 5;
            bool received = !expired && i % 3 != 1;
            add(f, std::string("100861"), 1, 8 + 3 * i, 1,
                received ? std::vector<std::string>{"100861"} : std::vector<std::string>{}, expired);
        }
        // Written after all the packets, because ensureOpen takes this row as the sign that the
        // fixtures are there.
        SqlStatement(db, "INSERT OR REPLACE INTO rp_meta (key, value) VALUES ('seeded', '1')").run();
        // The fixtures' shares are in the fixture balances already: no receipt so far is to be paid.
        SqlStatement(db,
                     "INSERT OR REPLACE INTO rp_meta (key, value) VALUES ('paid_through', "
                     "(SELECT COALESCE(MAX(receipt_id), 0) FROM rp_receipts))")
            .run();
    });
}

}  // namespace sandbox
