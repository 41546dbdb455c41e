#pragma once
#include "sandbox/lib/StateDatabase.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace sandbox {

class Server;
class SqlStatementCache;
struct MoveNote;

// The portal's red packets: packets, their shares and receipts, kept in the mall's SQLite beside
// the orders. The coupons themselves live in the server's one ledger: a packet takes its total
// from the sender's account as it is made, a receipt adds its share to the receiver's, an expired
// packet gives back what nobody took. A receipt or a refund is recorded and paid keyed by it in the
// request's one commit, so a stop leaves neither half and nothing is paid twice. Every amount comes
// from this state, never from a client.
class RedpacketLedger {
public:
    using Json = nlohmann::ordered_json;

    explicit RedpacketLedger(Server& server);

    struct Outcome {
        Outcome() = default;
        Outcome(int s, std::string m, Json d) : status(s), message(std::move(m)), data(std::move(d)) {}
        int status = 200;
        std::string message;
        Json data;
        // A receive's share, recorded with its receipt and still to be paid (payReceived).
        std::string payee, receipt;
        std::int64_t share = 0;
        double gotAt = 0;
    };

    // A packet to the member owning `phone`, or a group packet of `shares` shares.
    Outcome sendToFriend(const std::string& sender, const std::string& phone, std::int64_t total,
                         const std::string& greetings);
    Outcome sendGroup(const std::string& sender, std::int64_t total, std::int64_t shares, const std::string& greetings);
    // By a group packet's password or a waiting packet's receive code.
    Outcome receiveByPassword(const std::string& member, const std::string& password);
    Outcome receiveByCode(const std::string& member, const std::string& receiveCode);
    // Pays a receive's recorded share into the server's ledger, once per receipt. Needs no packet
    // operation to wait: the receipt already holds the share.
    void payReceived(const Outcome& received);
    Outcome detail(const std::string& member, const std::string& code);
    // The packets to the member not opened yet and not expired.
    std::int64_t waitingFor(const std::string& member);
    // Gives back what expired packets hold; needs no packet operation to wait (any thread).
    void payDue();
    // A page (from 1) of the member's received or sent packets with the list's totals.
    Json page(const std::string& member, bool sent, std::int64_t page, std::int64_t perPage);

private:
    struct Packet;
    void ensureOpen();
    void expireDue();
    void seedFixtures();
    // Runs the packet's insert with its pending debit in one commit, then takes the total keyed by
    // the packet; false (the packet gone) when the sender's coupons are short.
    bool insertFunded(const std::string& sender, std::int64_t total,
                      const std::function<void(sqlite3*, SqlStatementCache&)>& insert);
    // Takes a pending debit once, or removes its packet when the coupons are short.
    bool fund(std::int64_t packet, const std::string& sender, std::int64_t total);
    enum class Key { Code, ReceiveCode, Password };
    std::string drawPacketCode(double now);
    std::string drawReceiveCode();
    // What `draw` gives, drawn again while a packet already has it under `key`.
    std::string unusedCode(sqlite3* db, SqlStatementCache& kept, Key key, const std::function<std::string()>& draw);
    std::optional<Packet> packetWhere(Key key, const std::string& value);
    // Under one commit of the mall's file: the member's share of `p` taken and the receipt kept, or
    // the refusal. The reply's packet and items come after (describe), outside the commit.
    Outcome take(sqlite3* db, SqlStatementCache& kept, const std::string& member, Packet& p);
    void describe(Outcome& out, const Packet& p, const std::string& member);
    Json packetJson(const Packet& p, const std::string& viewer);
    std::string displayName(const std::string& member) const;
    // What the member's statement says of a packet's movement.
    enum class Move { Send, Receive, Refund };
    MoveNote packetNote(Move move, std::int64_t packetId);
    std::string phoneOf(const std::string& member) const;
    std::string timeText(double t) const;

    Server& server_;
    std::mutex openMu_;
    std::atomic<bool> open_{false};
    // A rollback may have undone the tables and the seed made at the first use: made again at the next.
    TablesOnUse tables_;
    RollbackFollow follow_;
};

}  // namespace sandbox
