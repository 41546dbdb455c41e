/*
 * Answers product searches and as-you-type suggestions from the catalogue. A search first turns
 * the request fields into one GoodsQuery, refusing an unknown category or a malformed price, then
 * runs it and cuts out the requested page. The categories and brands offered for narrowing are
 * gathered from whole result lists, not from that page, so they stay the same while the user pages
 * through.
 */
#include <set>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

// A page number or size as the server reads it: digits only, else the fallback.
long searchNumber(const std::string& text, long fallback) {
    // The limit of six characters keeps std::stol within range. A sign is not a digit, so "-5"
    // gives the fallback, as does "1234567".
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return fallback;
    return std::stol(text);
}

// Splits at commas, dropping spaces and empty parts: "12, 34,,5" gives "12", "34" and "5". The
// comma added to the text flushes the last part.
std::vector<std::string> searchSplit(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char ch : text + ",") {
        if (ch == ',') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else if (ch != ' ') {
            part += ch;
        }
    }
    return parts;
}

}  // namespace

void registerSearchRoutes(Server& server) {
    // The product search: keyword, store, category, brands, price range, order and paging, with the
    // categories and brands the found goods offer for narrowing.
    server.route(
        "POST", "/product/searchProduct.action",
        [](const Context& ctx) {
            if (ctx.field("businessType") == "03") return answerHotelSearch(ctx);
            const Catalogue& c = ctx.server.catalogue();
            const std::string base = ctx.server.baseUrl();
            GoodsQuery query;
            query.keyword = ctx.field("keyword");
            // The category, brands and store come in "expandedRequest" (JSON); a server-prepared
            // parameter text may also carry them as plain fields, which count when the expanded part
            // does not name them.
            Json expanded = Json::object();
            if (const std::string text = ctx.field("expandedRequest"); !text.empty()) {
                // With exceptions turned off, malformed JSON yields a discarded value that is not
                // an object, so the search goes on with the plain fields.
                Json parsed = Json::parse(text, nullptr, false);
                if (parsed.is_object()) expanded = std::move(parsed);
            }
            // A key present in the expanded part wins even when its value is unusable: null or an
            // array gives an empty text, not the plain field. The integer 12 becomes "12".
            auto expandedText = [&](const char* key) -> std::string {
                auto it = expanded.find(key);
                if (it == expanded.end()) return ctx.field(key);
                if (it->is_string()) return it->get<std::string>();
                if (it->is_number_integer()) return it->dump();
                return "";
            };
            query.storeId = expandedText("storeId");
            query.categoryId = expandedText("categoryId");
            // Both an empty id and "0" mean no category. "0" is cleared afterwards because the
            // later steps test only for an empty id.
            if (!query.categoryId.empty() && query.categoryId != "0" && !c.category(query.categoryId))
                return Context::fail("300", "分类不存在");
            if (query.categoryId == "0") query.categoryId.clear();
            // Brands come as an array of strings or as one comma-separated text. An empty array
            // means no brand restriction and still overrides the plain field; a value of another
            // type, such as a number, falls back to it.
            if (auto it = expanded.find("brandId"); it != expanded.end() && it->is_array()) {
                for (const auto& code : *it)
                    if (code.is_string() && !code.get<std::string>().empty())
                        query.brandIds.push_back(code.get<std::string>());
            } else if (it != expanded.end() && it->is_string()) {
                query.brandIds = searchSplit(it->get<std::string>());
            } else {
                query.brandIds = searchSplit(ctx.field("brandId"));
            }
            for (const char* bound : {"lowPrice", "highPrice"}) {
                std::string text = ctx.field(bound);
                if (text.empty()) continue;
                auto cents = parseMoney(text);
                if (!cents || *cents < 0) return Context::fail("300", "价格区间格式不正确");
                (std::string(bound) == "lowPrice" ? query.lowPrice : query.highPrice) = cents;
            }
            const std::string orderBy = ctx.field("orderBy");
            if (orderBy == "11")
                query.order = GoodsOrder::Price;
            else if (orderBy == "10")
                query.order = GoodsOrder::Sales;
            else if (orderBy == "12")
                query.order = GoodsOrder::ListingTime;
            // Ascending unless "0" is sent, so a request without "order" sorts upwards.
            query.ascending = ctx.field("order") != "0";
            long pageNo = searchNumber(ctx.field("pageNo"), 1);
            long pageSize = searchNumber(ctx.field("pageSize"), 20);
            if (pageNo < 1) pageNo = 1;
            // An out-of-range size returns to the default instead of the nearest limit: 500 gives
            // 20, not 100.
            if (pageSize < 1 || pageSize > 100) pageSize = 20;

            auto found = c.search(query);
            auto page = pageOf(found, pageNo, pageSize);
            Json items = Json::array();
            for (const auto* goods : page.items) items.push_back(c.summaryJson(*goods, base));

            // Categories to narrow to: the children of the chosen one that hold found goods; without a
            // chosen one, the second-level categories of the found goods.
            Json subs = Json::array();
            std::set<std::string> seen;
            const MallCategory* chosen = query.categoryId.empty() ? nullptr : c.category(query.categoryId);
            for (const auto* goods : found) {
                auto path = c.categoryPath(goods->categoryId);
                const MallCategory* offer = nullptr;
                if (!chosen) {
                    // The path runs from the top category down, so index 1 is the second level.
                    // Goods filed directly under a top category offer that category itself.
                    offer = path.size() >= 2 ? path[1] : (path.empty() ? nullptr : path.back());
                } else {
                    // Stops one short of the end, so goods filed directly in the chosen category
                    // offer nothing. With the path A, B, C, choosing A offers B and choosing C
                    // offers none. The match compares pointers, so it relies on the catalogue
                    // giving the same object from both lookups.
                    for (size_t i = 0; i + 1 < path.size(); ++i)
                        if (path[i] == chosen) offer = path[i + 1];
                }
                // The set keeps each category to one entry, and the first twelve in result order
                // are kept.
                if (offer && seen.insert(offer->categoryId).second && subs.size() < 12)
                    subs.push_back(c.categoryJson(*offer, base, 0));
            }
            Json selected = Json::array();
            if (chosen)
                for (const auto* node : c.categoryPath(chosen->categoryId))
                    selected.push_back(c.categoryJson(*node, base, 0));

            // Brands of the goods found without the brand restriction, so a chosen brand can be changed.
            GoodsQuery anyBrand = query;
            // Only the brands are dropped; keyword, store, category and prices still apply in this
            // second search.
            anyBrand.brandIds.clear();
            Json brands = Json::array();
            std::set<std::string> brandSeen;
            for (const auto* goods : c.search(anyBrand)) {
                const MallBrand* b = c.brand(goods->brandId);
                if (b && brandSeen.insert(b->brandId).second && brands.size() < 20)
                    brands.push_back({{"code", b->brandId}, {"name", b->brandName}});
            }
            // Taken from the query, so a chosen brand shows here even when it is not among the
            // twenty offered. An id the catalogue does not know is left out, though it still took
            // part in the search.
            Json chosenBrands = Json::array();
            for (const auto& id : query.brandIds)
                if (const MallBrand* b = c.brand(id))
                    chosenBrands.push_back({{"code", b->brandId}, {"name", b->brandName}});

            return Context::ok(Json{{"pagePO",
                                     {{"items", items},
                                      {"totalCount", std::to_string(page.totalCount)},
                                      {"pageNo", std::to_string(pageNo)},
                                      {"pageSize", std::to_string(pageSize)}}},
                                    {"productCategoryArray", subs},
                                    {"selectedCategoryArray", selected},
                                    {"brandAttribute",
                                     {{"attributeName", "品牌"},
                                      {"showOrder", "1"},
                                      {"productAttibuteArray", brands},
                                      {"selectedProductAttributeArray", chosenBrands}}}});
        },
        RouteOptions::search());

    // Suggestions for the text typed so far ("keyword", at most "maxSize").
    server.route("POST", "/product/suggest.action", [](const Context& ctx) {
        long size = searchNumber(ctx.field("maxSize"), 10);
        // Zero or anything above 50 becomes 10, so the count is positive before it is cast to
        // size_t.
        if (size < 1 || size > 50) size = 10;
        Json names = Json::array();
        for (const auto& s : ctx.server.catalogue().suggestions(ctx.field("keyword"), static_cast<size_t>(size)))
            names.push_back(s);
        return Context::ok(Json{{"suggestNameArray", names}});
    });
}

}  // namespace sandbox
