#include "sandbox/lib/OnFirstUse.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/StateDatabase.h"
#include "sandbox/lib/mall/AfterSaleCases.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/MallState.h"
#include "sandbox/lib/routes/AccountState.h"
#include "sandbox/lib/routes/Payment.h"
#include "sandbox/lib/routes/Routes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>

namespace sandbox {

namespace {

// Refusal statuses of the order routes.
// The reply key of an order line's attribute line, as the gateway names it.
constexpr const char* kAttributesListKey = "specifications";
// A comment names the line's attribute text with the singular of that key.
const std::string kAttributesKey(kAttributesListKey, std::char_traits<char>::length(kAttributesListKey) - 1);
constexpr const char* kBadRequest = "400";
constexpr const char* kNoOrder = "404";
constexpr const char* kWrongState = "409";
constexpr const char* kChangedAmount = "412";
constexpr const char* kCouponsShort = "29901002";

Json orderRefuse(const std::string& status, const std::string& message) {
    Json reply = Context::fail(status, message);
    reply["suggestMsg"] = message;
    return reply;
}

Json orderRefuse(const OrderAction& action) {
    return orderRefuse(action.outcome == OrderAction::Outcome::NotFound ? kNoOrder : kWrongState, action.message);
}

// Region names by id, from the address picker's tree: name, parent and level.
struct OrderRegion {
    std::string name, parent;
    int level = 0;
};
using OrderRegions = std::map<std::string, OrderRegion>;

void orderIndexRegions(const Json& nodes, const std::string& parent, int level, OrderRegions& out) {
    if (!nodes.is_array()) return;
    for (const auto& n : nodes) {
        std::string id = n.value("regionId", std::string());
        out[id] = OrderRegion{n.value("regionName", std::string()), parent, level};
        if (n.contains("children")) orderIndexRegions(n["children"], id, level + 1, out);
    }
}

// The member's own address book entry (the address routes keep the books in the server state).
std::optional<Json> orderMemberAddress(Server& server, const std::string& memberId, const std::string& addressId) {
    if (addressId.empty()) return std::nullopt;
    return server.withState([&](Json& root) -> std::optional<Json> {
        auto books = root.find("addresses");
        if (books == root.end() || !books->is_object()) return std::nullopt;
        auto book = books->find(memberId);
        if (book == books->end() || !book->is_array()) return std::nullopt;
        for (const auto& a : *book)
            if (a.is_object() && a.value("addressId", std::string()) == addressId) return a;
        return std::nullopt;
    });
}

// The address as an order keeps it: the book entry with its region spelled out.
Json orderAddressSnapshot(const OrderRegions& regions, const Json& entry) {
    std::string regionId = entry.value("regionId", std::string());
    Json a{{"addressId", entry.value("addressId", std::string())},
           {"consignee", entry.value("consignee", std::string())},
           {"regionId", regionId},
           {"regionName", ""},
           {"provinceName", ""},
           {"cityName", ""},
           {"areaName", ""},
           {"provinceId", ""},
           {"cityId", ""},
           {"areaId", ""},
           {"address", entry.value("address", std::string())},
           {"phoneMobile", entry.value("phoneMobile", std::string())},
           {"zipcode", entry.value("zipcode", std::string())}};
    if (auto it = regions.find(regionId); it != regions.end()) a["regionName"] = it->second.name;
    for (std::string at = regionId; !at.empty();) {
        auto it = regions.find(at);
        if (it == regions.end()) break;
        // Names and codes both: an after-sale application sends the codes back as its contact region.
        const int level = it->second.level;
        a[level == 1 ? "provinceName" : level == 2 ? "cityName" : "areaName"] = it->second.name;
        a[level == 1 ? "provinceId" : level == 2 ? "cityId" : "areaId"] = at;
        at = it->second.parent;
    }
    return a;
}

// What a line offers the member now, from its child order's status and its comments and cases.
Json orderLineJson(const Catalogue& catalogue, const ChildOrderRow& child, const OrderLineRow& line,
                   const std::string& base) {
    const int s = child.status;
    const bool received = s == orderstatus::kAwaitingReceipt || s == orderstatus::kCompleted;
    const bool paid = received || s == orderstatus::kAwaitingShipment;
    int evaluable = 0;
    if (s == orderstatus::kCompleted) evaluable = line.comments == 0 ? 1 : line.followUps == 0 ? 2 : 3;
    std::int64_t returnable = paid ? std::max<std::int64_t>(0, line.quantity - line.casePieces) : 0;
    const MallGoods* goods = catalogue.goodsById(line.productId);
    bool guarantee = goods && goods->priceGuarantee;
    std::string picture = Catalogue::resolve(Json(line.pictureBase), base).get<std::string>();

    Json j = Json::object();
    j["businessType"] = "01";
    j["orderItemId"] = std::to_string(line.lineId);
    j["orderId"] = std::to_string(child.orderId);
    j["price"] = moneyText(line.unitAmount);
    j["points"] = std::to_string(line.unitPoints);
    j["isEvaluable"] = std::to_string(evaluable);
    j["productId"] = line.productId;
    // The product detail opens with this code as the goods id.
    j["productCode"] = line.productId;
    j["productName"] = line.productName;
    j["productSKUCode"] = line.skuId;
    j[kAttributesListKey] = line.attributesText;
    j["marketingPrice"] = moneyText(line.marketPrice);
    j["pictureBigUrl"] = picture + "_800X800.jpg";
    j["pictureSmallUrl"] = picture + "_160X160.jpg";
    j["pictureMiddleUrl"] = picture + "_300X300.jpg";
    j["thumbnailPicUrl"] = picture + "_160X160.jpg";
    j["sellerCode"] = child.storeId;
    j["storeDeliveryId"] = child.deliveryId;
    j["storeDeliveryName"] = child.deliveryName;
    j["storeDeliveryFee"] = moneyText(child.delivery);
    // The older portal flow takes a received line with pieces left and no return of its own open.
    j["returnable"] = received && returnable > 0 && !line.portalReturnOpen ? "1" : "0";
    if (line.portalReturnId > 0) j["returnId"] = std::to_string(line.portalReturnId);
    j["isCanApplyGuijiupei"] = line.claimId > 0 ? "2" : guarantee && paid ? "1" : "0";
    if (line.claimId > 0) j["guijiupeiId"] = std::to_string(line.claimId);
    if (line.commentId > 0) {
        // The line's first comment, as the order screens show it under a follow-up.
        Json body = Json::parse(line.commentBody, nullptr, false);
        if (!body.is_object()) body = Json::object();
        Json pictures = Json::array();
        for (const auto& name : body.value("pictures", Json::array()))
            if (name.is_string()) {
                std::string url = base + "/upload/" + name.get<std::string>();
                pictures.push_back(Json{{"thumb", url}, {"image", url}, {"picSmallUrl", url}});
            }
        j["evaluationPOList"] = Json::array({Json{{"id", std::to_string(line.commentId)},
                                                  {"comment", body.value("comment", "")},
                                                  {kAttributesKey, line.attributesText},
                                                  {"pictrueUrlList", pictures},
                                                  {"productScore", body.value("productScore", "")},
                                                  {"serviceScore", body.value("serviceScore", "")},
                                                  {"deliveryScore", body.value("deliveryScore", "")},
                                                  {"createdTime", line.commentAt}}});
    }
    j["isCanApplyReturn"] = received && returnable > 0;
    j["isCanApplyAfterSale"] = returnable > 0;
    j["isCanApplyExchange"] = received && returnable > 0;
    j["isCanApplyLightReturn"] = s == orderstatus::kAwaitingShipment && returnable > 0;
    j["returnableQuantity"] = std::to_string(returnable);
    j["quantity"] = std::to_string(line.quantity);
    return j;
}

// `paid`: what the payment server already took towards this part (wallet parts of an order not yet
// paid in full).
Json orderChildJson(const Catalogue& catalogue, const OrderRow& order, const ChildOrderRow& child,
                    const std::string& base, Cents paid = 0) {
    Json lines = Json::array();
    int evaluable = 0;
    for (const auto& line : child.lines) {
        Json l = orderLineJson(catalogue, child, line, base);
        int e = std::stoi(l["isEvaluable"].get<std::string>());
        if (e == 1 || (e == 2 && evaluable != 1) || (e == 3 && evaluable == 0)) evaluable = e;
        lines.push_back(std::move(l));
    }
    Json j = Json::object();
    j["storeId"] = child.storeId;
    j["storeName"] = child.storeName;
    j["orderShowStatus"] = orderstatus::showText(child.status, order.paid);
    j["orderCode"] = child.orderCode;
    j["orderId"] = std::to_string(child.orderId);
    j["orderTbAmount"] = std::to_string(child.points);
    j["orderPayAmount"] = moneyText(order.paid || child.status < 0 ? 0 : std::max<Cents>(0, child.total - paid));
    j["orderActualAmount"] = moneyText(child.total);
    j["creationTime"] = child.createdAt;
    j["status"] = std::to_string(child.status);
    j["quantity"] = std::to_string(child.quantity);
    j["storeDeliveryId"] = child.deliveryId;
    j["storeDeliveryName"] = child.deliveryName;
    j["deliveryFee"] = moneyText(child.delivery);
    if (child.message) j["messageToStore"] = *child.message;
    j["orderItemPOList"] = std::move(lines);
    // The delivery address as the order screens read it: the receiver also as "realName" and "mobile".
    Json delivery = order.address.is_object() ? order.address : Json::object();
    if (!delivery.contains("realName")) delivery["realName"] = delivery.value("consignee", std::string());
    if (!delivery.contains("mobile")) delivery["mobile"] = delivery.value("phoneMobile", std::string());
    j["deliveryAddressPO"] = std::move(delivery);
    j["isEvaluable"] = std::to_string(evaluable);
    return j;
}

// What the payment server took towards each child order, in their order, of `paid` in all.
std::vector<Cents> orderPaidParts(const OrderRow& order, Cents paid) {
    std::vector<Cents> parts;
    for (const auto& child : order.children) {
        Cents part = std::min(paid, child.total);
        parts.push_back(part);
        paid -= part;
    }
    return parts;
}

Json orderJson(const Catalogue& catalogue, const OrderRow& order, const std::string& base, Cents paid = 0) {
    Json children = Json::array();
    auto parts = orderPaidParts(order, paid);
    for (std::size_t i = 0; i < order.children.size(); ++i)
        children.push_back(orderChildJson(catalogue, order, order.children[i], base, parts[i]));
    Json j = Json::object();
    j["orderId"] = std::to_string(order.orderId);
    j["orderCode"] = order.orderCode;
    j["status"] = std::to_string(order.status);
    j["orderShowStatus"] = orderstatus::showText(order.status, order.paid);
    j["buyerId"] = order.memberId;
    j["discountAmount"] = "0.00";
    j["itemTotalAmount"] = moneyText(order.goods);
    j["orderTbAmount"] = std::to_string(order.points);
    j["orderTotalAmount"] = moneyText(order.total);
    j["orderPayAmount"] = moneyText(order.paid || order.status < 0 ? 0 : std::max<Cents>(0, order.total - paid));
    j["orderActualAmount"] = moneyText(order.total);
    j["deliveryFee"] = moneyText(order.delivery);
    j["creationTime"] = order.createdAt;
    if (!order.cancelledAt.empty()) j["cancelTime"] = order.cancelledAt;
    j["isApplyCancel"] = order.status == orderstatus::kCancelRequested ? "1" : "0";
    j["address"] = order.address;
    j["childOrderPOList"] = std::move(children);
    j["refoundsList"] = Json::array();
    return j;
}

// One order shaped as a child order: the detail of a child code, or of a main code (all stores'
// lines under the main order's code and amounts).
Json orderDetailJson(const Catalogue& catalogue, const OrderRow& order, const std::string& code,
                     const std::string& base, Cents paid = 0) {
    auto parts = orderPaidParts(order, paid);
    for (std::size_t i = 0; i < order.children.size(); ++i)
        if (order.children[i].orderCode == code)
            return orderChildJson(catalogue, order, order.children[i], base, parts[i]);
    if (order.children.size() == 1) {
        Json j = orderChildJson(catalogue, order, order.children.front(), base, paid);
        j["orderCode"] = order.orderCode;
        j["orderId"] = std::to_string(order.orderId);
        return j;
    }
    ChildOrderRow all;
    all.orderId = order.orderId;
    all.orderCode = order.orderCode;
    all.status = order.status;
    all.goods = order.goods;
    all.delivery = order.delivery;
    all.total = order.total;
    all.points = order.points;
    all.createdAt = order.createdAt;
    for (const auto& child : order.children) {
        all.quantity += child.quantity;
        all.lines.insert(all.lines.end(), child.lines.begin(), child.lines.end());
    }
    return orderChildJson(catalogue, order, all, base, paid);
}

// A client's whole number: digits only, or a whole JSON number.
std::optional<std::int64_t> orderWhole(const Json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (!value.is_string()) return std::nullopt;
    const std::string& t = value.get_ref<const std::string&>();
    if (t.empty() || t.size() > 9) return std::nullopt;
    std::int64_t n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// A client's amount in yuan: a text ("59.90") or a JSON number (59.9).
std::optional<Cents> orderAmount(const Json& value) {
    if (value.is_string()) return parseMoney(value.get_ref<const std::string&>());
    if (value.is_number()) {
        double yuan = value.get<double>();
        if (!std::isfinite(yuan) || std::fabs(yuan) > 1e12) return std::nullopt;
        double cents = yuan * 100.0;
        auto rounded = static_cast<Cents>(std::llround(cents));
        // More than two decimals is not an amount of money.
        if (std::fabs(cents - static_cast<double>(rounded)) > 1e-6 * std::max(1.0, std::fabs(cents)))
            return std::nullopt;
        return rounded;
    }
    return std::nullopt;
}

struct OrderSubmission {
    std::vector<OrderRequestStore> stores;
    std::vector<std::vector<std::pair<std::optional<Cents>, std::optional<std::int64_t>>>> linePrices;
    std::vector<std::optional<Cents>> fees;
};

// Reads the store list of a submission; answers a refusal text or "".
std::string orderReadStores(const std::string& text, OrderSubmission& out) {
    Json list = Json::parse(text, nullptr, false);
    if (!list.is_array() || list.empty()) return "请选择要购买的商品";
    for (const auto& entry : list) {
        if (!entry.is_object()) return "订单信息有误";
        OrderRequestStore store;
        store.storeId = entry.value("storeId", std::string());
        store.deliveryId = entry.value("storeDeliveryId", std::string());
        if (store.deliveryId.empty()) return "请选择配送方式";
        if (entry.contains("messageToStore")) {
            if (!entry["messageToStore"].is_string()) return "订单信息有误";
            store.message = entry["messageToStore"].get<std::string>();
        }
        out.fees.push_back(entry.contains("storeDeliveryFee") ? orderAmount(entry["storeDeliveryFee"]) : std::nullopt);
        const Json items = entry.value("orderItemList", Json());
        if (!items.is_array() || items.empty()) return "请选择要购买的商品";
        std::vector<std::pair<std::optional<Cents>, std::optional<std::int64_t>>> prices;
        for (const auto& item : items) {
            if (!item.is_object()) return "订单信息有误";
            auto quantity = item.contains("quantity") ? orderWhole(item["quantity"]) : std::nullopt;
            if (!quantity) return "商品数量不正确";
            store.lines.push_back(OrderRequestLine{item.value("productSKUCode", std::string()), *quantity});
            prices.emplace_back(item.contains("price") ? orderAmount(item["price"]) : std::nullopt,
                                item.contains("points") ? orderWhole(item["points"]) : std::nullopt);
        }
        out.linePrices.push_back(std::move(prices));
        out.stores.push_back(std::move(store));
    }
    return {};
}

// The code (or failing that the id) an action request names.
std::string orderCodeOf(const Context& ctx) { return ctx.field("orderCode"); }

// The submissions placed lately, per member: the same store list to the same address again within
// a few seconds is the same tap sent twice, and places nothing more. Kept in the state database,
// inside the request that places: a placing rolled back (a commit the disk refused) claims nothing,
// and the member's retry places at once.
class RecentSubmissions {
public:
    explicit RecentSubmissions(Server& server)
        : server_(server),
          tables_(server.stateDatabase(),
                  "CREATE TABLE IF NOT EXISTS mall_submissions (member_id TEXT PRIMARY KEY, fingerprint TEXT NOT "
                  "NULL, at_ms INTEGER NOT NULL);"
                  "CREATE TABLE IF NOT EXISTS mall_submitted_envelopes (sent TEXT PRIMARY KEY, at_ms INTEGER NOT "
                  "NULL);",
                  "mall submissions") {}
    // True when it may be placed; then it counts as placed from now on.
    // `now`: the server's clock, in seconds.
    // `envelope`: the signature of the signed envelope it came in. One envelope places at most one
    // order while its time stamp is fresh (`freshFor` seconds): a captured submission sent again
    // is refused for as long as the server would take it.
    bool claim(const std::string& memberId, const std::string& fingerprint, const std::string& envelope, double now,
               double freshFor) {
        StateDatabase& state = server_.stateDatabase();
        StateUnit unit(state);
        sqlite3* db = opened(state);
        // Envelopes older than twice the window could no longer pass the time stamp check.
        SqlStatement(db, "DELETE FROM mall_submitted_envelopes WHERE at_ms < ?").bind(1, ms(now - 2 * freshFor)).run();
        // The envelope's signature covers its time stamp, not the goods: the same envelope with the
        // same goods is the captured one.
        const std::string sent = memberId + "\n" + envelope + "\n" + fingerprint;
        if (!envelope.empty()) {
            SqlStatement seen(db, "SELECT 1 FROM mall_submitted_envelopes WHERE sent = ?");
            if (seen.bind(1, sent).step()) return false;
        }
        {
            SqlStatement last(db, "SELECT fingerprint, at_ms FROM mall_submissions WHERE member_id = ?");
            if (last.bind(1, memberId).step() && last.text(0) == fingerprint) {
                const double since = now - static_cast<double>(last.integer(1)) / 1000;
                if (since >= 0 && since < kWindow) return false;
            }
        }
        SqlStatement(db, "INSERT OR REPLACE INTO mall_submissions (member_id, fingerprint, at_ms) VALUES (?, ?, ?)")
            .bind(1, memberId)
            .bind(2, fingerprint)
            .bind(3, ms(now))
            .run();
        if (!envelope.empty())
            SqlStatement(db, "INSERT OR REPLACE INTO mall_submitted_envelopes (sent, at_ms) VALUES (?, ?)")
                .bind(1, sent)
                .bind(2, ms(now))
                .run();
        return true;
    }
    // A claim whose order was then refused, the request kept, does not hold back the next try.
    void release(const std::string& memberId, const std::string& fingerprint) {
        StateDatabase& state = server_.stateDatabase();
        StateUnit unit(state);
        SqlStatement(opened(state), "DELETE FROM mall_submissions WHERE member_id = ? AND fingerprint = ?")
            .bind(1, memberId)
            .bind(2, fingerprint)
            .run();
    }

private:
    static constexpr double kWindow = 10;  // seconds
    static std::int64_t ms(double seconds) { return static_cast<std::int64_t>(seconds * 1000); }
    sqlite3* opened(StateDatabase& state) {
        tables_.ready(true);
        return state.handle();
    }
    Server& server_;
    TablesOnUse tables_;
};

Reply orderActionReply(const OrderAction& action, Json data) {
    if (!action.done()) return Reply(orderRefuse(action));
    return Reply(Context::ok(std::move(data)));
}

// A time on the sandbox's clock as the gateway writes times (Beijing time).
std::string orderClockText(double seconds) {
    std::time_t t = static_cast<std::time_t>(seconds) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S", &tm);
    return out;
}

// The child order of a code that is on its way or arrived: the child itself, or the first shipped
// child of a main order.
const ChildOrderRow* orderShippedChild(const OrderRow& order, const std::string& code) {
    auto shipped = [](const ChildOrderRow& c) {
        return c.status == orderstatus::kAwaitingReceipt || c.status == orderstatus::kCompleted ||
               c.status == orderstatus::kCompletedService;
    };
    if (const ChildOrderRow* child = order.child(code)) return shipped(*child) ? child : nullptr;
    for (const auto& c : order.children)
        if (shipped(c)) return &c;
    return nullptr;
}

// When the parcel of a child order left the store (sandbox clock), kept in the server's state; a
// parcel first asked about without a record left now.
double orderShippedAt(Server& server, const std::string& childCode, std::optional<double> set = std::nullopt) {
    const double now = server.now();
    // A row a parcel: the state does not grow with the orders.
    StateUnit unit(server.stateDatabase());
    if (!set)
        if (auto kept = server.stateRow("mallExpress", childCode); kept && kept->is_number())
            return kept->get<double>();
    const double at = set.value_or(now);
    server.putStateRow("mallExpress", childCode, at);
    return at;
}

// The carrier's trace of a parcel: the events that have happened by the sandbox's clock, newest
// first, as carriers report them. The carrier collects the parcel an hour after it left the store.
Json orderTraceLines(const ChildOrderRow& child, double shippedAt, double now) {
    struct Step {
        double hours;
        const char* city;
        std::string text;
    };
    const std::vector<Step> steps = {
        {1, "深圳市", "【深圳市】顺丰速运 已收取快件，揽件员：陈师傅"},
        {3, "深圳市", "【深圳市】快件已发车，离开深圳宝安集散中心，下一站【广州白云集散中心】"},
        {9, "广州市", "【广州市】快件到达广州白云集散中心，正在分拣"},
        {20, "北京市", "【北京市】快件到达北京顺义集散中心，将发往朝阳望京营业点"},
        {26, "北京市", "【北京市】快件正在派送途中，派件员：王师傅，电话：13800138000，请保持电话畅通"},
    };
    Json lines = Json::array();
    for (const auto& step : steps) {
        double at = shippedAt + step.hours * 3600;
        if (at > now) break;
        lines.insert(
            lines.begin(),
            Json{{"time", orderClockText(at)}, {"city", step.city}, {"status", "运输中"}, {"context", step.text}});
    }
    return lines;
}

// The waybill number of a child order's parcel: twelve digits made from its code.
std::string orderWaybill(const std::string& childCode) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : childCode) h = (h ^ c) * 1099511628211ULL;
    std::string digits = std::to_string(h % 1000000000000ULL);
    return "SF" + std::string(12 - digits.size(), '0') + digits;
}

// Places a priced order for a member: keeps the order and registers it with the payment server,
// holding its cash coupons in the member's account as one change of the ledger, so two orders at
// once cannot spend the same coupons. Nothing when the coupons are short.
std::optional<OrderRow> orderPlace(Server& server, const std::string& memberId, const PricedOrder& priced,
                                   const Json& address) {
    if (priced.points > server.ledger().coupons(memberId)) return std::nullopt;
    OrderRow order = server.mallState().place(memberId, priced, address);
    PayableOrder payable;
    payable.memberId = memberId;
    payable.cashierType = cashier::kMall;
    payable.orderId = std::to_string(order.orderId);
    payable.orderCode = order.orderCode;
    payable.amountCents = order.total;
    payable.points = order.points;
    // Short, the order is not placed after all: the route refuses, and the request's rollback takes
    // back the order, its number and its stock.
    if (!server.ledger().addHoldingCoupons(payable, std::max<std::int64_t>(0, priced.points))) return std::nullopt;
    return order;
}

// What the payment server took towards an order still awaiting payment (its wallet parts).
Cents orderPaidSoFar(Server& server, const OrderRow& order) {
    auto payable = server.ledger().find(cashier::kMall, std::to_string(order.orderId));
    return payable && payable->status == PayStatus::Unpaid ? payable->paidCents : 0;
}

Json orderJsonFor(Server& server, const OrderRow& order) {
    Json j = orderJson(server.catalogue(), order, server.baseUrl(), orderPaidSoFar(server, order));
    // What after-sale cases gave back of it, one entry per case.
    for (const auto& r : server.ledger().refundsOf(cashier::kMall, std::to_string(order.orderId)))
        j["refoundsList"].push_back(Json{{"refundCode", r.key},
                                         {"refundAmount", moneyText(r.walletCents + r.outsideCents)},
                                         {"walletAmount", moneyText(r.walletCents)},
                                         {"cardAmount", moneyText(r.outsideCents)},
                                         {"refundPoint", std::to_string(r.coupons)}});
    return j;
}

}  // namespace

