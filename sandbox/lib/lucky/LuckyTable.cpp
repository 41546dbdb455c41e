/*
 * Deals five-card hands to members, ranks them as poker hands and awards prizes once the lottery
 * is drawn. Members' hands live in SQLite, while the lottery, its prizes and extra players come
 * from a JSON fixture. Dealing checks the drawing and the member's allowance before it stores a
 * hand. Winners are not stored: each reading works them out again from all hands, so hand ids and
 * times must come out the same way each time. The JSON for a hand takes that list of winning ids
 * to decide whether it shows a prize.
 */
#include "sandbox/lib/lucky/LuckyTable.h"

#include <sqlite3.h>
#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/mall/MallState.h"

namespace sandbox {

namespace {

// The cards are kept as the text of a JSON array. Ids given by SQLite here are positive, which
// leaves the negative ones free for the fixture players in allHands.
constexpr const char* kLuckySchema =
    "CREATE TABLE IF NOT EXISTS lucky_hands (id INTEGER PRIMARY KEY AUTOINCREMENT, member TEXT NOT NULL, "
    "cards TEXT NOT NULL, taken_ms INTEGER NOT NULL)";

// Indexed by the result of category(), 0 to 8, so the order must match its return values.
const char* kCategoryNames[] = {"散牌", "一对", "两对", "三条", "顺子", "同花", "葫芦", "四条", "同花顺"};

// A name shows its first character only; a number its first and last four digits.
std::string maskName(const std::string& name) {
    if (name.empty()) return name;
    std::size_t first = 1;
    // The first byte of a UTF-8 character tells its length, so a Chinese character is kept whole
    // with its three bytes instead of being cut into invalid text.
    const auto lead = static_cast<unsigned char>(name[0]);
    if (lead >= 0xF0)
        first = 4;
    else if (lead >= 0xE0)
        first = 3;
    else if (lead >= 0xC0)
        first = 2;
    // A text that ends inside its first character is shorter than the length its lead byte
    // promises.
    first = std::min(first, name.size());
    return name.substr(0, first) + "**";
}

// 12345678901 becomes 1234***8901. With eight characters or fewer, the first and last four would
// reveal the whole number, so only the first is kept: 12345678 becomes 1****.
std::string maskNumber(const std::string& number) {
    if (number.size() <= 8) return number.empty() ? number : number.substr(0, 1) + "****";
    return number.substr(0, 4) + std::string(number.size() - 8, '*') + number.substr(number.size() - 4);
}

// Fixture and member values come as numbers or as texts. Text that does not start with a number or
// does not fit 64 bits gives 0, as does any other type, fractions included.
std::int64_t wholeOf(const nlohmann::ordered_json& v) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_string()) {
        try {
            return std::stoll(v.get<std::string>());
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

}  // namespace

LuckyTable::LuckyTable(Server& server) : server_(server), tables_(server.stateDatabase(), kLuckySchema, "lucky hands") {
    std::ifstream in(server.dataDir() / "lucky" / "lottery.json");
    // Parsing does not throw; bad JSON gives a discarded value, which the next line turns into an
    // empty object because value() works on objects only.
    fixture_ = in ? Json::parse(in, nullptr, false) : Json::object();
    if (!fixture_.is_object()) fixture_ = Json::object();
}

// memberHands calls this before it queries. dealHand reads the member's hands first, so its insert
// comes after this call too.
void LuckyTable::ensureOpen() {
    server_.mallState().withDatabase([this](sqlite3*) { tables_.ready(true); });
}

// Drawn by hand through drawNow, or by the clock once the fixture's lotteryTime, in milliseconds,
// is reached. A time of 0 or none at all means the clock never draws.
bool LuckyTable::drawn() const {
    if (drawnAtMs_ > 0) return true;
    const auto& l = fixture_.value("lottery", Json::object());
    const std::int64_t at = wholeOf(l.value("lotteryTime", Json("0")));
    return at > 0 && static_cast<std::int64_t>(server_.now() * 1000) >= at;
}

// The first call fixes the moment; later calls leave it, as allHands dates the fixture players by
// it.
void LuckyTable::drawNow() {
    if (!drawnAtMs_) drawnAtMs_ = static_cast<std::int64_t>(server_.now() * 1000);
}

// A grade without a prize in the fixture has quantity 0, so no hand can win it.
std::int64_t LuckyTable::quantityOf(int grade) const {
    for (const auto& p : fixture_.value("prizes", Json::array()))
        if (p.value("grade", "") == std::to_string(grade)) return wholeOf(p.value("quantity", Json(0)));
    return 0;
}

// Gives the ids of the hands that won, and nothing before the drawing. If a grade has two prizes
// and three hands reach it, the two taken first win.
std::vector<std::int64_t> LuckyTable::winningHands() {
    std::vector<std::int64_t> out;
    if (!drawn()) return out;
    std::vector<Hand> all = allHands();
    // Within a grade the earlier hand ranks first.
    std::stable_sort(all.begin(), all.end(), [](const Hand& a, const Hand& b) { return a.takenMs < b.takenMs; });
    // Counts the prizes given so far by grade; a grade seen for the first time starts at 0. A hand
    // that comes too late for its grade gets nothing and does not move down to another.
    std::map<int, std::int64_t> given;
    for (const auto& h : all) {
        const int grade = gradeOf(category(h.cards));
        if (grade && given[grade] < quantityOf(grade)) {
            ++given[grade];
            out.push_back(h.id);
        }
    }
    return out;
}

Json LuckyTable::lottery() const {
    // A copy, so the changed status goes into the answer and the fixture keeps its own.
    Json l = fixture_.value("lottery", Json::object());
    if (drawn()) l["lotteryStatus"] = "0";
    return l;
}

// Null when the fixture has no prize of this grade, which lets prizes() leave the grade out.
Json LuckyTable::prizeJson(int grade) const {
    for (const auto& p : fixture_.value("prizes", Json::array())) {
        if (p.value("grade", "") != std::to_string(grade)) continue;
        return Json{{"pID", "P" + p.value("grade", "")},
                    {"prizeCode", "SHM-" + p.value("grade", "")},
                    {"lotteryCode", fixture_["lottery"].value("lotteryCode", "")},
                    {"prizeName", p.value("prizeName", "")},
                    {"prizeGrade", p.value("grade", "")},
                    {"prizePrice", p.value("prizePrice", "")},
                    {"prizeQuantity", std::to_string(p.value("quantity", 0))},
                    {"prizeRest", std::to_string(p.value("quantity", 0))},
                    {"prizeInfo", p.value("prizeName", "") + "，价值" + p.value("prizePrice", "") + "现金券"},
                    {"prizeImage", server_.baseUrl() + "/img/p/" + p.value("productId", "") + "-1_300X300.jpg"},
                    {"prizeMsg", ""},
                    {"prizeAlertMsg", ""}};
    }
    return nullptr;
}

Json LuckyTable::prizes() const {
    Json out = Json::array();
    // The same range gradeOf can return for a winning hand, best prize first.
    for (int grade = 1; grade <= 6; ++grade)
        if (Json p = prizeJson(grade); !p.is_null()) out.push_back(std::move(p));
    return out;
}

// Cards run from 0 to 51: c / 13 is the suit and c % 13 the rank, with 0 the ace. The result rises
// with the strength of the hand. Cards 0, 13, 26, 1 and 14 are three aces and two twos, counts 3
// and 2, so 6. Anything but five cards counts as 0.
int LuckyTable::category(const std::vector<int>& cards) {
    if (cards.size() != 5) return 0;
    std::array<int, 13> ranks{};
    bool flush = true;
    for (int c : cards) {
        ++ranks[static_cast<std::size_t>(c % 13)];
        if (c / 13 != cards[0] / 13) flush = false;
    }
    std::vector<int> counts;
    for (int n : ranks)
        if (n) counts.push_back(n);
    // Largest count first, so the tests below need only look at the first one or two entries.
    std::sort(counts.rbegin(), counts.rend());
    bool straight = false;
    // Only five different ranks can form a straight. The loop starts with A 2 3 4 5 and ends with
    // 9 10 J Q K; the ace above the king needs the test after it, as its rank is 0.
    if (counts.size() == 5) {
        for (int low = 0; low + 4 < 13; ++low)
            if (ranks[low] && ranks[low + 1] && ranks[low + 2] && ranks[low + 3] && ranks[low + 4]) straight = true;
        if (ranks[0] && ranks[9] && ranks[10] && ranks[11] && ranks[12]) straight = true;  // 10 J Q K A
    }
    // The tests run from strongest to weakest, and the first match decides. A full house must be
    // tested before three of a kind, which it also satisfies.
    if (straight && flush) return 8;
    if (counts[0] == 4) return 7;
    if (counts[0] == 3 && counts[1] == 2) return 6;
    if (flush) return 5;
    if (straight) return 4;
    if (counts[0] == 3) return 3;
    if (counts[0] == 2 && counts[1] == 2) return 2;
    if (counts[0] == 2) return 1;
    return 0;
}

// Turns strength into a prize grade, where 1 is best: category 8 gives 1 and category 3 gives 6.
// Two pairs and below give 0, no prize.
int LuckyTable::gradeOf(int category) { return category >= 3 ? 9 - category : 0; }

// An empty member means the hands of all members, which is how allHands uses it. Rows come in the
// order they were stored.
std::vector<LuckyTable::Hand> LuckyTable::memberHands(const std::string& member) {
    ensureOpen();
    std::vector<Hand> out;
    server_.mallState().withDatabase([&](sqlite3* db) {
        SqlStatement q(db, member.empty()
                               ? "SELECT member, cards, taken_ms, id FROM lucky_hands ORDER BY id"
                               : "SELECT member, cards, taken_ms, id FROM lucky_hands WHERE member = ? ORDER BY id");
        if (!member.empty()) q.bind(1, member);
        while (q.step()) {
            Hand h;
            h.member = q.text(0);
            // Text that does not parse leaves the hand without cards, and category() ranks such a
            // hand 0.
            Json cards = Json::parse(q.text(1), nullptr, false);
            if (cards.is_array())
                for (const auto& c : cards) h.cards.push_back(c.get<int>());
            h.takenMs = q.integer(2);
            h.id = q.integer(3);
            out.push_back(std::move(h));
        }
    });
    // Names are looked up at each reading and not stored with the hand, so they follow the
    // member's record. A hand whose member is not found keeps empty names.
    for (auto& h : out) {
        if (auto record = server_.member(h.member)) {
            h.userName = record->value("userName", "");
            h.realName = record->value("realName", "");
            h.membershipNum = record->value("memberCardNumber", "");
        }
    }
    return out;
}

// Stored hands come first and the fixture's players after them; winningHands sorts stably, so on
// equal times a stored hand ranks ahead.
std::vector<LuckyTable::Hand> LuckyTable::allHands() {
    std::vector<Hand> out = memberHands("");
    // The fixture players drew before the drawing, however late it is now.
    std::int64_t nowMs = static_cast<std::int64_t>(server_.now() * 1000);
    // Both limits matter: the fixture times count back from the earliest of now, the manual
    // drawing and the planned one.
    if (drawnAtMs_) nowMs = std::min(nowMs, drawnAtMs_);
    const std::int64_t drawingMs = wholeOf(fixture_.value("lottery", Json::object()).value("lotteryTime", Json("0")));
    if (drawingMs > 0) nowMs = std::min(nowMs, drawingMs);
    std::int64_t fixtureId = 0;
    for (const auto& p : fixture_.value("players", Json::array())) {
        Hand h;
        // Counts -1, -2 and so on in fixture order, so a player keeps the same id at each call.
        // hands() needs that, since it builds the list and the winners from separate calls and
        // matches them by id.
        h.id = --fixtureId;
        h.userName = p.value("userName", "");
        h.realName = p.value("userRealName", "");
        h.membershipNum = p.value("userMembershipNum", "");
        for (const auto& c : p.value("cards", Json::array())) h.cards.push_back(c.get<int>());
        // A player of 30 minutes ago is dated 1800000 ms before the limit found above.
        h.takenMs = nowMs - p.value("minutesAgo", 0) * 60000LL;
        out.push_back(std::move(h));
    }
    return out;
}

Json LuckyTable::handJson(const Hand& h, bool masked, const std::vector<std::int64_t>& winners) const {
    const int cat = category(h.cards);
    Json cards = Json::array();
    // Card 13 becomes type 1, num 1, and card 51 becomes type 3, num 13; count carries the card's
    // own number.
    for (int c : h.cards) cards.push_back({{"type", c / 13}, {"num", c % 13 + 1}, {"count", c}});
    Json j{{"userName", masked ? maskName(h.userName) : h.userName},
           {"userRealName", masked ? maskName(h.realName) : h.realName},
           {"userMembershipNum", masked ? maskNumber(h.membershipNum) : h.membershipNum},
           {"userId", masked ? "" : h.member},
           {"userCode", ""},
           {"takeCardTime", std::to_string(h.takenMs)},
           {"currentRank", kCategoryNames[cat]},
           {"cardRules", std::to_string(cat)},
           {"lotteryCode", fixture_["lottery"].value("lotteryCode", "")},
           {"lotteryTypeCode", fixture_["lottery"].value("lotteryTypeCode", "")},
           {"cards", cards}};
    // Every hand, a fixture player's too, wins only at the drawing and within its prize's quantity.
    const int grade = gradeOf(cat);
    // Both are needed: a grade above 0 and an id among the winners. The prizes key is absent
    // otherwise, and hands() filters by that.
    if (grade && std::find(winners.begin(), winners.end(), h.id) != winners.end()) j["prizes"] = prizeJson(grade);
    return j;
}

std::int64_t LuckyTable::allowanceOf(const std::string& member) const {
    // As the rules page says: one hand a lottery, two for a paid member (of any paid level).
    const auto record = server_.members().record(member);
    // A member without a record or a level counts as level 0 and gets one hand.
    const Json level = record ? record->value("userLevel", Json("0")) : Json("0");
    return wholeOf(level) >= 1 ? 2 : 1;
}

Json LuckyTable::status(const std::string& member) {
    auto own = memberHands(member);
    // Worked out over all hands, not just the member's own, since everyone shares the same prize
    // quantities.
    const auto winners = winningHands();
    Json list = Json::array();
    for (const auto& h : own) list.push_back(handJson(h, false, winners));
    return Json{{"userId", member},
                {"userCode", ""},
                {"usedNumber", std::to_string(own.size())},
                {"lotteryNumber", std::to_string(allowanceOf(member))},
                {"lotteryCode", fixture_["lottery"].value("lotteryCode", "")},
                {"lotteryTypeCode", fixture_["lottery"].value("lotteryTypeCode", "")},
                {"userCardList", list}};
}

LuckyTable::Outcome LuckyTable::deal(const std::string& member) { return dealHand(member, std::nullopt); }

// Deals chosen cards under the same limits as a random hand. Sorting a copy makes the checks
// simple: the ends prove the range 0 to 51, and equal neighbours reveal a card given twice, as in
// 3, 3, 10, 20, 30. The hand itself keeps the order it was given in.
LuckyTable::Outcome LuckyTable::dealCards(const std::string& member, const std::vector<int>& cards) {
    std::vector<int> sorted = cards;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.size() != 5 || sorted.front() < 0 || sorted.back() > 51 ||
        std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return {300, "每手只能抓5张牌", nullptr};
    return dealHand(member, cards);
}

// Both refusals come before anything is written, so a refused deal uses up no turn. The drawing is
// tested first, so after it a member with turns left is refused as well.
LuckyTable::Outcome LuckyTable::dealHand(const std::string& member, const std::optional<std::vector<int>>& given) {
    if (drawn()) return {300, "本场活动已开奖，请关注下一场", nullptr};
    auto own = memberHands(member);
    if (static_cast<std::int64_t>(own.size()) >= allowanceOf(member)) return {300, "您本场的抓牌次数已用完", nullptr};
    Hand h;
    h.member = member;
    if (given) {
        h.cards = *given;
    } else {
        std::vector<int> deck(52);
        for (int i = 0; i < 52; ++i) deck[static_cast<std::size_t>(i)] = i;
        std::mt19937 shuffle = server_.randomness().engine();
        std::shuffle(deck.begin(), deck.end(), shuffle);
        // The first five of a shuffled deck of 52 different cards cannot repeat a card.
        h.cards.assign(deck.begin(), deck.begin() + 5);
    }
    h.takenMs = static_cast<std::int64_t>(server_.now() * 1000);
    Json cards = Json::array();
    for (int c : h.cards) cards.push_back(c);
    server_.mallState().withDatabase([&](sqlite3* db) {
        SqlStatement(db, "INSERT INTO lucky_hands (member, cards, taken_ms) VALUES (?, ?, ?)")
            .bind(1, member)
            .bind(2, cards.dump())
            .bind(3, h.takenMs)
            .run();
    });
    if (auto record = server_.member(member)) {
        h.userName = record->value("userName", "");
        h.realName = record->value("realName", "");
    }
    // The winners list is empty because a hand is dealt only before the drawing, so the answer
    // carries no prize. The real name and membership number are then taken out of it.
    Json j = handJson(h, false, {});
    j.erase("userRealName");
    j.erase("userMembershipNum");
    return {200, "成功", j};
}

// A member's own hands come unmasked in the order stored; everyone's come masked, newest first.
// With winners set, only hands holding a prize remain, and they are sorted anew.
Json LuckyTable::hands(const std::string& member, bool own, bool winners, std::int64_t page, std::int64_t perPage) {
    std::vector<Hand> list = own ? memberHands(member) : allHands();
    if (!own)
        std::stable_sort(list.begin(), list.end(), [](const Hand& a, const Hand& b) { return a.takenMs > b.takenMs; });
    const auto awarded = winningHands();
    std::vector<Json> rows;
    for (const auto& h : list) {
        Json j = handJson(h, !own, awarded);
        if (winners && !j.contains("prizes")) continue;
        rows.push_back(std::move(j));
    }
    if (winners)
        std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
            // Best grade first, then the earlier hand. The lookups rely on the filter above, which
            // leaves only rows that have prizes.
            const auto ga = wholeOf(a["prizes"]["prizeGrade"]), gb = wholeOf(b["prizes"]["prizeGrade"]);
            if (ga != gb) return ga < gb;
            return wholeOf(a["takeCardTime"]) < wholeOf(b["takeCardTime"]);
        });
    Json items = Json::array();
    // Pages count from 1: page 2 with 10 a page starts at row 10. A page past the end gives an
    // empty list.
    const auto from = static_cast<std::size_t>((page - 1) * perPage);
    for (std::size_t i = from; i < rows.size() && items.size() < static_cast<std::size_t>(perPage); ++i)
        items.push_back(rows[i]);
    // The total counts the rows left after filtering, over all pages, while pageCount carries the
    // page size that was asked for.
    return Json{{"items", items}, {"page", page}, {"pageCount", perPage}, {"total", rows.size()}};
}

}  // namespace sandbox
