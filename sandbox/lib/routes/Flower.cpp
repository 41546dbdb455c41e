/*
 * Serves a flower shop: its category tree, flowers, delivery areas, orders and drawn pictures. The
 * route handlers and two ledger hooks share one FlowerSide, which opens the shop over its fixture
 * file and the server's state database. A new order is checked against the fixture, stored in the
 * shop, then entered in the ledger if it awaits payment; the hooks bring a payment or a timeout
 * back as a status change. The shop thus holds what was ordered and the ledger what was paid, and
 * a change that concerns both has to reach both. Days and hours are reckoned in China's time
 * throughout.
 */
#include "sandbox/lib/Money.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/flower/FlowerShop.h"
#include "sandbox/lib/mall/PictureDrawing.h"
#include "sandbox/lib/routes/AccountState.h"
#include "sandbox/lib/routes/Payment.h"
#include "sandbox/lib/routes/Routes.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

namespace sandbox {

namespace {

// Paths such as /order/orderList.action are not particular to flowers, so those routes are
// registered under this business code; the area and new-order routes have paths of their own and
// do without it.
constexpr const char* kFlowerBusiness = "04";
// Counted in characters by flowerTextLength, so a Chinese name may have 20 characters although it
// takes 60 bytes. The name limit holds for receiver and giver alike.
constexpr size_t kFlowerNameLimit = 20, kFlowerAddressLimit = 100, kFlowerMessageLimit = 250;
constexpr const char* kAreaPath = "/flower/v2/api/products/AreaCagegory";
constexpr const char* kSubAreaPath = "/flower/v2/api/products/AreaSubCategory";

// A missing file and one that does not parse both come back as an empty object, so callers look up
// keys without handling errors. For employees.json that means no employee is found and the request
// is refused.
Json flowerReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return Json::object();
    // The false turns off exceptions: broken JSON yields a discarded value, which the next line
    // swaps for an empty object.
    Json parsed = Json::parse(in, nullptr, false);
    return parsed.is_discarded() ? Json::object() : parsed;
}

// The shop of one server, opened on first use (the state folder is known by then). An order is
// registered with the ledger once, when placed; the ledger keeps it (and what was paid towards it)
// across restarts, and its type hook moves a paid order on.
struct FlowerSide {
    // A reference, so the server must outlive this object and the handlers that share it.
    Server& server;
    // Guards the opening of the shop, since the first requests may arrive together. Should the
    // constructor throw, the flag stays unset and the next call tries again.
    std::once_flag once;
    std::unique_ptr<FlowerShop> shop;