CaseRefunder mallCaseRefunder(Server& server) {
    return [&server](const std::string& key, const std::string& orderCode, Cents cents,
                     std::int64_t coupons) -> std::optional<CaseRefund> {
        auto order = server.mallState().orderByCode(orderCode);
        if (!order) return std::nullopt;
        // The statement names the freight as the order's refunds do.
        const char* what = key == freightRefundKey(orderCode) ? "运费退款" : "售后退款";
        auto back =
            server.ledger().refundPart(cashier::kMall, std::to_string(order->orderId), key, cents, coupons, what);
        if (!back) return std::nullopt;
        return CaseRefund{back->walletCents, back->outsideCents, back->coupons};
    };
}

void registerMallOrderRoutes(Server& server) {
    // A mall order paid in full moves on to shipment, whichever way it was paid (and after a restart).
    server.ledger().onPaid(cashier::kMall, [&server](const PayableOrder& paid) {
        MallState& mall = server.mallState();
        if (!mall.markPaid(paid.orderCode) && !mall.orderByCode(paid.orderCode)) throw paidOrderUnknown();
    });
    // One left unpaid is cancelled: its pieces go back to the stock (the ledger gave back the rest).
    server.ledger().closeUnpaidAfter(
        cashier::kMall, static_cast<double>(server.limit("mallUnpaidCloseMinutes", 120)) * 60,
        [&server](const PayableOrder& closed) { server.mallState().cancel(closed.memberId, closed.orderCode); });

    OnFirstUse regions([dir = server.dataDir()] {
        OrderRegions index;
        orderIndexRegions(regionTree(dir), "", 1, index);
        return index;
    });

    // Places an order. Every amount is the server's own, from the catalogue: the client's line
    // prices, freight and totals must agree with it, or nothing is placed.
    auto recent = std::make_shared<RecentSubmissions>(server);
    server.route(
        "POST", "/order/addMallOrder.action",
        [regions, recent](const Context& ctx) {
            OrderSubmission submission;
            if (auto why = orderReadStores(ctx.field("storeOrderItemPOList"), submission); !why.empty())
                return Reply(orderRefuse(kBadRequest, why));
            auto entry = orderMemberAddress(ctx.server, ctx.userId, ctx.field("userAddressId"));
            if (!entry) return Reply(orderRefuse(kBadRequest, "请选择收货地址"));

            MallState& state = ctx.server.mallState();
            PricedOrder priced = state.price(submission.stores);
            if (!priced.refusal.empty()) return Reply(orderRefuse(kBadRequest, priced.refusal));

            for (std::size_t s = 0; s < priced.stores.size(); ++s) {
                const auto& lines = priced.stores[s].lines;
                for (std::size_t l = 0; l < lines.size(); ++l) {
                    auto [price, points] = submission.linePrices[s][l];
                    if (price != lines[l].unitAmount || points != lines[l].unitPoints)
                        return Reply(orderRefuse(kChangedAmount, "商品价格已变动，请重新确认订单"));
                }
                if (submission.fees[s] != priced.stores[s].delivery)
                    return Reply(orderRefuse(kChangedAmount, "运费已变动，请重新确认订单"));
            }
            auto sent = [&ctx](const char* key) { return parseMoney(ctx.field(key)); };
            bool totalsAgree = sent("itemTotalAmount") == priced.total && sent("orderTotalAmount") == priced.total &&
                               orderWhole(Json(ctx.field("orderTbAmount"))) == priced.points &&
                               (!ctx.request.hasField("orderPayAmount") || sent("orderPayAmount") == priced.total) &&
                               (!ctx.request.hasField("discountAmount") || sent("discountAmount") == Cents{0});
            if (!totalsAgree) return Reply(orderRefuse(kChangedAmount, "订单金额与实际金额不符，请重新确认订单"));

            const std::string fingerprint = ctx.field("userAddressId") + "\n" + ctx.field("storeOrderItemPOList");
            const double freshFor = static_cast<double>(ctx.server.limit("timestampWindowSeconds", 900));
            if (!recent->claim(ctx.userId, fingerprint, ctx.field("signature"), ctx.server.now(), freshFor))
                return Reply(orderRefuse(kWrongState, "订单已提交，请勿重复提交"));
            std::optional<OrderRow> order;
            try {
                // The order's cash coupons leave the member's account as it is placed.
                order = orderPlace(ctx.server, ctx.userId, priced, orderAddressSnapshot(*regions, *entry));
            } catch (const StockShort& shortOf) {
                recent->release(ctx.userId, fingerprint);
                return Reply(orderRefuse(kBadRequest, shortOf.what()));
            }
            // Thrown on, the claim goes back with the rest of the request.
            if (!order) {
                Json refusal = orderRefuse(kWrongState, "您的现金券不足");
                refusal["code"] = kCouponsShort;
                throw Refusal{std::move(refusal)};
            }
            return Reply(Context::ok(orderJsonFor(ctx.server, *order)));
        },
        RouteOptions::memberOnly());

    // A page of the member's orders, newest first; "type" is the list's tab (0 all, 1 awaiting
    // payment, 2 awaiting shipment, 3 awaiting receipt).
    server.route(
        "POST", "/order/orderList.action",
        [](const Context& ctx) {
            auto pageNo = orderWhole(Json(ctx.field("pageNo")));
            auto pageSize = orderWhole(Json(ctx.field("pageSize")));
            auto type = orderWhole(Json(ctx.field("type")));
            if (!pageNo || *pageNo < 1 || !pageSize || *pageSize < 1 || *pageSize > 50 || !type || *type > 3)
                return Reply(orderRefuse(kBadRequest, "参数错误"));
            // Only the page's orders are read.
            auto orders = ctx.server.mallState().orders(ctx.userId, static_cast<int>(*type), (*pageNo - 1) * *pageSize,
                                                        *pageSize);
            Json page = Json::array();
            for (const auto& order : orders) page.push_back(orderJsonFor(ctx.server, order));
            return Reply(Context::ok(std::move(page)));
        },
        RouteOptions::memberOnly());

    // Where the parcel of a shipped order is: carrier, waybill and the carrier's trace so far.
    server.route(
        "POST", "/order/getOrderExpress.action",
        [](const Context& ctx) {
            std::string code = orderCodeOf(ctx);
            if (code.empty()) return Reply(orderRefuse(kBadRequest, "订单号不能为空"));
            auto order = ctx.server.mallState().orderOf(ctx.userId, code);
            if (!order) return Reply(orderRefuse(kNoOrder, "订单不存在"));
            const ChildOrderRow* child = orderShippedChild(*order, code);
            if (!child) return Reply(orderRefuse(kWrongState, "订单尚未发货，暂无物流信息"));
            double shippedAt = orderShippedAt(ctx.server, child->orderCode);
            Json data{{"expressName", "顺丰速运"},
                      {"expressNo", orderWaybill(child->orderCode)},
                      {"expressTo", order->address.value("address", std::string())},
                      {"address", order->address},
                      {"expressItemPOList", orderTraceLines(*child, shippedAt, ctx.server.now())}};
            return Reply(Context::ok(std::move(data)));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/order/getOrderDetail.action",
        [](const Context& ctx) {
            std::string type = ctx.field("businessType");
            if (type == "02" || type == "03") return Reply(travelOrderDetail(ctx));
            std::string code = orderCodeOf(ctx);
            std::optional<OrderRow> order;
            if (!code.empty()) {
                order = ctx.server.mallState().orderOf(ctx.userId, code);
            } else if (auto id = ctx.field("orderId"); !id.empty()) {
                // An order known by its id alone (an exchange's new order): only the member's own.
                order = ctx.server.mallState().orderById(ctx.userId, id);
                if (order) code = order->orderCode;
            }
            if (!order) return Reply(orderRefuse(kNoOrder, "订单不存在"));
            return Reply(Context::ok(orderDetailJson(ctx.server.catalogue(), *order, code, ctx.server.baseUrl(),
                                                     orderPaidSoFar(ctx.server, *order))));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/order/confirmReceived.action",
        [](const Context& ctx) {
            MallState& state = ctx.server.mallState();
            std::string code = orderCodeOf(ctx);
            OrderAction done = code.empty() ? state.confirmReceiptById(ctx.userId, ctx.field("orderId"))
                                            : state.confirmReceipt(ctx.userId, code);
            return orderActionReply(done, nullptr);
        },
        RouteOptions::memberOnly());

    // A cancel closes the order for payment first (so no payment lands on a cancelled order), then
    // gives back what was already taken towards it: wallet parts and cash coupons.
    server.route(
        "POST", "/order/cancelOrder.action",
        [](const Context& ctx) {
            MallState& state = ctx.server.mallState();
            auto order = state.orderOf(ctx.userId, orderCodeOf(ctx));
            if (!order) return orderActionReply(state.cancel(ctx.userId, orderCodeOf(ctx)), nullptr);
            if (!orderstatus::buyerMayCancel(order->status))
                return Reply(orderRefuse(kWrongState, "订单当前状态不能取消"));
            auto& payables = ctx.server.ledger();
            const std::string orderId = std::to_string(order->orderId);
            // The ledger closes it for payment and gives back the wallet parts and the coupons.
            if (payables.find(cashier::kMall, orderId) && !payables.cancel(cashier::kMall, orderId, ctx.userId))
                return Reply(orderRefuse(kWrongState, "订单当前状态不能取消"));
            return orderActionReply(state.cancel(ctx.userId, orderCodeOf(ctx)), nullptr);
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/order/deleteOrder.action",
        [](const Context& ctx) {
            return orderActionReply(ctx.server.mallState().remove(ctx.userId, orderCodeOf(ctx)), Json{{"code", "200"}});
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/order/remindDeliver.action",
        [](const Context& ctx) {
            MallState& state = ctx.server.mallState();
            std::string code = orderCodeOf(ctx);
            if (code.empty())
                if (auto order = state.orderById(ctx.userId, ctx.field("orderId"))) code = order->orderCode;
            return orderActionReply(state.remind(ctx.userId, code), true);
        },
        RouteOptions::memberOnly());

    // The portal's confirmation of receipt, by the main order's id.
    server.route(
        "POST", "/mall/v2/api/order/confirm_order",
        [](const Context& ctx) {
            OrderAction done = ctx.server.mallState().confirmReceiptById(ctx.userId, ctx.field("order_id"));
            if (!done.done()) return Reply(orderRefuse(done));
            return Reply(Json{{"status", 200}, {"code", 0}, {"msg", "成功"}, {"data", "true"}});
        },
        RouteOptions::memberOnly());

    // Sandbox-only: what the payment server and the merchant do to an order, for tests, walks and
    // trying things by hand. The order is named by "orderCode" (a main or child code) in the query,
    // or by "member" (a member's id or phone): that member's newest order.
    auto sandboxCode = [](const Context& ctx) -> std::optional<std::string> {
        if (const std::string* code = ctx.request.queryField("orderCode")) return *code;
        const std::string* member = ctx.request.queryField("member");
        if (!member) return std::nullopt;
        std::string id = *member;
        if (auto byPhone = acct::memberIdByPhone(ctx.server, *member)) id = *byPhone;
        auto orders = ctx.server.mallState().orders(id);
        if (orders.empty()) return std::nullopt;
        return orders.front().orderCode;
    };
    auto sandboxMove = [&server, sandboxCode](
                           const char* path, std::function<bool(MallState&, const Context&, const std::string&)> move) {
        server.route(
            "POST", path,
            [move, sandboxCode](const Context& ctx) {
                auto code = sandboxCode(ctx);
                if (!code || !move(ctx.server.mallState(), ctx, *code))
                    return Reply(orderRefuse(kWrongState, "订单不存在或状态不允许"));
                return Reply(Context::ok(Json{{"orderCode", *code}}));
            },
            RouteOptions::open());
    };
    // Pays as the payment server would: the payable order becomes paid, which moves the order on.
    sandboxMove("/sandbox/mall/orders/pay", [](MallState& s, const Context& ctx, const std::string& code) {
        auto order = s.orderByCode(code);
        if (!order || !orderstatus::buyerMayCancel(order->status)) return false;
        auto& payables = ctx.server.ledger();
        const std::string orderId = std::to_string(order->orderId);
        auto payable = payables.find(cashier::kMall, orderId);
        if (!payable) return s.markPaid(code);
        return payable->status == PayStatus::Unpaid && payables.setStatus(cashier::kMall, orderId, PayStatus::Paid) &&
               s.orderByCode(code)->paid;
    });
    // "hoursAgo": when the parcel left, so the carrier's trace has moved on since.
    sandboxMove("/sandbox/mall/orders/ship", [](MallState& s, const Context& ctx, const std::string& code) {
        if (!s.ship(code)) return false;
        double hours = 0;
        if (const std::string* ago = ctx.request.queryField("hoursAgo")) hours = std::strtod(ago->c_str(), nullptr);
        if (!std::isfinite(hours) || hours < 0) hours = 0;
        auto located = s.orderByCode(code);
        if (located)
            for (const auto& child : located->children)
                if ((child.orderCode == code || located->orderCode == code) &&
                    child.status == orderstatus::kAwaitingReceipt)
                    orderShippedAt(ctx.server, child.orderCode, ctx.server.now() - hours * 3600);
        return true;
    });
    sandboxMove("/sandbox/mall/orders/status", [](MallState& s, const Context& ctx, const std::string& code) {
        const std::string* status = ctx.request.queryField("status");
        if (!status) return false;
        char* end = nullptr;
        long value = std::strtol(status->c_str(), &end, 10);
        return end && !*end && !status->empty() && s.forceStatus(code, static_cast<int>(value));
    });

    // Sandbox-only: places an order for a member ("member": id or phone) as the order confirmation
    // would, priced from the catalogue: "skus" is "skuId:quantity,..."; each store takes its main
    // delivery option, and the address is the member's first.
    server.route(
        "POST", "/sandbox/mall/orders/place",
        [regions](const Context& ctx) {
            const std::string* member = ctx.request.queryField("member");
            const std::string* skus = ctx.request.queryField("skus");
            if (!member || !skus) return Reply(orderRefuse(kBadRequest, "member and skus are needed"));
            std::string id = *member;
            if (auto byPhone = acct::memberIdByPhone(ctx.server, *member)) id = *byPhone;
            ctx.server.loadMember(id);
            const Catalogue& catalogue = ctx.server.catalogue();
            std::vector<OrderRequestStore> stores;
            std::size_t at = 0;
            while (at < skus->size()) {
                std::size_t comma = skus->find(',', at);
                std::string part = skus->substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                at = comma == std::string::npos ? skus->size() : comma + 1;
                std::size_t colon = part.find(':');
                std::string skuId = part.substr(0, colon);
                std::int64_t quantity = colon == std::string::npos ? 1 : std::atoll(part.c_str() + colon + 1);
                const auto* sku = catalogue.skuById(skuId);
                if (!sku) return Reply(orderRefuse(kBadRequest, "no SKU " + skuId));
                const auto* store = catalogue.store(sku->goods->storeId);
                if (!store || !store->majorOption()) return Reply(orderRefuse(kBadRequest, "no store for " + skuId));
                auto it = std::find_if(stores.begin(), stores.end(),
                                       [&](const OrderRequestStore& s) { return s.storeId == store->storeId; });
                if (it == stores.end())
                    it = stores.insert(stores.end(),
                                       OrderRequestStore{store->storeId, store->majorOption()->id, std::nullopt, {}});
                it->lines.push_back(OrderRequestLine{skuId, quantity});
            }
            MallState& state = ctx.server.mallState();
            PricedOrder priced = state.price(stores);
            if (!priced.refusal.empty()) return Reply(orderRefuse(kBadRequest, priced.refusal));
            Json address = Json{{"consignee", "林晓"},
                                {"regionId", ""},
                                {"regionName", "朝阳区"},
                                {"provinceName", "北京"},
                                {"cityName", "北京市"},
                                {"areaName", "朝阳区"},
                                {"address", "望京街道阜通东大街6号院3号楼1201"},
                                {"phoneMobile", "13655550303"}};
            auto book = ctx.server.withState([&](Json& root) -> std::optional<Json> {
                auto books = root.find("addresses");
                if (books == root.end() || !books->is_object() || !books->contains(id)) return std::nullopt;
                const Json& list = (*books)[id];
                if (!list.is_array() || list.empty()) return std::nullopt;
                return list.front();
            });
            if (book) address = orderAddressSnapshot(*regions, *book);
            std::optional<OrderRow> order;
            try {
                order = orderPlace(ctx.server, id, priced, address);
            } catch (const StockShort& shortOf) {
                return Reply(orderRefuse(kBadRequest, shortOf.what()));
            }
            if (!order) throw Refusal{orderRefuse(kWrongState, "您的现金券不足")};
            return Reply(Context::ok(orderJsonFor(ctx.server, *order)));
        },
        RouteOptions::open());
}

}  // namespace sandbox
