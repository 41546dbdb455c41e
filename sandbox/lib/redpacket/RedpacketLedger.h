#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace sandbox {

class Server;

// The portal's red packets: packets, their shares and receipts, kept in the mall's SQLite beside
// the orders. The coupons themselves live in the server's one ledger: a packet takes its total
// from the sender's account as it is made, a receipt adds its share to the receiver's, an expired
// packet gives back what nobody took. Nothing here touches a balance at start. Every amount comes
// from this state, never from a client.
class RedpacketLedger {
public:
    using Json = nlohmann::ordered_json;

    explicit RedpacketLedger(Server& server);

    struct Outcome {
        int status = 200;
        std::string message;
        Json data;
    };

    // A packet to the member owning `phone`, or a group packet of `shares` shares.
    Outcome sendToFriend(const std::string& sender, const std::string& phone, std::int64_t total,
                         const std::string& greetings);
    Outcome sendGroup(const std::string& sender, std::int64_t total, std::int64_t shares, const std::string& greetings);
    // By a group packet's password or a waiting packet's receive code.
    Outcome receiveByPassword(const std::string& member, const std::string& password);
    Outcome receiveByCode(const std::string& member, const std::string& receiveCode);
    Outcome detail(const std::string& member, const std::string& code);
    // A page (from 1) of the member's received or sent packets with the list's totals.
    Json page(const std::string& member, bool sent, std::int64_t page, std::int64_t perPage);

private:
    struct Packet;
    void ensureOpen();
    void expireDue();
    void seedFixtures();
    // Runs the packet's insert after its total was taken; gives the total back when it fails.
    void insertTaken(const std::string& sender, std::int64_t total, const std::function<void(sqlite3*)>& insert);
    std::string freshCode(double now);
    enum class Key { Code, ReceiveCode, Password };
    std::optional<Packet> packetWhere(Key key, const std::string& value);
    Outcome receive(const std::string& member, Packet p);
    Json packetJson(const Packet& p, const std::string& viewer);
    std::string displayName(const std::string& member) const;
    std::string phoneOf(const std::string& member) const;
    std::string timeText(double t) const;

    Server& server_;
    bool open_ = false;
};

}  // namespace sandbox
