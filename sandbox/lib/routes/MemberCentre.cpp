/*
 * Registers the routes behind a member's own pages (wallet and coupon statements, favourites,
 * notices and static pages) and two sandbox setters for balances. A statement request first
 * matches the named member against the token's, then checks paging, and then reads just the wanted
 * rows from the ledger and shapes them as JSON. Favourites live in the shared state and are read
 * and changed under withState; favouritesOf seeds a fixture member's list on first use, so it has
 * to run before a change. Notices and page texts are constants. Replies carry counts and page
 * numbers as text, except on the portal's message list, where they are numbers.
 */
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "sandbox/lib/Money.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/routes/AccountState.h"
#include "sandbox/lib/routes/Payment.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

// The fixture member whose favourites list starts full.
const char* const kMemberWithFavourites = "100861";

// "yyyy-MM-dd HH:mm:ss" in the club's zone (UTC+8), as the gateway writes times.
std::string memberCentreTime(double secondsSince1970) {
    // The shift is added to the seconds and the result read as UTC, so the host's own time zone
    // plays no part: 0 gives "1970-01-01 08:00:00". A fraction of a second is cut off.
    std::time_t t = static_cast<std::time_t>(secondsSince1970) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// A whole number from a field text; nothing for anything else.
std::optional<std::int64_t> memberCentreWhole(const std::string& text) {
    // At most nine digits pass, so the largest value is 999999999 and stoll below cannot overflow.
    // A sign, a space or a decimal point fails the digit test, which is why negative numbers never
    // come out of here.
    if (text.empty() || text.size() > 9) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoll(text);
}

Json memberCentreRefusal(const std::string& message) { return Context::fail("400", message); }

// Paging of a bill: pageNo from 1, pageSize 1 to 100; a refusal names the field.
std::optional<Json> memberCentrePaging(const std::string& pageNo, const std::string& pageSize, std::int64_t& no,
                                       std::int64_t& size) {
    // Both fields are parsed before either is judged, and a missing field counts as a bad one:
    // there is no default page here. When both are wrong the page number is the one reported.
    auto n = memberCentreWhole(pageNo), s = memberCentreWhole(pageSize);
    // A page beyond any statement's end is refused too, so its first row's place is a whole number.
    if (!n || *n < 1 || *n > 1000000000) return memberCentreRefusal("页码不正确");
    if (!s || *s < 1 || *s > 100) return memberCentreRefusal("每页条数不正确");
    // The caller's variables are written once both fields have passed, so after a refusal they
    // still hold what the caller put in.
    no = *n;
    size = *s;
    return std::nullopt;
}

// The member a request names in its fields must be the member of its token.
bool memberCentreOwnMember(const Context& ctx, const std::string& named) {
    // An empty name is accepted because the routes read by ctx.userId and not by the named id; the
    // name can only cause a refusal, never choose another member's data.
    return named.empty() || named == ctx.userId;
}

std::string memberCentreIcon(const Server& server, std::size_t n) {
    const auto& tops = server.catalogue().topCategories();
    // Without this return an empty catalogue would make the next line divide by zero. Otherwise n
    // wraps round the categories: with 5 of them, row 7 takes the picture of index 2.
    if (tops.empty()) return "";
    return server.baseUrl() + "/img/c/" + tops[n % tops.size()]->categoryId + "_160X160.png";
}

// The statement's name and code of a wallet movement's operation.
std::pair<const char*, const char*> walletOperation(int operation) {
    switch (operation) {
        case movement::kTopUp:
            return {"充值", "01"};
        case movement::kPay:
            return {"消费", "02"};
        case movement::kCashback:
            return {"返现", "03"};
        case movement::kRefund:
            return {"退款", "04"};
        // Whatever is not one of the four cases above is shown as a withdrawal, so a new wallet
        // operation needs a case of its own to be named correctly on the bill.
        default:
            return {"提现", "05"};
    }
}

// A wallet amount as the bill reads it: income with its "+", as the coupon bill writes it.
std::string walletAmount(std::int64_t cents) { return (cents > 0 ? "+" : "") + centsText(cents); }

// The business code of a coupon movement: its order's type, else the business its note names (a
// gift, a red packet); the club's mall for anything else.
std::string couponBusinessType(const Movement& mv) {
    // The order's type wins when it has a code. An empty code means the type settles nothing, and
    // the note's business name is tried next.
    if (std::string code = payWayBusinessType(mv.cashierType); !code.empty()) return code;
    // The walk relies on the cashier types from kMall to kTaxi being consecutive integers. The
    // note must equal a type's business name exactly; a longer text that merely contains it does
    // not match.
    for (int type = cashier::kMall; type <= cashier::kTaxi; ++type)
        if (mv.note.business == cashier::businessName(type)) return payWayBusinessType(type);
    // These two names are compared by hand after the walk over the cashier types has found no
    // match for the note.
    if (mv.note.business == "车险") return "06";
    if (mv.note.business == "团购") return "08";
    return "01";
}

// One page of a statement: the ledger's movements, newest first (a fixture member's history from
// before is the oldest of them).
struct StatementPage {
    // Starting as an array and not as null makes a statement without rows go out as an empty list.
    // The coupon route sends this default value, with its total of 0, for a "200" account.
    Json items = Json::array();
    std::int64_t total = 0;
};

// The wallet's movements, newest first. Only the page's rows are read.
StatementPage walletMovements(Server& server, const std::string& userId, std::int64_t from, std::int64_t size) {
    StatementPage out;
    Json& list = out.items;
    // The flag picks the ledger's side: false reads the wallet here, true reads the coupons in
    // couponMovements. from is the zero-based place of the page's first row.
    const auto page = server.ledger().movements(userId, false, from, size);
    const auto& moves = page.rows;
    for (std::size_t k = 0; k < moves.size(); ++k) {
        // The icon goes by the row's place in the whole statement, not on the page: with from 20
        // and k 3 it is row 23. The same row therefore keeps its icon when the client asks for
        // another page size.
        const std::size_t i = static_cast<std::size_t>(from) + k;
        const Movement& mv = moves[k];
        const auto [name, code] = walletOperation(mv.operation);
        list.push_back({{"tradeNumber", "W" + std::to_string(mv.number)},
                        {"businessTypeName", mv.note.business},
                        {"operateTypeName", name},
                        {"tradeOrderNumber", mv.note.orderCode},
                        {"tradeDescription", mv.note.description},
                        {"tradeAmount", walletAmount(mv.amount)},
                        {"createdTime", memberCentreTime(mv.at)},
                        {"operateTypeCode", code},
                        {"iconUrl", memberCentreIcon(server, i)}});
    }
    out.total = page.total;
    return out;
}

// The cash coupons' movements, newest first. Only the page's rows of the trade type ("01" expense,
// "02" income, "" both) are read.
StatementPage couponMovements(Server& server, const std::string& userId, const std::string& tradeType,
                              std::int64_t from, std::int64_t size) {
    StatementPage out;
    Json& list = out.items;
    // Any other text would read as both directions, so the route refuses unknown trade types
    // before calling this. The ledger gets the filter itself, because filtering a page after it
    // was read would leave it short and its total wrong.
    const auto flow = tradeType == "01"   ? Ledger::Flow::Expense
                      : tradeType == "02" ? Ledger::Flow::Income
                                          : Ledger::Flow::All;
    const auto page = server.ledger().movements(userId, true, from, size, flow);
    const auto& moves = page.rows;
    for (std::size_t k = 0; k < moves.size(); ++k) {
        const Movement& mv = moves[k];
        const std::size_t i = static_cast<std::size_t>(from) + k;
        // The sign alone decides the direction. It sets both type codes and the two ends of the
        // trade: income runs from "0" to the member, an expense from the member to "0". The amount
        // keeps its sign and is written as a whole number, unlike the wallet's.
        const bool income = mv.amount > 0;
        const std::string time = memberCentreTime(mv.at);
        list.push_back({{"operateUserType", "1"},
                        {"operateUserId", userId},
                        {"operateUserName", "会员"},
                        {"businessType", couponBusinessType(mv)},
                        {"operateType", income ? "02" : "01"},
                        {"sourceUserId", income ? "0" : userId},
                        {"targetUserId", income ? userId : "0"},
                        {"tradeOrderNumber", mv.note.orderCode},
                        {"tradeAmount", std::to_string(mv.amount)},
                        {"tradeType", income ? "02" : "01"},
                        {"createdTime", time},
                        {"updatedTime", time},
                        {"accountType", "100"},
                        {"tradeDescription", mv.note.description},
                        {"iconUrl", memberCentreIcon(server, i + 2)}});
    }
    out.total = page.total;
    return out;
}

// Cuts a page out of a complete list, as the favourites need. Page 3 of size 20 starts at index
// 40; a page past the end has no items but still reports the full count. pageNo must be at least
// 1, which memberCentrePaging ensures, or the start would turn negative before the cast.
Json memberCentrePage(const Json& all, std::int64_t pageNo, std::int64_t pageSize) {
    Json items = Json::array();
    auto from = static_cast<std::size_t>((pageNo - 1) * pageSize);
    for (std::size_t i = from; i < all.size() && i < from + static_cast<std::size_t>(pageSize); ++i)
        items.push_back(all[i]);
    return {{"items", items},
            {"totalCount", std::to_string(all.size())},
            {"pageNo", std::to_string(pageNo)},
            {"pageSize", std::to_string(pageSize)}};
}

// For a statement the ledger has already cut to the page. The rows go out as they are, since
// applying the page offset a second time would drop them from page 2 on.
Json memberCentrePage(const StatementPage& page, std::int64_t pageNo, std::int64_t pageSize) {
    return {{"items", page.items},
            {"totalCount", std::to_string(page.total)},
            {"pageNo", std::to_string(pageNo)},
            {"pageSize", std::to_string(pageSize)}};
}

// The member's favourites (product ids, oldest first) in the shared mall state; a member of the
// fixtures starts with a list of their own.
std::vector<std::string> favouritesOf(Server& server, const std::string& userId) {
    std::vector<std::string> seed;
    if (userId == kMemberWithFavourites) {
        const auto& goods = server.catalogue().goods();
        // The newest favourite has a price with cents, so the list shows an exact amount first.
        const MallGoods* withCents = nullptr;
        // Finds the first goods whose price in cents is not a whole yuan: 1990 qualifies, 2000
        // does not. If there is none the pointer stays null and the seed simply lacks that entry.
        for (const auto& g : goods)
            if (g.price % 100 != 0) {
                withCents = &g;
                break;
            }
        // Takes every eleventh product until 22 are chosen, so 100 goods give indexes 0, 11 and so
        // on to 99, ten entries. The product with cents is left out here and appended last, which
        // keeps it from appearing twice and makes it the newest.
        for (std::size_t i = 0; i < goods.size() && seed.size() < 22; i += 11)
            if (&goods[i] != withCents) seed.push_back(goods[i].productId);
        if (withCents) seed.push_back(withCents->productId);
    }
    return server.withState([&](Json& state) {
        // The seeding is remembered apart from the list itself. Judging by an empty list instead
        // would bring the fixture favourites back as soon as the member had deleted the last one.
        Json& seeded = state["favouritesSeeded"];
        if (!seeded.contains(userId)) {
            seeded[userId] = true;
            // A list that already exists is kept and the seed goes behind it. For a member without
            // a seed this just creates an empty list.
            Json& own = state["favourites"][userId];
            if (!own.is_array()) own = Json::array();
            for (const auto& id : seed) own.push_back(id);
        }
        // The ids are copied out, so the caller can walk them after withState has returned.
        // Entries that are not text are passed over.
        std::vector<std::string> out;
        const Json& own = state["favourites"][userId];
        if (own.is_array())
            for (const auto& id : own)
                if (id.is_string()) out.push_back(id.get<std::string>());
        return out;
    });
}

// Each row holds a notice's text and its time in seconds since 1970, as text. The rows stand
// newest first and the route sends them in this order without sorting. A notice's msg_id is 9000
// plus its index, so a row put in front shifts the ids of those below it.
const char* const kNotices[][2] = {
    {"【公告】会员中心全新上线：钱包余额、现金券账单按月查看，账单支持筛选收入与支出。", "1765670400"},
    {"春节物流安排：1月24日至2月2日期间下单的商品将于2月3日起陆续发出，敬请谅解。", "1765324800"},
    {"现金券红包功能升级：口令红包支持自定义祝福语，快去给好友发一个吧！", "1764979200"},
    {"关于防范电信诈骗的提醒：锦葵坊客服不会以任何理由要求您提供银行卡密码或短信验证码。", "1764633600"},
    {"机票频道新增深圳—成都、深圳—西安航线特价舱位，会员专享现金券抵扣。", "1764288000"},
    {"系统维护通知：12月3日 02:00—04:00 进行系统升级，期间部分服务暂停使用。", "1763942400"},
    {"鲜花频道圣诞礼盒预售开启，12月20日前下单享包邮。", "1763596800"},
    {"酒店预订新增到店付款方式，部分酒店支持免担保入住。", "1763251200"},
    {"会员权益更新：正式会员每月可领取一张运费券。", "1762905600"},
    {"积分商城调整：部分商品兑换所需现金券有所调整，以页面显示为准。", "1762560000"},
    {"台球频道开通扫码开台，饮品可直接在手机上下单。", "1762214400"},
    {"感谢您对锦葵坊的支持，欢迎在“设置—用户反馈”中提出宝贵意见。", "1761868800"},
};

}  // namespace

