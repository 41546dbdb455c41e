/*
 * Serves one card lottery over HTTP: describing it and its prizes, dealing a member a hand, and
 * paging through the hands dealt. The handlers check their form or query fields first and then
 * enter a single shared LuckyTable through withTable, which holds the mutex for the whole call and
 * builds the table on first use. What the table returns goes back through hostReply as one
 * envelope of status, code, msg and data. Two open sandbox routes act on that same table, one to
 * run the drawing and one to deal chosen cards.
 */
#include <algorithm>
#include <memory>
#include <mutex>
#include <sstream>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/lucky/LuckyTable.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

// Kept alive by the shared_ptr that withTable carries into the handlers. The table stays null
// until the first request that needs it, and the mutex covers that creation too.
struct TableHolder {
    std::mutex mu;  // one deal at a time: a member's allowance is checked and spent together
    std::unique_ptr<LuckyTable> table;
};

// The code repeats the status except that 200 becomes 0, so a 300 refusal carries code 300. Null
// data leaves the "data" key out altogether.
Json hostReply(int status, const std::string& msg, Json data = nullptr) {
    Json j{{"status", status}, {"code", status == 200 ? 0 : status}, {"msg", msg}};
    if (!data.is_null()) j["data"] = std::move(data);
    return j;
}

std::int64_t pageField(const Context& ctx, const char* key, std::int64_t fallback, std::int64_t most) {
    const std::string text = ctx.field(key);
    // Six digits at most, so stoll cannot overflow and throw. Malformed text gives the fallback,
    // while a number is pulled into range: "0" becomes 1, and "999" with a most of 50 becomes 50.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return fallback;
    return std::clamp<std::int64_t>(std::stoll(text), 1, most);
}

// Every request names the one lottery this host runs.
bool ownLottery(const Context& ctx) { return ctx.field("lotteryCode") == "showHandMay"; }

}  // namespace

void registerLuckyRoutes(Server& server) {
    auto holder = std::make_shared<TableHolder>();
    // The callback runs with the lock held, so it must not call withTable again: std::mutex is not
    // recursive. The server is captured by reference and has to outlive the routes.
    auto withTable = [holder, &server](const std::function<Json(LuckyTable&)>& fn) {
        std::lock_guard lock(holder->mu);
        if (!holder->table) holder->table = std::make_unique<LuckyTable>(server);
        return fn(*holder->table);
    };

    server.route("POST", "/lottery/lottery", [withTable](const Context& ctx) {
        const std::string act = ctx.field("actType");
        if (!ownLottery(ctx)) return Reply(hostReply(300, "活动不存在"));
        const std::int64_t page = pageField(ctx, "page", 1, 100000);
        const std::int64_t size = pageField(ctx, "pageSize", 10, 50);
        if (act == "findLotteries")
            return Reply(withTable([&](LuckyTable& t) {
                Json l = t.lottery();
                const std::string wanted = ctx.field("lotteryStatus");
                Json items = Json::array();
                // The list has one entry at most, so page 2 and beyond, or a status that does not
                // match, give empty items with a 200.
                if (page == 1 && (wanted.empty() || l.value("lotteryStatus", "") == wanted)) items.push_back(l);
                return hostReply(200, "成功", {{"items", items}, {"page", page}, {"pageSize", size}});
            }));
        if (act == "findLotteyPrizes")
            return Reply(withTable([&](LuckyTable& t) {
                Json all = t.prizes(), items = Json::array();
                // Page 3 of size 10 starts at index 20; a page past the end leaves items empty.
                for (std::size_t i = static_cast<std::size_t>((page - 1) * size);
                     i < all.size() && items.size() < static_cast<std::size_t>(size); ++i)
                    items.push_back(all[i]);
                return hostReply(200, "成功", {{"items", items}, {"page", page}, {"pageSize", size}});
            }));
        return Reply(hostReply(300, "不支持的操作"));
    });

    // Sandbox-only: the drawing now rather than at the lottery's time, so a walk sees the winners.
    server.route(
        "POST", "/sandbox/lucky/draw",
        [withTable](const Context&) {
            withTable([](LuckyTable& t) {
                t.drawNow();
                return Json();
            });
            return Reply(hostReply(200, "成功"));
        },
        RouteOptions::open());

    // Sandbox-only: the member's next hand is the given cards (0-51, comma-separated), so a walk can
    // show a winning hand. Query: member, cards.
    server.route(
        "POST", "/sandbox/lucky/hand",
        [withTable](const Context& ctx) {
            const std::string* member = ctx.request.queryField("member");
            const std::string* text = ctx.request.queryField("cards");
            if (!member || member->empty() || !ctx.server.members().record(*member) || !text)
                return Reply(hostReply(400, "参数不正确"));
            std::vector<int> cards;
            std::stringstream in(*text);
            for (std::string part; std::getline(in, part, ',');) {
                // Only the form is checked here, so 99 and any number of cards go on to dealCards.
                // "1,,2" is refused for its empty part, but "1,2," passes, because getline yields
                // nothing after a final comma.
                if (part.empty() || part.size() > 2 || part.find_first_not_of("0123456789") != std::string::npos)
                    return Reply(hostReply(400, "参数不正确"));
                cards.push_back(std::stoi(part));
            }
            return Reply(withTable([&](LuckyTable& t) {
                auto out = t.dealCards(*member, cards);
                return hostReply(out.status, out.message, out.data);
            }));
        },
        RouteOptions::open());

    server.route(
        "POST", "/lottery/showHand",
        [withTable](const Context& ctx) {
            const std::string act = ctx.field("actType");
            if (!ownLottery(ctx) || ctx.field("lotteryTypeCode") != "showHand")
                return Reply(hostReply(300, "活动不存在"));
            // The member is the token's, whatever "userId" the form names.
            if (act == "userLotteryRule")
                return Reply(withTable([&](LuckyTable& t) { return hostReply(200, "成功", t.status(ctx.userId)); }));
            if (act == "dealUserCard") {
                // Compared as text, so a missing count or "05" is refused too; the count itself is
                // not passed to deal().
                if (ctx.field("cardCount") != "5") return Reply(hostReply(300, "每手只能抓5张牌"));
                return Reply(withTable([&](LuckyTable& t) {
                    auto o = t.deal(ctx.userId);
                    return hostReply(o.status, o.message, o.data);
                }));
            }
            if (act == "getUserCards") {
                const bool own = ctx.field("queryAll") == "1";
                // Both flags are needed to ask for winners; either one alone gives the ordinary
                // list.
                const bool winners = ctx.field("ifSort") == "1" && ctx.field("ifLotteryRank") == "1";
                const std::int64_t page = pageField(ctx, "page", 1, 100000);
                const std::int64_t count = pageField(ctx, "pageCount", 10, 50);
                return Reply(withTable([&](LuckyTable& t) {
                    return hostReply(200, "成功", t.hands(ctx.userId, own, winners, page, count));
                }));
            }
            return Reply(hostReply(300, "不支持的操作"));
        },
        RouteOptions::memberOnly());
}

}  // namespace sandbox
