/*
 * Plays the partner shops and the group-buy site that goes with them. All handlers share one
 * ShopsSide, which opens the shops' state on first use from a fixture file and the server's
 * database. Shop lists, categories, cities, details and drawn pictures are read from that fixture.
 * On the group-buy site an affiliate link leads to the home page, then to a deal page that issues
 * a ticket, and the purchase spends that ticket. Redeeming a voucher goes through the same state
 * and then credits coupons in the server's ledger.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <mutex>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/mall/PictureDrawing.h"
#include "sandbox/lib/routes/Routes.h"
#include "sandbox/lib/shops/ShopsState.h"

namespace sandbox {

namespace {

// The partner shops of one server, opened on first use (the state folder is known by then).
struct ShopsSide {
    // Held by reference, so the server has to outlive this object and the handlers that share it.
    Server& server;
    // Guards the building of state. Handlers arriving together wait for one build, and if that
    // build throws, the flag stays unset and the next call tries again.
    std::once_flag once;
    std::unique_ptr<ShopsState> state;

    explicit ShopsSide(Server& s) : server(s) {}
    ShopsState& get() {
        std::call_once(once, [this] {
            Json fixture = Json::object();
            // A missing or malformed file leaves an empty object, so the shop routes answer with
            // empty lists instead of failing.
            if (std::ifstream in(server.dataDir() / "shops" / "shops.json"); in) {
                fixture = Json::parse(in, nullptr, false);
                if (fixture.is_discarded()) fixture = Json::object();
            }
            state = std::make_unique<ShopsState>(std::move(fixture), server.stateDatabase());
        });
        return *state;
    }
    // A voucher's coupons, once per code whatever asks again.
    void creditVoucher(const std::string& memberId, const std::string& code, std::int64_t points) {
        // Points of zero or less leave the ledger untouched. The key built from the code is what
        // ties a credit to its voucher, so changing its form would make old vouchers look new to
        // the ledger.
        if (points > 0)
            server.ledger().creditCouponsOnce(memberId, points, "voucher:" + code,
                                              MoveNote{"团购", "团购券兑换现金券 " + code, code});
    }
};

std::optional<double> coordinate(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // The whole text has to be a number: "39.9" is taken, while "39.9N" stops short of the
    // terminator and is refused. strtod also accepts "inf" and "nan", which isfinite turns away.
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

double metresBetween(double lat1, double lng1, double lat2, double lng2) {
    // The haversine formula on a sphere, with the radius in metres and the angles in degrees. One
    // degree of latitude comes to about 111195 metres.
    constexpr double kEarth = 6371000.0, kRad = 3.14159265358979323846 / 180.0;
    double dLat = (lat2 - lat1) * kRad, dLng = (lng2 - lng1) * kRad;
    double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
               std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLng / 2) * std::sin(dLng / 2);
    // Rounding can push the root slightly above 1 for points on opposite sides of the earth. asin
    // would then give NaN, which would also upset the sorting by distance.
    return 2 * kEarth * std::asin(std::min(1.0, std::sqrt(a)));
}

bool inCity(const Json& shop, const std::string& city) {
    // No city asked for means every shop matches.
    if (city.empty()) return true;
    std::string name = shop.value("region_name", std::string());
    // The city may be sent without its suffix: "北京" finds shops filed under "北京市" as well as under
    // "北京".
    return name == city || name == city + "市";
}

// The sub-categories a chosen category stands for: itself, or every child of a first-level one.
std::vector<std::string> categoryIds(const Json& fixture, const std::string& id) {
    // Only first-level ids are searched for here. A sub-category's id finds no match, falls
    // through and stands for itself, as does an unknown one.
    for (const auto& top : fixture.value("categories", Json::array()))
        if (top.value("cate_id", std::string()) == id) {
            std::vector<std::string> ids;
            for (const auto& sub : top.value("items", Json::array()))
                ids.push_back(sub.value("cate_id", std::string()));
            return ids;
        }
    return {id};
}

std::string pictureUrl(const Context& ctx, const std::string& storeId, int n) {
    // Three sizes and both formats among the pictures a shop has.
    static const char* kSizes[] = {"640X400", "300X300", "120X120"};
    // Size turns over every three pictures and format every two, so the six combinations take six
    // pictures: 0 is 640X400.jpg, 1 is 300X300.png, 3 is 640X400.png. The picture route at the end
    // takes this name apart, so the two must change together.
    return ctx.server.baseUrl() + "/shops/img/" + storeId + "-" + std::to_string(n) + "_" + kSizes[n % 3] +
           (n % 2 ? ".png" : ".jpg");
}

Json shopJson(const Context& ctx, const Json& s, std::optional<double> distance) {
    Json out = Json::object();
    // Only the listed keys are copied, and only where present, so fields such as rank, created and
    // color, which serve sorting and drawing, do not reach the client.
    for (const char* key : {"user_id", "store_id", "store_name", "region_name", "region_id", "tel", "merchant_brief",
                            "merchant_description", "merchant_cate_name", "business_hours_start", "business_hours_end",
                            "address", "latitude", "longitude"})
        if (s.contains(key)) out[key] = s[key];
    // A distance only from a known position to a shop that has one.
    if (distance) out["distance"] = std::to_string(static_cast<long long>(std::llround(*distance)));
    Json pictures = Json::array();
    // The fixture holds just the number of pictures; the addresses are made from the store id and
    // the index.
    for (int i = 0; i < s.value("pictures", 0); ++i) pictures.push_back(pictureUrl(ctx, s.value("store_id", ""), i));
    out["img_url"] = pictures;
    return out;
}

std::string htmlEscaped(const std::string& text) {
    std::string out;
    // One pass over the source text, so the ampersands of the entities written here are not
    // escaped again. Single quotes stay as they are, so escaped text belongs in element content or
    // double-quoted attributes.
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

Reply notFound() {
    Reply r = Reply::text("<html><body><h1>404 Not Found</h1></body></html>", "text/html; charset=UTF-8");
    r.httpStatus = 404;
    return r;
}

std::string htmlPage(const std::string& title, const std::string& body) {
    // Title and body go in as given, so callers must escape any text that comes from data.
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

Reply pageReply(const std::string& title, const std::string& body, int status = 200) {
    Reply r = Reply::text(htmlPage(title, body), "text/html; charset=UTF-8");
    r.httpStatus = status;
    return r;
}

std::string queryText(const Context& ctx, std::string_view name) {
    // A missing field and an empty one look the same to callers, which therefore test for empty
    // only.
    const std::string* v = ctx.request.queryField(name);
    return v ? *v : std::string();
}

// The group-buy partner's mobile site as the sandbox plays it: the affiliate link that brings a club
// member in, a page of deals, a deal and its purchase. The member pays the partner there (not the
// club), and the partner reports the order to the club's gateway for the member the affiliate link
// named: it is listed among the member's group-buy orders, its cash coupons still to be given.
void registerGroupBuySite(Server& server, const std::shared_ptr<ShopsSide>& side) {
    // Reads the setting at each call, while the route paths further down are fixed once at
    // registration.
    auto site = [&server] { return "http://" + server.setting("groupBuyMobileSiteHost"); };
    auto sitePath = [&server]() -> std::string {
        std::string host = server.setting("groupBuyMobileSiteHost");
        // The setting may carry a path after the host. Everything from the first slash on becomes
        // the route's path, so a host followed by "/tuan" is served at "/tuan".
        auto slash = host.find('/');
        return slash == std::string::npos ? std::string() : host.substr(slash);
    };
    auto refused = [](const std::string& why) { return pageReply("团购", "<p>" + why + "</p>", 403); };
    // A member of the club, as the affiliate link names one.
    auto memberOf = [&server](const std::string& sid) { return !sid.empty() && server.member(sid).has_value(); };

    server.route(
        "GET", "/url/visit/",
        [&server, site, refused, memberOf](const Context& ctx) -> Reply {
            const std::string key = server.setting("groupBuyAffiliateKey");
            // An empty setting refuses every link; otherwise a link without a key would equal it
            // and pass.
            if (key.empty() || queryText(ctx, "key") != key) return refused("推广链接无效");
            // Only into the partner's own site.
            if (queryText(ctx, "url") != site()) return refused("推广链接无效");
            const std::string sid = queryText(ctx, "sid");
            if (!memberOf(sid)) return refused("请先登录会员后再进入团购");
            Reply r = Reply::text("", "text/html; charset=UTF-8");
            r.httpStatus = 302;
            // The sid travels on in the query, and the home and deal pages read the member from
            // there and check it again.
            r.location = site() + "?sid=" + sid;
            return r;
        },
        RouteOptions::webPage());

    // The routes need a path of their own, so a setting with no slash is served under "/groupbuy".
    const std::string home = sitePath().empty() ? "/groupbuy" : sitePath();
    server.route(
        "GET", home,
        [side, site, refused, memberOf](const Context& ctx) -> Reply {
            const std::string sid = queryText(ctx, "sid");
            if (!memberOf(sid)) return refused("请先登录会员后再进入团购");
            std::string body = "<h3>精选团购</h3><p>随时退 · 过期退 · 到店出示券码即可消费</p>";
            const auto deals = side->get().deals();
            // A deal's id is its position plus one, and the deal page subtracts the one again. The
            // ids hold only as long as the list keeps its order between the two requests.
            for (size_t i = 0; i < deals.size(); ++i)
                body += "<p><a href=\"" + site() + "/deal?id=" + std::to_string(i + 1) + "&amp;sid=" + sid + "\">" +
                        htmlEscaped(deals[i].value("name", std::string())) + "</a></p><p>团购价 ¥" +
                        htmlEscaped(deals[i].value("price", std::string())) + "</p>";
            return pageReply("精选团购", body);
        },
        RouteOptions::webPage());

    server.route(
        "GET", home + "/deal",
        [side, site, refused, memberOf, &server](const Context& ctx) -> Reply {
            const std::string sid = queryText(ctx, "sid");
            if (!memberOf(sid)) return refused("请先登录会员后再进入团购");
            const auto deals = side->get().deals();
            // atoll reads missing or non-numeric text as 0, which the check below turns away along
            // with ids past the end. With three deals, 1 to 3 pass and reach indexes 0 to 2.
            const std::int64_t id = std::atoll(queryText(ctx, "id").c_str());
            if (id < 1 || id > static_cast<std::int64_t>(deals.size())) return notFound();
            const Json& deal = deals[static_cast<size_t>(id - 1)];
            // Each showing of the page buys at most once, however often its link is followed.
            const std::string ticket = server.randomness().digits(20);
            // The ticket is recorded with its member and deal before the page is sent, because the
            // purchase link carries nothing but the ticket.
            side->get().issueTicket(ticket, sid, id);
            return pageReply(
                "团购详情",
                "<h3>" + htmlEscaped(deal.value("name", std::string())) + "</h3><p>团购价 ¥" +
                    htmlEscaped(deal.value("price", std::string())) +
                    "</p><p>购买须知：购买后90天内有效，节假日通用，到店出示券码即可消费。</p><p><a href=\"" + site() +
                    "/buy?ticket=" + ticket + "\">立即购买</a></p><p><a href=\"" + site() + "?sid=" + sid +
                    "\">返回团购首页</a></p>");
        },
        RouteOptions::webPage());

    server.route(
        "GET", home + "/buy",
        [side, &server](const Context& ctx) -> Reply {
            // Member and deal are not in the request, so they can only come from the ticket. An
            // empty result, as for a ticket that is missing or no longer valid, becomes the 404
            // page.
            auto bought = side->get().buy(queryText(ctx, "ticket"), server.now(),
                                          [&server] { return server.randomness().digits(12); });
            if (!bought) return pageReply("购买失败", "<h3>购买失败</h3><p>购买链接已失效</p>", 404);
            const GroupBuyOrder& o = bought->order;
            const std::string& code = bought->voucherCode;
            std::string spaced;
            // Groups of four for reading: "123456789012" is shown as "1234 5678 9012". The test on
            // i keeps a blank from leading the first group.
            for (size_t i = 0; i < code.size(); ++i) spaced += (i > 0 && i % 4 == 0 ? " " : "") + code.substr(i, 1);
            return pageReply("购买成功", "<h3>购买成功</h3><p>" + htmlEscaped(o.itemName) + "</p><p>实付金额 ¥" +
                                             moneyText(o.unitCents * o.quantity) + "</p><p>订单编号：" +
                                             o.thirdOrderId + "</p><p>券码：" + spaced +
                                             "</p><p>到店出示券码即可消费。</p>");
        },
        RouteOptions::webPage());
}

}  // namespace

void registerShopsRoutes(Server& server) {
    // Each handler below holds a share of this pointer, which keeps the object alive after this
    // function returns. Nothing is opened yet; the first get() does that.
    auto side = std::make_shared<ShopsSide>(server);
    registerGroupBuySite(server, side);

    server.route("POST", "/mall/v2/api/merchant/merchant_list", [side](const Context& ctx) {
        // Kept as a reference, since the rows below point at shops inside it.
        const Json& fixture = side->get().fixture();
        std::string city = ctx.field("region_name");
        auto lat = coordinate(ctx.field("latitude")), lng = coordinate(ctx.field("longitude"));
        // Both or none, on the earth; 0,0 is no position at all (out at sea): such a request has no
        // distances.
        bool located = lat && lng && std::fabs(*lat) <= 90 && std::fabs(*lng) <= 180 && !(*lat == 0 && *lng == 0);
        std::vector<std::string> cats;
        if (!ctx.field("merchant_cate_id").empty()) cats = categoryIds(fixture, ctx.field("merchant_cate_id"));
        // A row borrows its shop from the fixture and adds the distance worked out for this
        // request, so sorting moves small rows and not whole shops.
        struct Row {
            const Json* shop;
            std::optional<double> distance;
        };
        std::vector<Row> rows;
        // Being a const Json like the fixture's array, it lets the conditional in the loop below
        // yield a reference. A temporary there would mean copying the shops, and the pointers kept
        // in rows would dangle once the loop ended.
        static const Json kNone = Json::array();
        auto all = fixture.find("shops");
        for (const auto& s : all == fixture.end() ? kNone : *all) {
            if (!inCity(s, city)) continue;
            if (!cats.empty() &&
                std::find(cats.begin(), cats.end(), s.value("merchant_cate_id", std::string())) == cats.end())
                continue;
            std::optional<double> d;
            // A shop without a readable position, or placed at 0,0, stays in the list but gets no
            // distance.
            auto sLat = coordinate(s.value("latitude", "")), sLng = coordinate(s.value("longitude", ""));
            if (located && sLat && sLng && !(*sLat == 0 && *sLng == 0)) d = metresBetween(*lat, *lng, *sLat, *sLng);
            rows.push_back({&s, d});
        }
        // The leading "0" lets an empty store id read as 0, where stoll would throw. Comparing
        // numbers puts shop 9 before shop 10, which comparing text would not.
        auto id = [](const Row& r) { return std::stoll("0" + r.shop->value("store_id", std::string())); };
        // Only one order applies, tried in turn: rank, newest, nearest, then store id. Every sort
        // is stable, so ties keep the fixture's order and the pages fit together.
        if (ctx.field("intelligent") == "1") {
            std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
                return a.shop->value("rank", 0) < b.shop->value("rank", 0);
            });
        } else if (ctx.field("latestPosts") == "1") {
            // Newest first, compared as text. That matches time only while the values share one
            // fixed-width format with the largest unit in front.
            std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
                return a.shop->value("created", std::string()) > b.shop->value("created", std::string());
            });
        } else if (located) {
            // Shops with a distance come before those without. Settling that first keeps a missing
            // distance, which value_or reads as 0, from ranking as the nearest.
            std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
                if (a.distance.has_value() != b.distance.has_value()) return a.distance.has_value();
                return a.distance.value_or(0) < b.distance.value_or(0);
            });
        } else {
            std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return id(a) < id(b); });
        }
        // Text that is no number reads as 0, so the page falls back to 1.
        long long page = std::max(1LL, std::atoll(ctx.field("page").c_str()));
        // Between 1 and 50 shops a page; a missing size reads as 0 and becomes 1.
        long long per = std::clamp(std::atoll(ctx.field("num_per_page").c_str()), 1LL, 50LL);
        Json items = Json::array();
        // Page 3 of 20 covers indexes 40 to 59. Past the last shop the items are empty, while the
        // total still counts every shop that matched.
        for (long long i = (page - 1) * per; i < page * per && i < static_cast<long long>(rows.size()); ++i)
            items.push_back(shopJson(ctx, *rows[static_cast<size_t>(i)].shop, rows[static_cast<size_t>(i)].distance));
        return portalOk({{"total", std::to_string(rows.size())}, {"items", items}});
    });

    server.route("POST", "/mall/v2/api/merchant/merchantCategory", [side](const Context& ctx) {
        const Json& fixture = side->get().fixture();
        std::string city = ctx.field("region_name");
        // Uses the same city rule as the shop list, so the numbers shown beside the categories
        // agree with what a sub-category's list returns.
        auto countOf = [&](const std::string& cate) {
            int n = 0;
            for (const auto& s : fixture.value("shops", Json::array()))
                if (inCity(s, city) && s.value("merchant_cate_id", std::string()) == cate) ++n;
            return n;
        };
        Json tops = Json::array();
        for (const auto& top : fixture.value("categories", Json::array())) {
            Json subs = Json::array();
            // A first-level number is the sum of its children: 3 and 5 give 8. A shop filed
            // directly under the first-level id is not part of it.
            int total = 0;
            for (const auto& sub : top.value("items", Json::array())) {
                int n = countOf(sub.value("cate_id", std::string()));
                total += n;
                subs.push_back({{"cate_id", sub.value("cate_id", "")},
                                {"category_name", sub.value("category_name", "")},
                                {"merchantNumber", std::to_string(n)}});
            }
            tops.push_back({{"cate_id", top.value("cate_id", "")},
                            {"category_name", top.value("category_name", "")},
                            {"merchantNumber", std::to_string(total)},
                            {"items", subs}});
        }
        // The whole tree hangs under a root made here, with id "0", which is not an entry of the
        // fixture.
        return portalOk({{"cate_id", "0"}, {"category_name", "全部分类"}, {"items", tops}});
    });

    server.route("POST", "/mall/v2/api/merchant/merchant_city_list", [side](const Context&) {
        Json cities = Json::array();
        for (const auto& c : side->get().fixture().value("cities", Json::array()))
            cities.push_back({{"region_id", c.value("region_id", "")}, {"region_name", c.value("region_name", "")}});
        return portalOk({{"items", cities}});
    });

    // The shop's description as the HTML fragment the detail screen shows.
    server.route(
        "GET", "/mall/v2/api/merchant/get_merchant_info",
        [side](const Context& ctx) -> Reply {
            // An id that is not a number is looked up as 0; a shop that is not found gives a 404
            // page, not a gateway error.
            const Json* s = side->get().shop(std::atoll(ctx.field("merchant_id").c_str()));
            if (!s) return notFound();
            std::string html = "<div class=\"merchant\"><h3>商户介绍</h3><p>" +
                               htmlEscaped(s->value("merchant_description", std::string())) + "</p><p>地址：" +
                               htmlEscaped(s->value("address", std::string())) + "</p>";
            std::string start = s->value("business_hours_start", ""), end = s->value("business_hours_end", "");
            // Opening hours are left out unless both ends are known, so no half-open range is
            // shown.
            if (!start.empty() && !end.empty()) html += "<p>营业时间：" + start + "~" + end + "</p>";
            html += "<p>会员须知：到店出示会员二维码，由商户扫描后享受会员优惠并获赠现金券。</p></div>";
            return Reply::text(html, "text/html; charset=UTF-8");
        },
        RouteOptions::gateway().servingPages());

    // The member's group-buy orders: only the signed-in member's own.
    server.route(
        "POST", "/meituan/orderList.action",
        [side](const Context& ctx) -> Reply {
            std::string buyer = ctx.field("buyerId");
            // The buyer may be left out, but naming another member is refused. The lookup below
            // uses the signed-in id in either case.
            if (!buyer.empty() && buyer != ctx.userId) return Context::fail("403", "无权查看其他会员的订单");
            auto orders = side->get().ordersOf(ctx.userId, ctx.server.now());
            long long page = std::max(1LL, std::atoll(ctx.field("pageNo").c_str()));
            long long size = std::clamp(std::atoll(ctx.field("pageSize").c_str()), 1LL, 50LL);
            Json list = Json::array();
            // The same window as in the shop list: pages count from 1, and one past the end is an
            // empty list.
            for (long long i = (page - 1) * size; i < page * size && i < static_cast<long long>(orders.size()); ++i) {
                const auto& o = orders[static_cast<size_t>(i)];
                // Multiplied in cents and formatted afterwards, so the total carries no rounding
                // from the unit price. It fills all three amount fields, as an order here has no
                // discount or extra charge.
                std::string total = moneyText(o.unitCents * o.quantity);
                // An order is shown as a single item line, which is why the item's id is just the
                // order's id with "-1" added. The update time repeats the creation time.
                list.push_back({{"orderId", o.orderId},
                                {"buyerId", o.buyerId},
                                {"thirdOrderId", o.thirdOrderId},
                                {"orderType", "1"},
                                {"creationTime", o.created},
                                {"itemTotalAmount", total},
                                {"orderPayAmount", total},
                                {"orderToatalAmount", total},
                                {"payStatus", "1"},
                                {"orderStatus", o.status},
                                {"whetherTebi", o.pointsGiven ? "1" : "0"},
                                {"updateTime", o.created},
                                {"orderTbAmount", std::to_string(o.points)},
                                {"orderItemPOList", Json::array({{{"itemId", o.orderId + "-1"},
                                                                  {"productName", o.itemName},
                                                                  {"provider", "美团"},
                                                                  {"originalPrice", moneyText(o.unitCents)},
                                                                  {"discountPrice", moneyText(o.unitCents)},
                                                                  {"quantity", std::to_string(o.quantity)}}})}});
            }
            return Context::ok(list);
        },
        RouteOptions::memberOnly());

    // A merchant voucher redeemed for the signed-in member; a code redeems once.
    server.route(
        "POST", "/mall/v2/api/voucher/add_voucher",
        [side](const Context& ctx) -> Reply {
            // Stricter than the order list: the buyer has to be sent and has to be the signed-in
            // member, so an empty one is refused too.
            if (ctx.field("buyer_id") != ctx.userId) return Context::fail("300", "买家信息与登录会员不符");
            std::string code = ctx.field("voucher_code");
            if (code.empty()) return Context::fail("300", "请提供券码");
            // Count and period of the wrong-code limit come from the server's limits, with 5 and
            // 3600 seconds given as fallbacks.
            auto r =
                side->get().redeem(ctx.userId, code, ctx.server.now(), ctx.server.limit("voucherWrongCodeLimit", 5),
                                   static_cast<double>(ctx.server.limit("voucherWrongCodeSeconds", 3600)));
            // The three refusals have to return before the credit below, which is meant for a
            // redemption that has just succeeded. A new outcome needs its own return here, or it
            // would be credited as well.
            if (r.outcome == VoucherRedemption::Outcome::TooManyWrong)
                return Context::fail("300", "券码错误次数过多，请稍后再试");
            if (r.outcome == VoucherRedemption::Outcome::Unknown) return Context::fail("300", "券码无效");
            if (r.outcome == VoucherRedemption::Outcome::AlreadyUsed) return Context::fail("300", "该券码已使用");
            // The redemption and its coupons are the request's one commit: a stop leaves neither.
            side->creditVoucher(ctx.userId, r.code, std::atoll(r.points.c_str()));
            return portalOk({{"id", r.orderId},
                             {"order_sn", r.orderSn},
                             {"voucher_code", r.code},
                             {"voucher_name", r.name},
                             {"merchant_id", r.storeId},
                             {"merchant_name", r.storeName},
                             {"order_amount", moneyText(r.amountCents)},
                             {"points", r.points},
                             {"buyer_id", ctx.userId},
                             {"created", r.created}});
        },
        RouteOptions::memberOnly());

    // Shop pictures, drawn on request: /shops/img/<storeId>-<n>_<W>X<H>.<jpg|png>.
    server.routePrefix("GET", "/shops/img/", [side](const Context& ctx) -> Reply {
        // The route matches by prefix, so the path is at least that long and substr stays in
        // range.
        std::string name = ctx.path.substr(std::string("/shops/img/").size());
        // For "12-1_300X300.png" the marks stand at 2, 4, 8 and 12. The dot is searched from the
        // end, the others from the front.
        auto dash = name.find('-'), us = name.find('_'), x = name.find('X'), dot = name.rfind('.');
        // The marks must also come in this order, because the lengths passed to substr below are
        // differences between them and would wrap round if negative.
        if (dash == std::string::npos || us == std::string::npos || x == std::string::npos ||
            dot == std::string::npos || !(dash < us && us < x && x < dot))
            return notFound();
        const Json* s = side->get().shop(std::atoll(name.substr(0, dash).c_str()));
        if (!s) return notFound();
        PictureJob job;
        job.kind = "p";
        // Bounds the work a single request can ask for: 2000X5 is drawn as 1024X16, and a size
        // that is no number becomes 16.
        job.width = std::clamp(std::atoi(name.substr(us + 1, x - us - 1).c_str()), 16, 1024);
        job.height = std::clamp(std::atoi(name.substr(x + 1, dot - x - 1).c_str()), 16, 1024);
        // Format and content type both follow from this text and must agree. Anything but "png" is
        // drawn and labelled as JPEG.
        std::string ext = name.substr(dot + 1);
        job.format = ext == "png" ? PictureFormat::Png : PictureFormat::Jpeg;
        job.title = s->value("merchant_cate_name", std::string());
        job.subtitle = s->value("store_name", std::string());
        static const char* kShapes[] = {"pot", "coffee", "bag", "dropper"};
        // Picked by store id, so a shop keeps its shape across all its pictures: 12 % 4 is 0,
        // "pot", and 14 gives "bag". The text before the first dash holds no minus sign, so a
        // negative id does not reach the remainder.
        job.shape = kShapes[std::atoi(name.substr(0, dash).c_str()) % 4];
        job.color = colorFromHex(s->value("color", std::string()));
        // Made from shop and picture number alone, so asking for another size keeps the seed:
        // picture 1 of shop 12 has 12 * 17 + 1 = 205. Seeds are not unique, as shop 1 with picture
        // 17 and shop 2 with picture 0 both give 34.
        job.seed = static_cast<std::uint32_t>(std::atoi(name.substr(0, dash).c_str()) * 17 +
                                              std::atoi(name.substr(dash + 1, us - dash - 1).c_str()));
        return Reply::text(keptPicture(job), ext == "png" ? "image/png" : "image/jpeg");
    });
}

}  // namespace sandbox
