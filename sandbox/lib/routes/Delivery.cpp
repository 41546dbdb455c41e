#include "sandbox/lib/Server.h"
#include "sandbox/lib/mall/AfterSaleCases.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/MallState.h"
#include "sandbox/lib/routes/AccountState.h"
#include "sandbox/lib/routes/Routes.h"

#include <set>

namespace sandbox {

namespace {

Json deliveryRefuse(const std::string& status, const std::string& message) {
    Json reply = Context::fail(status, message);
    reply["suggestMsg"] = message;
    return reply;
}

bool deliveryAddressOwned(Server& server, const std::string& memberId, const std::string& addressId) {
    if (addressId.empty()) return false;
    return server.withState([&](Json& root) {
        auto books = root.find("addresses");
        if (books == root.end() || !books->is_object()) return false;
        auto book = books->find(memberId);
        if (book == books->end() || !book->is_array()) return false;
        for (const auto& a : *book)
            if (a.is_object() && a.value("addressId", std::string()) == addressId) return true;
        return false;
    });
}

// A whole number of pieces as the client writes it: digits only, at most six.
std::optional<std::int64_t> deliveryPieces(const Json& value) {
    std::string text = value.is_string() ? value.get<std::string>() : value.is_number_integer() ? value.dump() : "";
    if (text.empty() || text.size() > 6) return std::nullopt;
    std::int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

void registerDeliveryRoutes(Server& server) {
    // A store's delivery options for an address and the chosen goods. The freight is the server's own:
    // the store's goods are priced from the catalogue, and the amount the client names must be that
    // store's goods amount written as plain decimal text.
    server.route(
        "POST", "/delivery/queryStoreProductDelivery.action",
        [](const Context& ctx) {
            if (!deliveryAddressOwned(ctx.server, ctx.userId, ctx.field("userAddressId")))
                return Reply(deliveryRefuse("400", "请选择收货地址"));
            const Catalogue& catalogue = ctx.server.catalogue();
            const MallStore* store = catalogue.store(ctx.field("storeId"));
            if (!store) return Reply(deliveryRefuse("404", "店铺不存在"));
            Cents goods = 0;
            if (ctx.request.hasField("productSKUQuantity")) {
                Json list = Json::parse(ctx.field("productSKUQuantity"), nullptr, false);
                if (!list.is_array()) return Reply(deliveryRefuse("400", "商品信息不正确"));
                std::set<std::string> seen;
                for (const auto& entry : list) {
                    if (!entry.is_object()) return Reply(deliveryRefuse("400", "商品信息不正确"));
                    std::string skuId = entry.value("productSKUId", std::string());
                    const MallSku* sku = catalogue.skuById(skuId);
                    auto quantity = entry.contains("quantity") ? deliveryPieces(entry["quantity"]) : std::nullopt;
                    if (!sku || !quantity || *quantity < 1 || !seen.insert(skuId).second)
                        return Reply(deliveryRefuse("400", "商品信息不正确"));
                    if (sku->goods->storeId != store->storeId) return Reply(deliveryRefuse("400", "商品不属于该店铺"));
                    auto price = Catalogue::quantityPrice(*sku, *quantity);
                    goods += price ? price->totalAmount : sku->price * *quantity;
                }
            }
            auto named = parseMoney(ctx.field("storeProductAmount"));
            if (!named || *named != goods)
                return Reply(deliveryRefuse("412", "商品金额与实际金额不符，请重新确认订单"));
            Json options = Json::array();
            for (const auto& o : store->deliveryOptions) {
                auto fee = catalogue.deliveryFee(store->storeId, o.id, goods);
                options.push_back(Json{{"id", o.id},
                                       {"deliveryName", o.deliveryName},
                                       {"deliveryFee", moneyText(fee.value_or(o.deliveryFee))},
                                       {"isMajor", o.isMajor ? "1" : "0"},
                                       {"isAvailable", o.isAvailable ? "1" : "0"}});
            }
            return Reply(Context::ok(options));
        },
        RouteOptions::memberOnly());

    // The portal's list of every express company (for naming the carrier of a return parcel).
    // Every express company the club works with: the same list the after-sale parcels are checked
    // against, so a company picked here is one a return parcel may name ("id" is its code).
    server.route("POST", "/mall/v2/api/expresses", [](const Context&) {
        Json list = Json::array();
        for (const auto& c : AfterSaleCases::companies())
            list.push_back(Json{{"id", c.value("deliveryCode", "")}, {"deliveryName", c.value("deliveryName", "")}});
        return Reply(Json{{"status", 200}, {"code", 0}, {"msg", "成功"}, {"data", list}});
    });

    // The portal's freight of one option for one piece of a product.
    server.route(
        "POST", "/mall/v2/api/cart/get_express_list",
        [](const Context& ctx) {
            if (!deliveryAddressOwned(ctx.server, ctx.userId, ctx.field("address_id")))
                return Reply(deliveryRefuse("400", "请选择收货地址"));
            const Catalogue& catalogue = ctx.server.catalogue();
            const MallGoods* goods = catalogue.goodsById(ctx.field("goods_id"));
            const MallStore* store = catalogue.store(ctx.field("store_id"));
            if (!goods || !store || goods->storeId != store->storeId) return Reply(deliveryRefuse("404", "商品不存在"));
            Cents amount = goods->price;
            auto fee = catalogue.deliveryFee(store->storeId, ctx.field("shipping_id"), amount);
            if (!fee) return Reply(deliveryRefuse("400", "该物流不支持当前配送区域"));
            return Reply(
                Json{{"status", 200}, {"code", 0}, {"msg", "成功"}, {"data", {{"deliveryFee", moneyText(*fee)}}}});
        },
        RouteOptions::memberOnly());

    // Sandbox-only: puts a SKU in a member's cart, as the product detail would (walks and trying
    // things by hand). Query: member (id or phone), sku, quantity.
    server.route(
        "POST", "/sandbox/mall/cart/add",
        [](const Context& ctx) {
            const std::string* member = ctx.request.queryField("member");
            const std::string* sku = ctx.request.queryField("sku");
            const std::string* quantity = ctx.request.queryField("quantity");
            auto pieces = quantity ? deliveryPieces(Json(*quantity)) : std::optional<std::int64_t>(1);
            if (!member || !sku || !pieces || *pieces < 1) return Reply(deliveryRefuse("400", "参数不正确"));
            std::string id = *member;
            if (auto byPhone = acct::memberIdByPhone(ctx.server, *member)) id = *byPhone;
            // Pieces filed under an id no member has would be in no one's cart.
            if (!ctx.server.members().record(id)) return Reply(deliveryRefuse("404", "会员不存在"));
            ctx.server.loadMember(id);
            std::string refusal = ctx.server.mallState().addToCart(id, *sku, *pieces);
            if (!refusal.empty()) return Reply(deliveryRefuse("400", refusal));
            return Reply(Context::ok());
        },
        RouteOptions::open());
}

}  // namespace sandbox
