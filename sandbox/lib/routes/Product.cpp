/*
 * Answers the app's product requests: a product's detail, praises, favourites, price comparison,
 * recommendations and the service promise pictures. Product facts come from the catalogue, while
 * praises and favourites live in the server's state, reached through withState. The praise and
 * favourite routes append to that state, and the detail route reads it back to raise the
 * catalogue's counters and set the member's two flags. The two lists are keyed opposite ways,
 * praises by product and favourites by member, so the owner and entry handed to the helpers swap
 * with the key.
 */
#include "sandbox/lib/Server.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/routes/Routes.h"

#include <algorithm>
#include <cstdlib>

namespace sandbox {

namespace {

// Members' praises and favourites, in the server's state:
// "praises" {productId: [userId...]}, "favourites" {userId: [productId...]}.
bool productListHas(const Json& state, const char* key, const std::string& owner, const std::string& entry) {
    // Lookups use find, so a missing key or owner, or a value of the wrong shape, reads as "not in
    // the list" and adds nothing to the state.
    auto all = state.find(key);
    if (all == state.end() || !all->is_object()) return false;
    auto list = all->find(owner);
    if (list == all->end() || !list->is_array()) return false;
    // The entry is wrapped as a Json string, so only text matches: a stored number 7 would not
    // equal "7".
    return std::find(list->begin(), list->end(), Json(entry)) != list->end();
}

// Counts the entries as stored, without dropping duplicates; it equals the number of members only
// because the add routes refuse a second entry.
std::size_t productListSize(const Json& state, const char* key, const std::string& owner) {
    auto all = state.find(key);
    if (all == state.end() || !all->is_object()) return 0;
    auto list = all->find(owner);
    return list == all->end() || !list->is_array() ? 0 : list->size();
}

// How many members keep the product among their favourites.
std::size_t productFavouriteCount(const Json& state, const std::string& productId) {
    // Favourites are keyed by member, so a product's count has to scan every member's list; each
    // list adds at most one.
    auto all = state.find("favourites");
    if (all == state.end() || !all->is_object()) return 0;
    std::size_t n = 0;
    for (const auto& [member, list] : all->items())
        if (list.is_array() && std::find(list.begin(), list.end(), Json(productId)) != list.end()) ++n;
    return n;
}

// Adds live activity to the catalogue's starting number and returns text: a record value of "120"
// with 3 praises gives "123". A missing or non-string value starts from 0.
std::string productCountPlus(const Json& record, const char* key, std::size_t more) {
    long long base = 0;
    if (auto it = record.find(key); it != record.end() && it->is_string())
        base = std::atoll(it->get<std::string>().c_str());
    return std::to_string(base + static_cast<long long>(more));
}

// Level 1 and above counts as paid, whether userLevel is stored as text or as a number. Text that
// does not start with a number reads as 0, so it is not paid.
bool productIsPaidMember(const Context& ctx) {
    if (!ctx.member) return false;
    const Json& level = (*ctx.member)["userLevel"];
    return level.is_string() ? std::atoi(level.get<std::string>().c_str()) >= 1
                             : level.is_number() && level.get<int>() >= 1;
}

// A given code is written over the reply's "code" after the failure is built, so a caller can
// signal a special case such as "100".
Json productRefusal(const std::string& message, const char* code = nullptr) {
    Json reply = Context::fail("500", message);
    if (code) reply["code"] = code;
    return reply;
}

}  // namespace

void registerProductRoutes(Server& server) {
    // The detail of one mall product; a signed-in member also learns whether they praised it or
    // keep it as a favourite.
    server.route("POST", "/product/getProductInfo.action", [](const Context& ctx) {
        // Hotels share this path; they are handed over before the catalogue lookup, which knows
        // mall goods only.
        if (ctx.field("businessType") == "03") return Reply(answerHotelDetail(ctx));
        const MallGoods* goods = ctx.server.catalogue().goodsById(ctx.field("productId"));
        if (!goods) return Reply(productRefusal("商品不存在或已下架"));
        Json detail = ctx.server.catalogue().detailJson(*goods, ctx.server.baseUrl());
        const Json record = goods->record();
        // Both counters and both flags are read in one withState call, so they describe the same
        // state. The returned 0 is not used.
        ctx.server.withState([&](Json& state) {
            std::size_t praises = productListSize(state, "praises", goods->productId);
            detail["praiseCount"] = productCountPlus(record, "praiseCount", praises);
            // The counter the detail shows under "人喜欢": a praise and a new favourite each raise it,
            // as the app raises it after either.
            detail["favorCount"] =
                productCountPlus(record, "favorCount", praises + productFavouriteCount(state, goods->productId));
            // The argument order differs on purpose: the product owns the praise list, while the
            // member owns the favourite list.
            detail["isPraise"] = productListHas(state, "praises", goods->productId, ctx.userId) ? "1" : "0";
            detail["isCollect"] = productListHas(state, "favourites", ctx.userId, goods->productId) ? "1" : "0";
            return 0;
        });
        return Reply(Context::ok(detail));
    });

    // Praise: once per member and product; an experience member is asked to upgrade (code 100)
    // and nothing is recorded.
    server.route(
        "POST", "/praise/addPraise.action",
        [](const Context& ctx) {
            const MallGoods* goods = ctx.server.catalogue().goodsById(ctx.field("productId"));
            if (!goods) return Reply(productRefusal("商品不存在或已下架"));
            if (!productIsPaidMember(ctx))
                return Reply(productRefusal("体验会员暂不能为商品点赞，升级为正式会员即可参与", "100"));
            // The duplicate check and the append share one withState call, and its result tells
            // whether anything was recorded. On the first praise, indexing creates the missing
            // entry and push_back turns it into an array.
            bool added = ctx.server.withState([&](Json& state) {
                if (productListHas(state, "praises", goods->productId, ctx.userId)) return false;
                state["praises"][goods->productId].push_back(ctx.userId);
                return true;
            });
            if (!added) return Reply(productRefusal("您已经喜欢过这件商品了"));
            return Reply(Context::ok({{"result", true}}));
        },
        RouteOptions::memberOnly());

    // Unlike praise, keeping a favourite does not ask for a paid level; being signed in as a
    // member is enough.
    server.route(
        "POST", "/collect/addUserCollect.action",
        [](const Context& ctx) {
            const MallGoods* goods = ctx.server.catalogue().goodsById(ctx.field("productId"));
            if (!goods) return Reply(productRefusal("商品不存在或已下架"));
            bool added = ctx.server.withState([&](Json& state) {
                if (productListHas(state, "favourites", ctx.userId, goods->productId)) return false;
                state["favourites"][ctx.userId].push_back(goods->productId);
                return true;
            });
            if (!added) return Reply(productRefusal("该商品已在您的收藏夹中"));
            return Reply(Context::ok({{"result", true}}));
        },
        RouteOptions::memberOnly());

    // The same product on other shopping platforms.
    server.route("POST", "/product/productSKUCompare.action", [](const Context& ctx) {
        const MallGoods* goods = ctx.server.catalogue().goodsById(ctx.dataField("productId"));
        if (!goods) return Reply(productRefusal("商品不存在或已下架"));
        Json offers = Json::array();
        // A non-const local, so the offers can be moved out of it; a product without them answers
        // an empty array.
        Json record = goods->record();
        if (auto it = record.find("productSKUWebPriceArray"); it != record.end()) offers = std::move(*it);
        return Reply(Context::ok({{"productId", goods->productId},
                                  {"productSKUWebPriceArray", Catalogue::resolve(offers, ctx.server.baseUrl())}}));
    });

    // Products the member may like: the product's category, else the brand's or the category's goods.
    server.route("POST", "/recommend/queryRecommendProduct.action", [](const Context& ctx) {
        const Catalogue& c = ctx.server.catalogue();
        std::string productCode = ctx.field("productCode");
        GoodsQuery query;
        const MallGoods* own = nullptr;
        // The code may be a product id or a product code. The address is kept because the result
        // loop skips this product by comparing pointers.
        for (const auto& g : c.goods())
            if (!productCode.empty() && (g.productId == productCode || g.productCode == productCode)) own = &g;
        // A known product wins even when a brand is sent too; an unknown code falls through to the
        // brand, then to the category.
        if (own)
            query.categoryId = own->categoryId;
        else if (!ctx.field("brandCode").empty())
            query.brandIds = {ctx.field("brandCode")};
        else
            query.categoryId = ctx.field("categoryCode");
        // Missing, non-numeric, zero or negative text all end up as 10 rows.
        long long rows = std::atoll(ctx.field("maxRows").c_str());
        if (rows <= 0) rows = 10;
        Json list = Json::array();
        for (const auto* g : c.search(query)) {
            // Skipped before the row check, so the product itself does not use up a row.
            if (g == own) continue;
            if (static_cast<long long>(list.size()) >= rows) break;
            list.push_back(c.summaryJson(*g, ctx.server.baseUrl()));
        }
        return Reply(Context::ok({{"productList", list}}));
    });

    // The explanation picture of a service promise, from the mall portal.
    server.route("POST", "/mall/v2/api/default/get_official_img", [](const Context& ctx) {
        std::string key = ctx.field("img_key");
        if (key.empty()) return Reply(Json{{"status", 400}, {"code", 1}, {"msg", "缺少图片标识"}});
        Json data = Json::object();
        const Json& promises = ctx.server.catalogue().home()["servicePromises"];
        // The picture is returned under the requested key itself. An unknown key leaves data an
        // empty object, and the reply is still a success.
        for (const auto& p : promises)
            if (p.value("key", "") == key) data[key] = Catalogue::resolve(p["picture"], ctx.server.baseUrl());
        return Reply(Json{{"status", 200}, {"code", 0}, {"msg", "成功"}, {"data", data}});
    });
}

}  // namespace sandbox