    explicit FlowerSide(Server& s) : server(s) {}
    // The way to the shop for handlers and hooks alike; reading `shop` directly could find it
    // still null.
    FlowerShop& get() {
        std::call_once(once, [this] {
            shop = std::make_unique<FlowerShop>(flowerReadJson(server.dataDir() / "flower" / "flowers.json"),
                                                server.stateDatabase());
        });
        return *shop;
    }
    // A new order under the ledger's next number, payable at once when it awaits payment.
    FlowerOrder place(FlowerOrder o) {
        // The number comes from the ledger, not the shop, because the same number, as text, is the
        // key under which the ledger's hooks later name the order.
        o.orderId = server.ledger().nextOrderNumber();
        // The shop stores the order before the ledger hears of it. The other way round, a payment
        // could reach the paid hook while byId still finds nothing, and the hook would throw. From
        // here on the returned copy is used, as it carries the order code.
        FlowerOrder placed = get().place(std::move(o));
        // Status 1 is the one that awaits payment. Seeded orders that are already paid, finished
        // or cancelled stop here and never become payable.
        if (placed.status != 1) return placed;
        PayableOrder p;
        p.memberId = placed.memberId;
        p.cashierType = cashier::kFlower;
        p.orderId = std::to_string(placed.orderId);
        p.orderCode = placed.orderCode;
        p.amountCents = placed.amountCents();
        p.points = placed.pointsEach * placed.quantity * 100;
        server.ledger().add(p);
        return placed;
    }
    // The coupons a paid order gives ("赠送现金券"), once per order.
    void creditGift(const std::string& orderId) {
        // The ledger names orders by text. An id with anything after its digits, such as "12x",
        // leaves `end` on the "x" and gives nothing.
        char* end = nullptr;
        long long id = std::strtoll(orderId.c_str(), &end, 10);
        if (!end || *end) return;
        // The gift counts per piece: 30 points each and a quantity of 2 credit 60. A flower with
        // no points credits nothing. The key is built from the order id, so a repeated payment
        // notice meets the same key again.
        if (auto o = get().byId(id); o && o->pointsEach > 0)
            server.ledger().creditCouponsOnce(o->memberId, o->pointsEach * o->quantity, orderGiftKey("flower", orderId),
                                              MoveNote{"鲜花", "鲜花订单赠送现金券 " + o->orderCode, o->orderCode});
    }
};

// Reads a whole text as a number or gives the fallback: "12" is 12, while "" and "12a" give the
// fallback. A sign is accepted, so callers check the range themselves, and a number too large for
// a long comes back as the largest long.
long flowerNumber(const std::string& text, long fallback) {
    if (text.empty()) return fallback;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    return end && !*end ? v : fallback;
}

// The sandbox's day and hour in China.
std::tm chinaTm(double when) {
    // The shift by eight hours is made before the UTC conversion, so the fields read as China's
    // wall clock whatever zone the host is set to: second 0 becomes 1970-01-01 08:00. China keeps
    // no summer time, so a fixed shift is enough. The result must not be turned back into seconds
    // without taking the eight hours off.
    std::time_t secs = static_cast<std::time_t>(when) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    return tm;
}

// The fixed width, with zeros in front, lets days be compared as plain text, which deliverableDay
// relies on.
std::string dayText(const std::tm& tm) {
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

// Characters, not bytes, of a UTF-8 text.
size_t flowerTextLength(const std::string& text) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character and are skipped, so what is counted is the
    // first byte of each: "鲜花" is 6 bytes and counts 2.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// A real "yyyy-MM-dd" day from today up to six months on (China's calendar).
bool deliverableDay(const std::string& day, const std::tm& today) {
    // The length is tested first, so the indexes used here and below exist. With the digit check
    // after it, atoi sees nothing but digits.
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (day[i] < '0' || day[i] > '9') return false;
    std::tm tm{};
    tm.tm_year = std::atoi(day.substr(0, 4).c_str()) - 1900;
    tm.tm_mon = std::atoi(day.substr(5, 2).c_str()) - 1;
    tm.tm_mday = std::atoi(day.substr(8, 2).c_str());
    std::tm normal = tm;
    // Called for its side effect: timegm rewrites the fields into a real date, and a day that was
    // real already comes back unchanged.
    timegm(&normal);
    if (dayText(normal) != day) return false;  // 02-30 and 13-01 come back as other days
    std::tm last = today;
    // The month may run past December, and timegm carries it into the next year. A day the target
    // month lacks rolls forward: from 2024-08-31 the sum is 31 February 2025, so the last day
    // allowed is 2025-03-03.
    last.tm_mon += 6;
    timegm(&last);
    // Both ends count, so today itself passes here; whether it is too late in the day is for the
    // order route to decide.
    return day >= dayText(today) && day <= dayText(last);
}

// The chosen day at the start of its delivery hours (09:00 in China), in seconds since 1970.
std::int64_t deliverySeconds(const std::string& day) {
    std::tm tm{};
    // A text of another length gives 0 instead of a time; the order route has already put its day
    // through deliverableDay.
    if (day.size() != 10) return 0;
    tm.tm_year = std::atoi(day.substr(0, 4).c_str()) - 1900;
    tm.tm_mon = std::atoi(day.substr(5, 2).c_str()) - 1;
    tm.tm_mday = std::atoi(day.substr(8, 2).c_str());
    // timegm takes the day's midnight as UTC, which is 08:00 in China, so one more hour makes
    // 09:00.
    return static_cast<std::int64_t>(timegm(&tm)) + 3600;
}

// A moment in China's time to the second, as the order replies show it.
std::string timeText(double when) {
    std::tm tm = chinaTm(when);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// The name built here is what the picture route at the end takes apart again: "F1001" at 300 gives
// F1001_300X300.jpg. Change the two together.
std::string pictureOf(const std::string& base, const std::string& id, int size) {
    return base + "/flower/img/" + id + "_" + std::to_string(size) + "X" + std::to_string(size) + ".jpg";
}

// The member's enterprise: its id when it is a whole number of 1 or more, else "".
std::string enterpriseOf(const Context& ctx) {
    // There may be no member record, which counts as no enterprise. The id is returned as the text
    // it was stored as, since the order route compares it with the request's text.
    std::string id = ctx.member ? ctx.member->value("enterpriseId", std::string()) : std::string();
    return flowerNumber(id, 0) >= 1 ? id : std::string();
}

// A flower as the category page lists it; `f` is an entry of the fixture, and price and points are
// passed on just as they stand there.
Json summaryOf(const std::string& base, const Json& f) {
    return Json{{"productId", f["productId"]},
                {"productName", f["productName"]},
                {"productPicUrl", pictureOf(base, f["productId"], 300)},
                {"price", f["price"]},
                {"points", f["points"]},
                {"expandedResponse", {{"flowerLanguage", f["flowerLanguage"]}}}};
}

// What is still to pay: the total less what was paid, while the order awaits payment.
std::int64_t flowerDue(Server& server, const FlowerOrder& o) {
    // Four cases follow: an order past status 1 owes nothing; one the ledger does not know owes
    // its full total; one the ledger knows as unpaid owes what is left after part payments; any
    // other ledger state owes nothing. The last matters when the ledger has moved on and the
    // shop's status has not yet followed.
    if (o.status != 1) return 0;
    auto payable = server.ledger().find(cashier::kFlower, std::to_string(o.orderId));
    if (!payable) return o.amountCents();
    return payable->status == PayStatus::Unpaid ? std::max<std::int64_t>(0, payable->dueCents()) : 0;
}

// Builds the order from its own stored fields, not from the fixture, so name and price appear as
// they were when it was placed. Numbers and amounts go out as text, and just one item and one
// address are listed, as an order holds one kind of flower.
Json orderJson(Server& server, const FlowerOrder& o) {
    const std::string base = server.baseUrl();
    Json address{{"realName", o.receiverName},
                 {"mobile", o.receiverPhone},
                 {"cityName", o.cityName},
                 {"province", o.provinceId},
                 {"type", "1"},
                 {"address", o.receiverAddress},
                 {"city", o.cityId},
                 {"provinceName", o.provinceName},
                 {"region", o.regionId},
                 {"regionName", o.regionName}};
    // The total for the order, while the item below shows the points of one piece: 30 points and a
    // quantity of 2 give 60 here and "30" there.
    std::int64_t points = o.pointsEach * o.quantity;
    Json item{{"productId", o.productId},
              {"quantity", std::to_string(o.quantity)},
              {"pictureSmallUrl", pictureOf(base, o.productId, 160)},
              {"orderItemId", std::to_string(o.orderId) + "01"},
              {"productDesc", o.productDesc},
              {"packingDesc", "韩式雾面纸包装"},
              {"pictureMiddleUrl", pictureOf(base, o.productId, 300)},
              {"productName", o.productName},
              {"bless", o.bless},
              {"productCode", o.skuId},
              {"price", moneyText(o.priceCents)},
              {"points", std::to_string(o.pointsEach)},
              {"pictureBigUrl", pictureOf(base, o.productId, 600)}};
    // Indexed by status, with an empty entry at 0 because the statuses start at 1. The range check
    // at its use must grow with the table, or a new status would show as blank.
    static const char* const kShow[] = {"", "未支付", "已支付", "配送中", "已签收", "订单完成", "订单取消", "已退货"};
    return Json{{"presentName", o.presentName},
                {"presentPhone", o.presentPhone},
                {"buyerNick", o.buyerNick},
                {"status", std::to_string(o.status)},
                {"updatedTime", timeText(o.createdAt)},
                {"orderItemPOList", Json::array({item})},
                {"buyerMobile", o.buyerMobile},
                {"orderTotalAmount", moneyText(o.amountCents())},
                {"creationTime", timeText(o.createdAt)},
                {"orderTbAmount", std::to_string(points)},
                {"orderShowStatus", o.status >= 1 && o.status <= 7 ? kShow[o.status] : ""},
                {"orderCode", o.orderCode},
                {"orderPayAmount", moneyText(o.amountCents())},
                // The cashier takes this when it is above 0: what is still due.
                {"orderCash", moneyText(flowerDue(server, o))},
                {"walletAmount", "0"},
                {"walletStatus", "0"},
                {"buyerId", o.memberId},
                {"remark", o.bless},
                {"isEnterprise", o.enterpriseId.empty() ? "0" : o.enterpriseId},
                {"orderId", std::to_string(o.orderId)},
                {"shippingTime", o.deliveryTime + " 09:00-18:00"},
                {"deliveryTime", std::to_string(deliverySeconds(o.deliveryTime))},
                {"orderType", std::to_string(o.orderType)},
                {"deliveryAddressPOList", Json::array({address})}};
}

// Earlier orders of the walks' members, made the first time their list is read: every status,
// enough for three pages of five.
void seedOrders(FlowerSide& side, const Context& ctx, const std::string& memberId) {
    FlowerShop& shop = side.get();
    const Json& seeds = shop.fixture()["seedMembers"];
    if (!seeds.is_array() || std::find(seeds.begin(), seeds.end(), memberId) == seeds.end()) return;
    // Asked before any order is made, and only for members the fixture lists, so reading the list
    // again does not add a second dozen.
    if (!shop.firstSeed(memberId)) return;
    auto record = ctx.server.member(memberId);
    // One status per order, oldest first. The closing 1 is the one unpaid order, which place()
    // therefore also enters in the ledger, so it can be paid or cancelled like a real one.
    const int statuses[] = {5, 6, 7, 4, 3, 2, 5, 6, 5, 4, 7, 1};
    const char* const blessings[] = {"生日快乐，愿你天天开心！", "",       "谢谢你一直以来的照顾。",
                                     "祝妈妈身体健康，万事如意", "想你了", "恭喜乔迁之喜！"};
    const Json& flowers = shop.fixture()["flowers"];
    // The orders lie three days apart from 40 days ago, so the twelfth, at 33 days further on, is
    // 7 days old.
    double when = ctx.server.now() - 40 * 86400.0;
    for (int i = 0; i < 12; ++i) {
        // Steps through the flowers by threes and wraps at the end of the list, so a short list
        // repeats flowers instead of running out.
        const Json& f = flowers[static_cast<size_t>(i * 3) % flowers.size()];
        FlowerOrder o;
        o.memberId = memberId;
        o.buyerNick = record ? record->value("realName", std::string()) : std::string();
        o.buyerMobile = record ? record->value("mobilePhone", std::string()) : std::string();
        o.status = statuses[i];
        o.productId = f["productId"];
        o.skuId = f["skuId"];
        o.productName = f["productName"];
        o.productDesc = f["productDesc"];
        o.quantity = 1 + i % 2;
        o.priceCents = parseMoney(f["price"].get<std::string>()).value_or(0);
        o.pointsEach = flowerNumber(f["points"], 0);
        o.bless = blessings[i % 6];
        o.createdAt = when + i * 3 * 86400.0;
        // Delivery is the China day after the order was made.
        o.deliveryTime = dayText(chinaTm(o.createdAt + 86400));
        o.anonymous = i % 3 == 0;
        o.receiverName = i % 2 ? "刘洋" : "陈静";
        o.receiverPhone = i % 2 ? "13701012347" : "13701012346";
        o.provinceId = "440000";
        o.provinceName = "广东省";
        o.cityId = "440300";
        o.cityName = "深圳市";
        o.regionId = i % 2 ? "440302" : "440301";
        o.regionName = i % 2 ? "南山区" : "福田区";
        o.receiverAddress = i % 2 ? "科技园南区高新南七道18号" : "福华三路88号卓越时代广场2座1601";
        // Goes through the side, not straight to the shop, so seeded orders take their numbers
        // from the same ledger sequence as real ones.
        side.place(o);
    }
}

// The userId field is optional, but one that is sent must match the session's member. Handlers
// then work with ctx.userId, never with the field.
bool asksOwnMember(const Context& ctx) {
    std::string named = ctx.field("userId");
    return named.empty() || named == ctx.userId;
}

}  // namespace

void registerFlowerRoutes(Server& server) {
    // Each handler and hook below holds its own share of this pointer, so the shop lives as long
    // as any of them can be called, well after this function has returned.
    auto side = std::make_shared<FlowerSide>(server);
    // Also an order paid after a restart: the ledger keeps the order, this moves the shop's on.
    server.ledger().onPaid(cashier::kFlower, [side](const PayableOrder& paid) {
        // An id that is not a number, or that the shop has no order for, is thrown back as an
        // unknown order before any status changes or coupons are given.
        char* end = nullptr;
        long long id = std::strtoll(paid.orderId.c_str(), &end, 10);
        if (!end || *end || !side->get().byId(id)) throw paidOrderUnknown();
        // Moves the order from unpaid to paid; the coupons come after it.
        side->get().moveStatus(id, 1, 2);
        side->creditGift(paid.orderId);
    });
    server.ledger().closeUnpaidAfter(cashier::kFlower,
                                     static_cast<double>(server.limit("flowerUnpaidCloseMinutes", 120)) * 60,
                                     [side](const PayableOrder& closed) {
                                         // The limit is set in minutes and handed over in seconds,
                                         // 120 becoming 7200. On closing, the order goes from
                                         // unpaid to cancelled; an id that does not read as a
                                         // number is passed over without an error.
                                         char* end = nullptr;
                                         long long id = std::strtoll(closed.orderId.c_str(), &end, 10);
                                         if (end && !*end) side->get().moveStatus(id, 1, 6);
                                     });

    // The category tree: the shop's root "1" with its types and their sub-categories.
    server.routeForBusiness("POST", "/category/queryCategory.action", kFlowerBusiness, [side](const Context& ctx) {
        const std::string base = ctx.server.baseUrl();
        std::string root = ctx.field("categoryId");
        // The shop has a single root, so a blank categoryId means the same as "1" and any other is
        // refused.
        if (!root.empty() && root != "1") return Context::fail("300", "分类不存在");
        Json types = Json::array();
        for (const auto& t : side->get().fixture()["types"]) {
            // The "c" put before a sub-category's id keeps its picture name apart from a flower's;
            // the picture route looks for that letter.
            Json children = Json::array();
            for (const auto& c : t["children"])
                children.push_back(
                    Json{{"categoryId", c["categoryId"]},
                         {"categoryName", c["categoryName"]},
                         {"categoryPicUrl", pictureOf(base, "c" + c["categoryId"].get<std::string>(), 600)},
                         {"children", Json::array()}});
            types.push_back(
                Json{{"categoryId", t["categoryId"]}, {"categoryName", t["categoryName"]}, {"children", children}});
        }
        return Context::ok(Json{{"categoryId", "1"}, {"categoryName", "鲜花"}, {"children", types}});
    });

    // A category's flowers, a page at a time.
    server.routeForBusiness("POST", "/product/searchProduct.action", kFlowerBusiness, [side](const Context& ctx) {
        std::string category;
        // The filter arrives as JSON text inside a form field. If the text is missing or broken,
        // or its categoryId is not a string, the category stays empty and the request still goes
        // on.
        if (std::string text = ctx.field("expandedRequest"); !text.empty()) {
            Json parsed = Json::parse(text, nullptr, false);
            if (parsed.is_object() && parsed.contains("categoryId") && parsed["categoryId"].is_string())
                category = parsed["categoryId"];
        }
        long pageNo = std::max(1L, flowerNumber(ctx.field("pageNo"), 1));
        long pageSize = flowerNumber(ctx.field("pageSize"), 10);
        // A size outside 1 to 50 goes back to 10 rather than to the nearest limit, so asking for
        // 500 gives 10.
        if (pageSize < 1 || pageSize > 50) pageSize = 10;
        auto found = side->get().flowersIn(category);
        Json items = Json::array();
        // Page 2 of 10 covers indexes 10 to 19, cut short where the list ends. A page past the end
        // is empty, while totalCount still gives the size of the whole category.
        for (long i = (pageNo - 1) * pageSize; i < pageNo * pageSize && i < static_cast<long>(found.size()); ++i)
            items.push_back(summaryOf(ctx.server.baseUrl(), *found[static_cast<size_t>(i)]));
        return Context::ok(Json{{"pagePO", {{"items", items}, {"totalCount", std::to_string(found.size())}}}});
    });

    // One flower with its SKU, pictures, language and description.
    server.routeForBusiness("POST", "/product/getProductInfo.action", kFlowerBusiness, [side](const Context& ctx) {
        const Json* f = side->get().flower(ctx.field("productId"));
        if (!f) return Context::fail("300", "商品不存在或已下架");
        const std::string base = ctx.server.baseUrl();
        const std::string id = (*f)["productId"];
        Json pictures = Json::array();
        // Both entries use the same picture; only their index differs.
        for (int n = 0; n < 2; ++n)
            pictures.push_back(Json{{"index", std::to_string(n)}, {"imageUrl", pictureOf(base, id, 600)}});
        Json sku{{"productSKUId", (*f)["skuId"]},
                 {"marketPrice", (*f)["marketPrice"]},
                 {"price", (*f)["price"]},
                 {"points", (*f)["points"]},
                 {"stock", "99"},
                 {"productSKUImagArray", pictures}};
        return Context::ok(Json{{"businessType", kFlowerBusiness},
                                {"productId", id},
                                {"productCode", (*f)["productCode"]},
                                {"productName", (*f)["productName"]},
                                {"productSKUArray", Json::array({sku})},
                                {"expandedResponse",
                                 {{"flowerDescription", (*f)["flowerDescription"]},
                                  {"flowerLanguage", (*f)["flowerLanguage"]},
                                  {"flowerPicUrl", pictureOf(base, id, 600)}}}});
    });

    // Delivery areas through the gateway proxy: provinces, and the areas inside one area.
    server.route("POST", kAreaPath, [side](const Context&) {
        // "0" is the parent id of the provinces, the top of the area tree.
        Json list = Json::array();
        for (const auto* a : side->get().areasUnder("0")) list.push_back(*a);
        return Context::ok(list);
    });
    server.route("POST", kSubAreaPath, [side](const Context& ctx) {
        std::string parent = ctx.field("ParentID");
        // "0" is refused because provinces have their own route. An unknown area is refused too,
        // so an empty list means a known area with nothing beneath it.
        if (parent.empty() || parent == "0" || !side->get().area(parent)) return Context::fail("300", "区域不存在");
        Json list = Json::array();
        for (const auto* a : side->get().areasUnder(parent)) list.push_back(*a);
        return Context::ok(list);
    });

    // A new order: the price from the shop's own list, the area checked against its tree.
    server.route(
        "POST", "/order/addFlowerOrder.action",
        [side](const Context& ctx) -> Reply {
            if (!asksOwnMember(ctx)) return Context::fail("300", "用户信息不一致");
            FlowerShop& shop = side->get();
            Json items = Json::parse(ctx.field("orderItemList"), nullptr, false);
            // An order holds one kind of flower, so a list of two items is refused as a whole
            // rather than cut to its first.
            if (!items.is_array() || items.size() != 1 || !items[0].is_object())
                return Context::fail("300", "订单商品有误");
            const Json& item = items[0];
            const Json* f = shop.flowerBySku(item.value("productSKUCode", std::string()));
            if (!f) return Context::fail("300", "商品不存在或已下架");
            // The quantity must be a JSON whole number. A text such as "2", a fraction or a
            // missing value becomes 0 and fails the range check that follows.
            std::int64_t quantity = item.contains("quantity") && item["quantity"].is_number_integer()
                                        ? item["quantity"].get<std::int64_t>()
                                        : 0;
            if (quantity < 1 || quantity > 99) return Context::fail("300", "购买数量有误");
            // Read once, so the day check and the hour check below judge the same moment even
            // around midnight.
            std::tm now = chinaTm(ctx.server.now());
            std::string today = dayText(now);
            std::string day = ctx.field("deliveryTime");
            if (!deliverableDay(day, now)) return Context::fail("300", "配送日期有误");
            // Same-day orders close at 17:00 in China: at 16:59 today is still accepted, a minute
            // later it is not. Later days have no such limit.
            if (day == today && now.tm_hour >= 17)
                return Context::fail("300", "当前时间已经无法今日送达，请重新选择送花时间");
            const Json* province = shop.area(ctx.field("provinceId"));
            const Json* city = shop.area(ctx.field("cityId"));
            const Json* region = shop.area(ctx.field("regionId"));
            // Three known ids are not enough; they must form one chain, region under city under
            // province under "0". A region of another city fails here. The null tests have to stay
            // in front, as the rest reads through the pointers.
            if (!province || !city || !region || (*city)["parent_id"] != (*province)["id"] ||
                (*region)["parent_id"] != (*city)["id"] || (*province)["parent_id"] != "0")
                return Context::fail("300", "请选择完整的配送区域");
            if (ctx.field("receiverName").empty() || ctx.field("receiverPhone").empty() ||
                ctx.field("receiverAddress").empty())
                return Context::fail("300", "请完善收货人信息");
            // What is kept and shown again is held to what a form lets a member type.
            if (flowerTextLength(ctx.field("receiverName")) > kFlowerNameLimit ||
                !acct::validPhone(ctx.field("receiverPhone")) ||
                flowerTextLength(ctx.field("receiverAddress")) > kFlowerAddressLimit)
                return Context::fail("300", "收货人信息有误");
            // The giver may be left out, but a phone that is given must be valid.
            if (flowerTextLength(ctx.field("presentName")) > kFlowerNameLimit ||
                (!ctx.field("presentPhone").empty() && !acct::validPhone(ctx.field("presentPhone"))))
                return Context::fail("300", "赠送人信息有误");
            // Must come before the length check: value() throws when "bless" is there but is not a
            // string.
            if (item.contains("bless") && !item["bless"].is_string()) return Context::fail("300", "订单商品有误");
            if (flowerTextLength(item.value("bless", std::string())) > kFlowerMessageLimit)
                return Context::fail("300", "祝福语不能超过250个字");
            std::string enterprise = ctx.field("isEnterprise");
            // A blank field is a personal purchase. A member with no enterprise yields "" from
            // enterpriseOf, so any id they send fails to match.
            if (!enterprise.empty() && enterprise != enterpriseOf(ctx))
                return Context::fail("300", "您不是该企业的员工，不能使用企业消费");
            FlowerOrder o;
            o.memberId = ctx.userId;
            o.buyerNick = ctx.member ? ctx.member->value("realName", std::string()) : std::string();
            o.buyerMobile = ctx.member ? ctx.member->value("mobilePhone", std::string()) : std::string();
            o.enterpriseId = enterprise;
            // Flower and area details are copied into the order, which lets orderJson show it
            // later without looking them up again.
            o.productId = (*f)["productId"];
            o.skuId = (*f)["skuId"];
            o.productName = (*f)["productName"];
            o.productDesc = (*f)["productDesc"];
            o.quantity = quantity;
            o.priceCents = parseMoney((*f)["price"].get<std::string>()).value_or(0);
            o.pointsEach = flowerNumber((*f)["points"], 0);
            o.bless = item.value("bless", std::string());
            o.deliveryTime = day;
            // Only an explicit "0" names the giver; a missing field counts as anonymous.
            o.anonymous = ctx.field("isAnonymous") != "0";
            o.presentName = ctx.field("presentName");
            o.presentPhone = ctx.field("presentPhone");
            o.receiverName = ctx.field("receiverName");
            o.receiverPhone = ctx.field("receiverPhone");
            o.receiverAddress = ctx.field("receiverAddress");
            o.provinceId = (*province)["id"];
            o.provinceName = (*province)["name"];
            o.cityId = (*city)["id"];
            o.cityName = (*city)["name"];
            o.regionId = (*region)["id"];
            o.regionName = (*region)["name"];
            o.createdAt = ctx.server.now();
            // A submission sent again (a replay) places nothing.
            if (!ctx.firstSubmission()) return Context::fail("300", "订单已提交，请勿重复提交");
            FlowerOrder placed = side->place(o);
            return Context::ok(Json::array({Json{{"orderId", std::to_string(placed.orderId)},
                                                 {"orderCode", placed.orderCode},
                                                 {"created", timeText(placed.createdAt)},
                                                 {"receiver_name", placed.receiverName},
                                                 {"receiver_phone", placed.receiverPhone},
                                                 {"province", placed.provinceName},
                                                 {"city", placed.cityName},
                                                 {"district", placed.regionName},
                                                 {"receiver_address", placed.receiverAddress},
                                                 {"orderTotalAmount", moneyText(placed.amountCents())},
                                                 {"status", "1"},
                                                 {"user_name", placed.buyerNick},
                                                 {"order_type", "0"}}}));
        },
        RouteOptions::memberOnly());

    // A page of the member's orders, or of one employee's for the enterprise account.
    server.routeForBusiness(
        "POST", "/order/orderList.action", kFlowerBusiness,
        [side](const Context& ctx) -> Reply {
            if (!asksOwnMember(ctx)) return Context::fail("300", "用户信息不一致");
            std::string whose = ctx.userId;
            if (std::string employee = ctx.field("employeeId"); !employee.empty()) {
                // The staff file maps a manager's member id to a list of employees. Both must
                // hold: the caller's userType is "2" and the employee stands in the caller's own
                // list. It is read on each such request, so a change to it shows without a
                // restart.
                bool manager = ctx.member && ctx.member->value("userType", std::string()) == "2";
                Json staff = flowerReadJson(ctx.server.dataDir() / "employees.json");
                bool mine = false;
                if (manager && staff.contains(ctx.userId) && staff[ctx.userId].is_array())
                    for (const auto& e : staff[ctx.userId])
                        if (e.value("user_id", std::string()) == employee) mine = true;
                if (!mine) return Context::fail("300", "无权查看该员工的订单");
                whose = employee;
            }
            // Seeds whoever's list is being read, so an employee's sample orders also appear when
            // the enterprise account looks first. It has to run before the page is fetched.
            seedOrders(*side, ctx, whose);
            long pageNo = std::max(1L, flowerNumber(ctx.field("pageNo"), 1));
            long pageSize = flowerNumber(ctx.field("pageSize"), 5);
            if (pageSize < 1 || pageSize > 50) pageSize = 5;
            Json list = Json::array();
            // A page far past the end is empty, its offset never overflowing.
            const long offset = pageNo - 1 > LONG_MAX / pageSize ? LONG_MAX : (pageNo - 1) * pageSize;
            for (const auto& o : side->get().ordersOf(whose, offset, pageSize))
                list.push_back(orderJson(ctx.server, o));
            return Context::ok(list);
        },
        RouteOptions::memberOnly());

    // Cancelling an unpaid order of the member: what was already paid towards it goes back.
    server.routeForBusiness(
        "POST", "/order/cancelOrder.action", kFlowerBusiness,
        [side](const Context& ctx) -> Reply {
            if (!asksOwnMember(ctx)) return Context::fail("300", "用户信息不一致");
            auto order = side->get().byCode(ctx.field("orderCode"));
            // Another member's order and a deleted one get the same answer as a code that does not
            // exist.
            if (!order || order->memberId != ctx.userId || order->deleted) return Context::fail("300", "订单不存在");
            if (order->status != 1) return Context::fail("300", "订单当前状态不能取消");
            // The ledger goes first because it has the last word on payment: if it refuses, the
            // order keeps its status. Marked cancelled beforehand, an order paid in that moment
            // would show as cancelled while its money was kept.
            auto closed = ctx.server.ledger().cancel(cashier::kFlower, std::to_string(order->orderId), ctx.userId);
            if (!closed) return Context::fail("300", "订单当前状态不能取消");
            side->get().setStatus(order->orderId, 6);
            return Context::ok("订单已取消");
        },
        RouteOptions::memberOnly());

    // Deleting a finished, cancelled or returned order from the member's list.
    server.routeForBusiness(
        "POST", "/order/deleteOrder.action", kFlowerBusiness,
        [side](const Context& ctx) -> Reply {
            if (!asksOwnMember(ctx)) return Context::fail("300", "用户信息不一致");
            auto order = side->get().byCode(ctx.field("orderCode"));
            if (!order || order->memberId != ctx.userId || order->deleted) return Context::fail("300", "订单不存在");
            // Statuses 5 to 7 are finished, cancelled and returned. An order still unpaid, paid,
            // on its way or just signed for stays in the list.
            if (order->status < 5 || order->status > 7) return Context::fail("300", "订单当前状态不能删除");
            // The order is marked, not erased; the `deleted` test above then treats it as not
            // there.
            side->get().markDeleted(order->orderId);
            return Context::ok(Json{{"code", "200"}});
        },
        RouteOptions::memberOnly());

    // Pictures of flowers ("F1001") and categories ("c1101"): /flower/img/<id>_<W>X<H>.<jpg|png>.
    server.routePrefix("GET", "/flower/img/", [side](const Context& ctx) {
        std::string name = ctx.path.substr(std::string("/flower/img/").size());
        // In "F1001_300X300.jpg" these are 5, 9 and 13, so the id is what stands before 5, the
        // width lies between 5 and 9, and the height between 9 and 13.
        auto us = name.find('_'), x = name.find('X'), dot = name.rfind('.');
        std::string id = us == std::string::npos ? std::string() : name.substr(0, us);
        const Json* f = side->get().flower(id);
        const Json* category = nullptr;
        // Flowers are tried first. Just the sub-categories are searched, not the types above them,
        // in step with the tree route, which gives pictures to sub-categories alone.
        if (!f && id.size() > 1 && id[0] == 'c')
            for (const auto& t : side->get().fixture()["types"])
                for (const auto& c : t["children"])
                    if (c["categoryId"] == id.substr(1)) category = &c;
        // The marks must come in the order "_", "X", "."; otherwise the substr lengths below would
        // wrap round to huge values. Without a "_", `us` is the largest size_t, so x < us refuses
        // that name as well.
        if ((!f && !category) || x == std::string::npos || dot == std::string::npos || x < us || dot < x) {
            Reply r = Reply::text("<html><body><h1>404 Not Found</h1></body></html>", "text/html; charset=UTF-8");
            r.httpStatus = 404;
            return r;
        }
        PictureJob job;
        job.kind = "p";
        // A size that is not a number becomes 300, and the result is held between 16 and 1024, so
        // "5000" draws at 1024.
        job.width = std::clamp(static_cast<int>(flowerNumber(name.substr(us + 1, x - us - 1), 300)), 16, 1024);
        job.height = std::clamp(static_cast<int>(flowerNumber(name.substr(x + 1, dot - x - 1), 300)), 16, 1024);
        std::string ext = name.substr(dot + 1);
        job.format = ext == "png" ? PictureFormat::Png : PictureFormat::Jpeg;
        job.shape = "flower";
        if (f) {
            // Keeps the part of the name before the "·". Without one, find gives npos and substr
            // keeps the whole name.
            job.title =
                (*f)["productName"].get<std::string>().substr(0, (*f)["productName"].get<std::string>().find("·"));
            job.color = colorFromHex((*f)["color"]);
            // The digits after the first letter, 1001 for "F1001", so the seed depends on the id
            // alone and is the same at each size.
            job.seed = static_cast<std::uint32_t>(flowerNumber(id.substr(1), 1));
        } else {
            job.title = (*category)["categoryName"];
            job.color = colorFromHex((*category)["color"]);
            job.seed = static_cast<std::uint32_t>(flowerNumber(id.substr(1), 1));
        }
        return Reply::text(keptPicture(job), ext == "png" ? "image/png" : "image/jpeg");
    });
}

}  // namespace sandbox
