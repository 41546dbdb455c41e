#pragma once
#include "sandbox/lib/StateDatabase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sandbox {

class Server;

// The lucky-draw host's game: one open lottery with its prizes, the fixture players' hands and the
// members' dealt hands (kept in the mall's SQLite beside the orders, so a deal survives a restart).
// The host deals, ranks and awards; no hand wins before the lottery's drawing time has passed on
// the sandbox's clock, and a grade has no more winners than its prize's quantity.
class LuckyTable {
public:
    using Json = nlohmann::ordered_json;

    explicit LuckyTable(Server& server);

    struct Outcome {
        int status = 200;
        std::string message;
        Json data;
    };

    Json lottery() const;  // with "lotteryStatus" "0" once drawn
    Json prizes() const;
    // The member's allowance, used draws and hands (oldest first).
    Json status(const std::string& member);
    Outcome deal(const std::string& member);
    // A hand of the given cards (0-51, five apart) dealt to the member, within the same allowance (a
    // sandbox-only tool for walks that need a winning hand).
    Outcome dealCards(const std::string& member, const std::vector<int>& cards);
    // The drawing at once (a sandbox-only tool for walks): the lottery reads as drawn from now on.
    void drawNow();
    // The member's own hands (queryAll), or everyone's, newest first; winners only and by prize
    // grade when `winners`. A page from 1.
    Json hands(const std::string& member, bool own, bool winners, std::int64_t page, std::int64_t perPage);

    // The ranking the host uses: 8 straight flush ... 0 high card, and the prize grade it wins (0: none).
    static int category(const std::vector<int>& cards);
    static int gradeOf(int category);

private:
    struct Hand {
        std::int64_t id = 0;  // the stored hand's row, or below 0 for a fixture player
        std::string member;   // empty for a fixture player
        std::string userName, realName, membershipNum;
        std::vector<int> cards;
        std::int64_t takenMs = 0;
    };
    void ensureOpen();
    // The hands a member may take this lottery.
    std::int64_t allowanceOf(const std::string& member) const;
    Outcome dealHand(const std::string& member, const std::optional<std::vector<int>>& cards);
    bool drawn() const;
    std::vector<Hand> memberHands(const std::string& member);
    std::vector<Hand> allHands();
    // The hands that win once drawn: per grade, the first hands dealt, as many as the prize's quantity.
    std::vector<std::int64_t> winningHands();
    Json handJson(const Hand& h, bool masked, const std::vector<std::int64_t>& winners) const;
    std::int64_t quantityOf(int grade) const;
    Json prizeJson(int grade) const;

    Server& server_;
    Json fixture_;
    std::int64_t drawnAtMs_ = 0;  // set by drawNow
    TablesOnUse tables_;
};

}  // namespace sandbox