void registerMemberCentreRoutes(Server& server) {
    server.route(
        "POST", "/user/queryUserCashAccountTradeStream.action",
        [](const Context& ctx) {
            if (!memberCentreOwnMember(ctx, ctx.dataField("userId")))
                return Reply(Context::fail("403", "无权查看该账户的账单"));
            std::int64_t no = 0, size = 0;
            if (auto refusal = memberCentrePaging(ctx.dataField("pageNo"), ctx.dataField("pageSize"), no, size))
                return Reply(*refusal);
            // The page number becomes a row offset here: page 3 of size 20 reads from row 40.
            return Reply(Context::ok(
                memberCentrePage(walletMovements(ctx.server, ctx.userId, (no - 1) * size, size), no, size)));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/user/queryUserVirtualAccountTradeStream.action",
        [](const Context& ctx) {
            if (!memberCentreOwnMember(ctx, ctx.dataField("userId")))
                return Reply(Context::fail("403", "无权查看该账户的账单"));
            std::int64_t no = 0, size = 0;
            if (auto refusal = memberCentrePaging(ctx.dataField("pageNo"), ctx.dataField("pageSize"), no, size))
                return Reply(*refusal);
            std::string tradeType = ctx.dataField("tradeType");
            // An empty trade type is allowed and means both directions; couponMovements depends on
            // nothing else getting through.
            if (!tradeType.empty() && tradeType != "01" && tradeType != "02")
                return Reply(memberCentreRefusal("交易类型不正确"));
            std::string accountType = ctx.dataField("accountType");
            if (!accountType.empty() && accountType != "100" && accountType != "200")
                return Reply(memberCentreRefusal("账户类型不正确"));
            // The member has only the "100" account; a "200" account has no movements.
            StatementPage chosen;
            if (accountType != "200")
                chosen = couponMovements(ctx.server, ctx.userId, tradeType, (no - 1) * size, size);
            return Reply(Context::ok(memberCentrePage(chosen, no, size)));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/collect/queryUserCollect.action",
        [](const Context& ctx) {
            if (!memberCentreOwnMember(ctx, ctx.field("userId")))
                return Reply(Context::fail("403", "无权查看他人的收藏"));
            std::int64_t no = 0, size = 0;
            if (auto refusal = memberCentrePaging(ctx.field("pageNo"), ctx.field("pageSize"), no, size))
                return Reply(*refusal);
            const Catalogue& c = ctx.server.catalogue();
            std::string only = ctx.field("productId");
            auto ids = favouritesOf(ctx.server, ctx.userId);
            // The list is filtered completely before it is paged, so totalCount counts the
            // favourites that match and not the ids stored.
            Json all = Json::array();
            for (auto it = ids.rbegin(); it != ids.rend(); ++it) {  // the newest first
                const MallGoods* g = c.goodsById(*it);
                // A favourite whose product the catalogue no longer finds is left out of the reply
                // but stays in the stored list. With a productId the list shrinks to that product,
                // which lets a client ask whether it is a favourite.
                if (!g || (!only.empty() && only != g->productId)) continue;
                const MallStore* store = c.store(g->storeId);
                std::string picture = g->productPicUrl;
                all.push_back(
                    {{"userId", ctx.userId},
                     {"productId", g->productId},
                     {"productName", g->productName},
                     {"productPicUrl", Catalogue::resolve(picture, ctx.server.baseUrl())},
                     {"price", moneyText(g->price)},
                     {"points", std::to_string(g->points)},
                     {"expandedResponse", {{"storeId", g->storeId}, {"storeName", store ? store->storeName : ""}}}});
            }
            return Reply(Context::ok(memberCentrePage(all, no, size)));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/collect/deleteUserCollect.action",
        [](const Context& ctx) {
            if (!memberCentreOwnMember(ctx, ctx.field("userId")))
                return Reply(Context::fail("403", "无权修改他人的收藏"));
            std::string productId = ctx.field("productId");
            favouritesOf(ctx.server, ctx.userId);  // a fixture member's list exists before it changes
            // The search and the removal share one withState call, so no other change to the list
            // can come between them.
            bool removed = ctx.server.withState([&](Json& state) {
                Json& own = state["favourites"][ctx.userId];
                if (!own.is_array()) return false;
                for (auto it = own.begin(); it != own.end(); ++it)
                    if (*it == productId) {
                        // Erasing invalidates the iterator, hence the return straight after it.
                        // Just the first match goes.
                        own.erase(it);
                        return true;
                    }
                return false;
            });
            // Deleting something that is not in the list is refused, so a repeated delete gets
            // this answer and not a second success.
            if (!removed) return Reply(memberCentreRefusal("该商品不在您的收藏夹中"));
            return Reply(Context::ok({{"result", true}}));
        },
        RouteOptions::memberOnly());

    // The portal is a Java service of its own: its pages start at 1 and it sends times as text.
    server.route("POST", "/mall/v2/api/users/message_list", [](const Context& ctx) {
        // Unlike the bills, text that is no whole number falls back to page 1 with 10 notices. A
        // number that parses but lies out of range, such as 0, is refused below.
        auto page = memberCentreWhole(ctx.field("page")).value_or(1);
        auto per = memberCentreWhole(ctx.field("num_per_page")).value_or(10);
        if (page < 1 || per < 1 || per > 100) return Reply(memberCentreRefusal("分页参数不正确"));
        Json notices = Json::array();
        auto total = static_cast<std::int64_t>(std::size(kNotices));
        // With 12 notices, page 2 of 10 sends indexes 10 and 11, and page 3 sends an empty list
        // with the same total.
        for (std::int64_t i = (page - 1) * per; i < total && i < page * per; ++i)
            notices.push_back({{"msg_id", std::to_string(9000 + i)},
                               {"title", "官方公告"},
                               {"content", kNotices[i][0]},
                               {"add_time", kNotices[i][1]}});
        return Reply(Json{{"status", 200},
                          {"code", 0},
                          {"msg", "成功"},
                          {"data", {{"messageData", notices}, {"totalItems", total}}}});
    });

    server.route("POST", "/mall/v2/api/help/get_help_info", [](const Context& ctx) {
        return Reply(Json{{"status", 200},
                          {"code", 0},
                          {"data",
                           {{"version_no", ctx.field("version_no")},
                            {"type", ctx.field("type")},
                            {"url", ctx.server.baseUrl() + "/pages/help.html"}}}});
    });

    const char* pages[][2] = {
        {"/pages/company.html", "<h1>公司介绍</h1><p>锦葵坊是一家为会员提供购物与生活服务的俱乐部。</p>"},
        {"/pages/copyright.html", "<h1>版权声明</h1><p>本应用内容的版权归锦葵坊所有，未经许可不得转载。</p>"},
        {"/pages/contact.html", "<h1>关注我们</h1><p>微信公众号：锦葵坊会员俱乐部</p>"},
    };
    for (auto& page : pages) {
        // The handler outlives this function and its local table, so the finished body is built
        // once here and captured by value.
        std::string body = std::string("<html><body>") + page[1] + "</body></html>";
        server.route(
            "GET", page[0], [body](const Context&) { return Reply::text(body, "text/html; charset=UTF-8"); },
            RouteOptions::webPage());
    }

    // Sandbox-only: sets a member's cash coupons, as earning or spending them elsewhere would (walks
    // and trying things by hand). Query: member, points.
    server.route(
        "POST", "/sandbox/member/points",
        [](const Context& ctx) {
            const std::string* member = ctx.request.queryField("member");
            const std::string* points = ctx.request.queryField("points");
            auto record = member ? ctx.server.members().record(*member) : std::nullopt;
            // Nine digits at most keep the stoll below in range. The record test also covers a
            // request without a member, so both pointers may be followed after this check.
            if (!record || !points || points->empty() || points->size() > 9 ||
                points->find_first_not_of("0123456789") != std::string::npos)
                return Reply(Context::fail("400", "参数不正确"));
            ctx.server.loadMember(*member);
            // Sets the balance to this number; it does not add to it.
            ctx.server.ledger().setCoupons(*member, std::stoll(*points));
            return Reply(Context::ok());
        },
        RouteOptions::open());

    // Sandbox-only: sets a member's wallet, as a top-up or a spend elsewhere would. Query: member (id
    // or phone), amount (yuan, at most two decimals).
    server.route(
        "POST", "/sandbox/member/wallet",
        [](const Context& ctx) {
            const std::string* member = ctx.request.queryField("member");
            const std::string* amount = ctx.request.queryField("amount");
            auto cents = amount && amount->size() <= 12 ? centsOfText(*amount) : std::nullopt;
            // The text is tried as a phone first and taken as an id when no member has that phone.
            // A missing parameter becomes an empty id, which the next check refuses.
            std::string id = member ? acct::memberIdByPhone(ctx.server, *member).value_or(*member) : "";
            if (id.empty() || !ctx.server.members().record(id) || !cents)
                return Reply(Context::fail("400", "参数不正确"));
            ctx.server.loadMember(id);
            ctx.server.ledger().setWallet(id, *cents);
            return Reply(Context::ok());
        },
        RouteOptions::open());
}

}  // namespace sandbox
