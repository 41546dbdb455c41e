#include "sandbox/lib/Server.h"
#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/mall/AfterSaleCases.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/PictureDrawing.h"
#include "sandbox/lib/mall/PortalReturns.h"
#include "sandbox/lib/routes/Routes.h"

#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

namespace sandbox {

namespace {

// The member whose account the walks open with cases of every kind and status (members.json).
constexpr const char* kReturnsFixtureMember = "100864";

std::string returnsCaseTime(const Server& server) {
    std::time_t t = static_cast<std::time_t>(std::floor(server.now())) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

Json portalRefuse(int status, const std::string& message) {
    return Json{{"status", status}, {"code", status}, {"msg", message}};
}

// Places an order of the given SKUs (grouped by store, each piece count as given), pays it and, when
// asked, ships it and confirms its receipt.
std::optional<OrderRow> returnsFixtureOrder(Server& server, const std::vector<const MallSku*>& skus,
                                            std::int64_t pieces, bool receive) {
    auto& state = server.mallState();
    const auto& catalogue = server.catalogue();
    std::map<std::string, OrderRequestStore> byStore;
    for (const MallSku* sku : skus) {
        const MallStore* store = catalogue.store(sku->goods->storeId);
        if (!store || !store->majorOption()) continue;
        auto& s = byStore[store->storeId];
        s.storeId = store->storeId;
        s.deliveryId = store->majorOption()->id;
        s.lines.push_back({sku->productSKUId, pieces});
    }
    std::vector<OrderRequestStore> stores;
    for (auto& [id, s] : byStore) stores.push_back(s);
    auto priced = state.price(stores);
    if (!priced.refusal.empty()) return std::nullopt;
    // Codes as well as names, as an order placed from the address book keeps them: an after-sale
    // application sends them back as its contact region.
    Json address{{"consignee", "李娜"},  {"mobile", "13600136000"}, {"phoneMobile", "13600136000"},
                 {"regionId", "440305"}, {"regionName", "南山区"},  {"provinceName", "广东省"},
                 {"cityName", "深圳市"}, {"areaName", "南山区"},    {"provinceId", "440000"},
                 {"cityId", "440300"},   {"areaId", "440305"},      {"address", "科技园南区高新南七道18号"},
                 {"zipcode", "518057"}};
    auto placed = state.place(kReturnsFixtureMember, priced, address);
    state.markPaid(placed.orderCode);
    if (receive)
        for (const auto& c : placed.children) {
            state.ship(c.orderCode);
            state.confirmReceipt(kReturnsFixtureMember, c.orderCode);
        }
    return state.orderOf(kReturnsFixtureMember, placed.orderCode);
}

// Three paid mall orders of the fixture member (one awaiting shipment, two received) and their cases:
// three pages of each after-sale kind in mixed statuses, and an older return and exchange in every
// portal status.
void seedReturnOrders(Server& server) {
    auto& state = server.mallState();
    const auto& catalogue = server.catalogue();
    std::vector<const MallSku*> skus;
    for (const auto& g : catalogue.goods())
        if (!g.skus.empty() && g.majorSku().stock >= 20) skus.push_back(&g.majorSku());
    if (skus.size() < 40) return;

    AfterSaleCases cases(state, catalogue, [&server] { return returnsCaseTime(server); });
    PictureJob job;
    job.kind = "p";
    job.width = 240;
    job.height = 180;
    job.title = "外包装破损";
    job.shape = "box";
    job.color = 0xC9A27E;
    const std::string photo = drawPicture(job);
    const char* remarks[] = {"外包装破损，商品有划痕", "尺码不合适，想换大一号", "收到的颜色和页面不一致",
                             "商品有质量问题，无法正常使用", "不想要了，未拆封"};
    auto file = [&](const OrderRow& order, int kind, int count, int& made) {
        for (const auto& child : order.children)
            for (const auto& line : child.lines)
                for (std::int64_t piece = 0; piece < line.quantity && made < count; ++piece) {
                    CaseRequest req;
                    req.orderCode = child.orderCode;
                    req.orderItemId = std::to_string(line.lineId);
                    req.kind = kind;
                    req.quantity = 1;
                    req.remark = remarks[made % 5];
                    req.contact = CaseContact{"李娜",   "13600136000", "110000", "北京市",      "110100",
                                              "北京市", "110101",      "东城区", "东长安街1号", "100010"};
                    req.photos = {photo};
                    auto out = cases.apply(kReturnsFixtureMember, req);
                    if (!out.done()) continue;
                    const std::string code = out.row->code();
                    // Every few cases a later status, as a merchant would have moved them.
                    switch (made % 5) {
                        case 1:
                            cases.move(code, "approve");
                            break;
                        case 2:
                            cases.move(code, "refuse");
                            break;
                        case 3:
                            cases.move(code, "approve");
                            cases.move(code, "refund");
                            break;
                        default:
                            break;
                    }
                    ++made;
                }
    };
    // Quick refunds come from orders still awaiting shipment; returns and exchanges from received ones.
    auto unshipped = returnsFixtureOrder(server, {skus.begin(), skus.begin() + 9}, 3, false);
    auto received = returnsFixtureOrder(server, {skus.begin() + 9, skus.begin() + 26}, 3, true);
    int refunds = 0, returns = 0, exchanges = 0;
    if (unshipped) file(*unshipped, 2, 25, refunds);
    if (received) {
        file(*received, 1, 25, returns);
        // What the returns left of each line.
        if (auto again = state.orderOf(kReturnsFixtureMember, received->orderCode)) file(*again, 3, 25, exchanges);
    }

    // The older flow: one received line per case, a return and an exchange in each status 0 to 8.
    PortalReturns portal(state, catalogue, [&server] { return std::floor(server.now()); });
    auto older = returnsFixtureOrder(
        server, {skus.begin() + 26, skus.begin() + 44 <= skus.end() ? skus.begin() + 44 : skus.end()}, 1, true);
    if (!older) return;
    const char* olderRemarks[] = {"鞋码偏小，穿着挤脚", "屏幕有坏点", "收到时外壳有裂痕"};
    int n = 0;
    for (const auto& child : older->children)
        for (const auto& line : child.lines) {
            const int type = n < 9 ? 1 : 2;
            const int status = n % 9;
            auto out = portal.apply(kReturnsFixtureMember, std::to_string(child.orderId), type,
                                    std::to_string(line.lineId), 1, olderRemarks[n % 3], {photo, photo});
            if (out.done() && status != 0)
                portal.move(out.row->returnId, status, status == 2 ? "商品已使用，影响二次销售" : "");
            ++n;
        }
}

// The mark the mall's database keeps once the fixture member's orders are made.
constexpr const char* kReturnsFixtureMark = "starter-orders:100864";

// Whether the member's starter orders were made: the mark, or (a folder kept before the mark was)
// cases of the member's, which only they open with.
bool returnFixturesMade(MallState& state) {
    bool made = false;
    state.withDatabase([&](sqlite3* db) {
        SqlStatement m(db, "SELECT 1 FROM meta WHERE key = ?");
        m.bind(1, kReturnsFixtureMark);
        SqlStatement c(db, "SELECT 1 FROM cases WHERE member_id = ? LIMIT 1");
        c.bind(1, kReturnsFixtureMember);
        made = m.step() || c.step();
    });
    return made;
}

void markReturnFixturesMade(MallState& state) {
    state.withDatabase([&](sqlite3* db) {
        SqlStatement(db, "INSERT OR IGNORE INTO meta (key, value) VALUES (?, '1')").bind(1, kReturnsFixtureMark).run();
    });
}

// The fixture member's starter orders and cases, made once whatever the member ordered before.
void seedReturnFixtures(Server& server) {
    static std::mutex mu;
    std::lock_guard lock(mu);
    auto& state = server.mallState();
    if (returnFixturesMade(state)) return;
    seedReturnOrders(server);
    markReturnFixturesMade(state);
}

struct ReturnsHolder {
    std::mutex mu;
    std::unique_ptr<PortalReturns> returns;
};

std::int64_t returnsWholeNumber(const std::string& text, std::int64_t fallback) {
    if (text.empty() || text.size() > 9) return fallback;
    for (char c : text)
        if (c < '0' || c > '9') return fallback;
    return std::stoll(text);
}

}  // namespace

void seedAfterSaleFixtures(Server& server, const std::string& memberId) {
    if (memberId == kReturnsFixtureMember) seedReturnFixtures(server);
}

void registerReturnsRoutes(Server& server) {
    // The fixture member finds their orders and cases from the first sign-in, before ordering.
    server.onMemberLoaded([&server](const std::string& member) { seedAfterSaleFixtures(server, member); });
    auto holder = std::make_shared<ReturnsHolder>();
    auto returns = [holder, &server]() -> PortalReturns& {
        std::lock_guard lock(holder->mu);
        if (!holder->returns) {
            holder->returns = std::make_unique<PortalReturns>(server.mallState(), server.catalogue(),
                                                              [&server] { return std::floor(server.now()); });
            holder->returns->refundWith(mallCaseRefunder(server));
        }
        return *holder->returns;
    };

    // The application: fields at the top level of the form, the photos as "attachments[i]" parts.
    server.route(
        "POST", "/mall/v2/api/order/return_request",
        [returns](const Context& ctx) {
            std::vector<std::string> photos;
            for (const auto& part : ctx.request.parts)
                if (part.name.rfind("attachments[", 0) == 0 && !part.filename.empty()) photos.push_back(part.bytes);
            // "goods[<line id>]" = pieces; exactly one line per application.
            std::string lineId, pieces;
            int lines = 0;
            for (const auto& [name, value] : ctx.request.form)
                if (name.size() > 7 && name.rfind("goods[", 0) == 0 && name.back() == ']') {
                    lineId = name.substr(6, name.size() - 7);
                    pieces = value;
                    ++lines;
                }
            if (lines != 1) return Reply(portalRefuse(400, "请选择要退换的商品"));
            auto out = returns().apply(ctx.userId, ctx.field("order_id"),
                                       static_cast<int>(returnsWholeNumber(ctx.field("refund_type"), 0)), lineId,
                                       returnsWholeNumber(pieces, 0), ctx.field("refund_desc"), photos);
            if (!out.done()) return Reply(portalRefuse(out.status, out.message));
            Json reply = portalOk({{"return_id", std::to_string(out.row->returnId)}});
            reply["result"] = true;
            return Reply(reply);
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/mall/v2/api/order/order_return_detail",
        [returns](const Context& ctx) {
            seedAfterSaleFixtures(ctx.server, ctx.userId);
            auto r = returns().byId(ctx.userId, ctx.field("return_id"));
            if (!r) return Reply(portalRefuse(404, "退货单不存在"));
            return Reply(portalOk(returns().json(*r, ctx.server.baseUrl())));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/mall/v2/api/order/return_sended",
        [returns](const Context& ctx) {
            auto out = returns().sended(ctx.userId, ctx.field("request_id"), ctx.field("express_company"),
                                        ctx.field("invoice_no"));
            if (!out.done()) return Reply(portalRefuse(out.status, out.message));
            return Reply(portalOk(Json::object()));
        },
        RouteOptions::memberOnly());

    server.routePrefix(
        "GET", "/portal/returns/photo/",
        [returns](const Context& ctx) {
            std::string rest = ctx.path.substr(std::string("/portal/returns/photo/").size());
            if (rest.size() > 4 && rest.compare(rest.size() - 4, 4, ".jpg") == 0) rest.resize(rest.size() - 4);
            auto bytes = returns().photoBytes(rest, ctx.userId);
            if (!bytes) {
                Reply r = Reply::text("not found");
                r.httpStatus = 404;
                return r;
            }
            return Reply::text(*bytes, "image/jpeg");
        },
        RouteOptions::open());

    // Sandbox-only: what the seller and the portal do to a case ("return_id", "status", optional
    // "remark" in the query), for tests and walks.
    server.route(
        "POST", "/sandbox/returns/move",
        [returns](const Context& ctx) {
            const std::string* id = ctx.request.queryField("return_id");
            const std::string* status = ctx.request.queryField("status");
            const std::string* remark = ctx.request.queryField("remark");
            if (!id || !status) return Reply(portalRefuse(400, "参数不完整"));
            const bool negative = !status->empty() && (*status)[0] == '-';
            std::int64_t value = returnsWholeNumber(negative ? status->substr(1) : *status, -1);
            if (value < 0) return Reply(portalRefuse(400, "状态不正确"));
            auto out = returns().move(returnsWholeNumber(*id, -1), static_cast<int>(negative ? -value : value),
                                      remark ? *remark : "");
            if (!out.done()) return Reply(portalRefuse(out.status, out.message));
            return Reply(portalOk(returns().json(*out.row, ctx.server.baseUrl())));
        },
        RouteOptions::open());
}

}  // namespace sandbox
