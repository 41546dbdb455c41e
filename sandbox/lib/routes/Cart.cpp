/*
 * Answers the member's cart requests and prices lists of SKUs, with the cart kept by MallState and
 * the prices worked out by Catalogue. Adding and editing pass the client's quantity through
 * cartPieces and hand the change to MallState, which answers with a text: empty for success,
 * otherwise the refusal shown to the member. Reading goes from the stored entries through
 * cartJson, which groups them by store and builds each line with cartLineJson. Amounts, points and
 * quantities leave as text, not as JSON numbers.
 */
#include "sandbox/lib/Server.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/MallState.h"
#include "sandbox/lib/routes/Routes.h"

#include <map>

namespace sandbox {

namespace {

// A refusal as the gateway words it: the message also as the member's "suggestMsg".
Json cartRefuse(const std::string& status, const std::string& message) {
    Json reply = Context::fail(status, message);
    reply["suggestMsg"] = message;
    return reply;
}

// A client's whole number of pieces: digits only (a JSON number must be whole), at most six.
std::optional<std::int64_t> cartPieces(const Json& value) {
    // A JSON integer is returned as it is, zero and negatives included, so the add and edit
    // handlers test for less than 1 themselves. A number such as 2.5 is neither integer nor text
    // and gives no value.
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    // Six digits keep the sum below at 999999 or less, far from overflow. Leading zeros count
    // towards the six: "000012" gives 12, "0000012" is refused.
    if (text.empty() || text.size() > 6) return std::nullopt;
    std::int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}
// Json(text) wraps the text as a JSON string and does not parse it, so a form field takes the
// digits-only way above.
std::optional<std::int64_t> cartPieces(const std::string& text) { return cartPieces(Json(text)); }

// The SKU's first picture record, resolved.
Json cartPicture(const MallSku& sku, const std::string& base) {
    if (sku.picture.empty()) return Json::object();
    return Catalogue::resolve(sku.picture, base);
}

Json cartLineJson(const MallSku& sku, std::int64_t quantity, const std::string& memberId, const std::string& base) {
    // Two sets of figures follow: the sub totals at list price, and the subPromotion ones after
    // the quantity discount. With no quantity price, the second set falls back to the first and
    // the saving is 0: 3 pieces at 1000 cents give 3000 cents in both.
    auto price = Catalogue::quantityPrice(sku, quantity);
    Json picture = cartPicture(sku, base);
    Json line = Json::object();
    line["userId"] = memberId;
    line["businessType"] = "01";
    line["productId"] = sku.goods->productId;
    line["productName"] = sku.goods->productName;
    // Address and file type are stored apart and joined here. A SKU without a picture has an empty
    // object, so both parts default to empty text.
    line["productSKUPicUrl"] = picture.value("imageUrl", std::string()) + picture.value("imageFileType", std::string());
    line["productSKUImage"] = picture;
    line["productSKUId"] = sku.productSKUId;
    line["productSKUSpecification"] = sku.attributesText();
    line["salePrice"] = moneyText(sku.price);
    line["salePoints"] = std::to_string(sku.points);
    line["quantity"] = std::to_string(quantity);
    line["subTotal"] = moneyText(sku.price * quantity);
    line["subTotalPoints"] = std::to_string(sku.points * quantity);
    line["subPromotionAmount"] = moneyText(price ? price->totalAmount : sku.price * quantity);
    line["subPromotionSpareAmount"] = moneyText(price ? price->totalSpare : 0);
    line["subPromotionPoints"] = std::to_string(price ? price->totalPoints : sku.points * quantity);
    line["stock"] = std::to_string(sku.stock);
    return line;
}

// The cart grouped by store, stores in the order their first line was added.
Json cartJson(Server& server, const std::string& memberId) {
    const Catalogue& catalogue = server.catalogue();
    const std::string base = server.baseUrl();
    // The map sorts by store id, so this list keeps the order in which stores were first met.
    std::vector<std::string> order;
    std::map<std::string, Json> stores;
    std::int64_t pieces = 0;
    for (const auto& entry : server.mallState().cart(memberId)) {
        const MallSku* sku = catalogue.skuById(entry.skuId);
        // A skipped entry counts in no total, and since pieces is raised at the end of the loop,
        // totalQuantity stays the sum of the stores' subQuantity. The stored cart is not changed
        // here.
        if (!sku) continue;  // gone from the catalogue
        const MallStore* store = catalogue.store(sku->goods->storeId);
        if (!store) continue;
        auto [it, fresh] = stores.try_emplace(store->storeId);
        Json& s = it->second;
        if (fresh) {
            order.push_back(store->storeId);
            s = Json{{"storeName", store->storeName},
                     {"subAmount", "0.00"},
                     {"subPoints", "0"},
                     {"subQuantity", "0"},
                     {"storeId", store->storeId},
                     {"productSKUArray", Json::array()}};
        }
        // The running totals live in the reply's own JSON as text and are parsed back for each
        // line, which is why a fresh store starts with "0.00" and "0": std::stoll throws on empty
        // text. Lines of 40 and 25 points take subPoints from "0" to "40" to "65".
        auto price = Catalogue::quantityPrice(*sku, entry.quantity);
        Cents amount = (price ? price->totalAmount : sku->price * entry.quantity) +
                       parseMoney(s["subAmount"].get<std::string>()).value_or(0);
        std::int64_t points =
            (price ? price->totalPoints : sku->points * entry.quantity) + std::stoll(s["subPoints"].get<std::string>());
        s["subAmount"] = moneyText(amount);
        s["subPoints"] = std::to_string(points);
        s["subQuantity"] = std::to_string(std::stoll(s["subQuantity"].get<std::string>()) + entry.quantity);
        s["productSKUArray"].push_back(cartLineJson(*sku, entry.quantity, memberId, base));
        pieces += entry.quantity;
    }
    Json list = Json::array();
    // Moving is fine here: an id enters the list just once, when its store is new.
    for (const auto& id : order) list.push_back(std::move(stores[id]));
    return Json{{"productStoreArray", std::move(list)}, {"totalQuantity", std::to_string(pieces)}};
}

Json cartAnswer(const std::string& refusal) {
    // The edit and delete replies carry their outcome as a text in "data".
    return refusal.empty() ? Context::ok("true") : cartRefuse("400", refusal);
}

}  // namespace

void registerCartRoutes(Server& server) {
    // Identity comes from the token alone: a "userId" field the client sends is not used.
    server.route(
        "POST", "/cart/queryUserCart.action",
        [](const Context& ctx) { return Reply(Context::ok(cartJson(ctx.server, ctx.userId))); },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/cart/addUserCart.action",
        [](const Context& ctx) {
            auto quantity = cartPieces(ctx.field("quantity"));
            if (!quantity || *quantity < 1) return Reply(cartRefuse("400", "商品数量不正确"));
            std::string refusal = ctx.server.mallState().addToCart(ctx.userId, ctx.field("productSKUId"), *quantity);
            if (!refusal.empty()) return Reply(cartRefuse("400", refusal));
            return Reply(Json{{"status", "200"}, {"msg", "加入购物车成功"}});
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/cart/editUserCart.action",
        [](const Context& ctx) {
            auto quantity = cartPieces(ctx.field("quantity"));
            if (!quantity || *quantity < 1) return Reply(cartRefuse("400", "商品数量不正确"));
            MallState& state = ctx.server.mallState();
            const std::string sku = ctx.field("productSKUId");
            // "02" swaps the SKU for another and sets the quantity with it; any other editType
            // changes the quantity alone.
            if (ctx.field("editType") == "02") {
                const std::string replacement = ctx.field("newProductSKUId");
                if (replacement.empty()) return Reply(cartRefuse("400", "请选择商品规格"));
                return Reply(cartAnswer(state.replaceCartSku(ctx.userId, sku, replacement, *quantity)));
            }
            return Reply(cartAnswer(state.setCartQuantity(ctx.userId, sku, *quantity)));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/cart/deleteUserCart.action",
        [](const Context& ctx) {
            // The SKU ids come as the JSON text of a list.
            Json ids = Json::parse(ctx.field("productSKUId"), nullptr, false);
            // The parse above is told not to throw: broken text gives a discarded value, which is
            // not an array and is refused below.
            std::vector<std::string> skus;
            if (ids.is_array())
                for (const auto& id : ids)
                    if (id.is_string() && !id.get_ref<const std::string&>().empty())
                        skus.push_back(id.get<std::string>());
            // The sizes differ as soon as one entry was not a non-empty string, and then nothing
            // is deleted: ["A1", 7] leaves 1 of 2 and is refused whole. An empty list is refused
            // too.
            if (!ids.is_array() || skus.size() != ids.size() || skus.empty())
                return Reply(cartRefuse("400", "请选择要删除的商品"));
            return Reply(cartAnswer(ctx.server.mallState().removeFromCart(ctx.userId, skus)));
        },
        RouteOptions::memberOnly());

    // Prices SKUs and quantities after the quantity discount; entries the catalogue cannot price
    // are left out of the answer. Visitors may ask too (the product detail asks before sign-in).
    server.route("POST", "/promotion/productSpareAmount.action", [](const Context& ctx) {
        // A pointer avoids copying the list and lets null stand for "not sent". The contains test
        // has to come first, as data is const.
        const Json* list =
            ctx.data.is_object() && ctx.data.contains("productSKUArray") ? &ctx.data["productSKUArray"] : nullptr;
        if (!list || !list->is_array() || list->empty()) return Reply(cartRefuse("400", "请选择商品"));
        const Catalogue& catalogue = ctx.server.catalogue();
        Cents amount = 0, spare = 0;
        std::int64_t points = 0;
        Json items = Json::array();
        for (const auto& entry : *list) {
            if (!entry.is_object()) continue;
            std::string skuId = entry.value("productSKUId", std::string());
            auto quantity = entry.contains("quantity") ? cartPieces(entry["quantity"]) : std::nullopt;
            auto price = quantity ? catalogue.priceFor(skuId, *quantity) : std::nullopt;
            if (!price) continue;
            // The totals add up whole quantities, while each item below shows the figures of one
            // piece. If no entry can be priced, the answer is still a success, with zero totals
            // and an empty list.
            amount += price->totalAmount;
            spare += price->totalSpare;
            points += price->totalPoints;
            items.push_back(Json{{"productSKUId", skuId},
                                 {"quantity", std::to_string(*quantity)},
                                 {"amount", moneyText(price->unitAmount)},
                                 {"discountRate", price->discountRate},
                                 {"spareAmount", moneyText(price->unitSpare)},
                                 {"points", std::to_string(price->unitPoints)}});
        }
        return Reply(Context::ok(Json{{"totalAmount", moneyText(amount)},
                                      {"totalSpareAmount", moneyText(spare)},
                                      {"totalPoints", std::to_string(points)},
                                      {"productSKUArray", std::move(items)}}));
    });
}

}  // namespace sandbox
