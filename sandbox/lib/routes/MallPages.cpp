/*
 * Answers the mall's browsing requests: the category tree, channel pages, goods lists and activity
 * lists. Each handler reads its fields from the request context, looks things up in the server's
 * catalogue and wraps the result with Context::ok, or answers code "300" when a needed code is
 * missing or matches nothing. Lists are built in full first and then cut by pageOf, with
 * pageNumber turning the page fields into numbers. Nothing here changes the catalogue or keeps
 * state between requests.
 */
#include <algorithm>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

// A page number or size as the server reads it: digits only (a JSON number arrives as its text),
// else the fallback.
long pageNumber(const std::string& text, long fallback) {
    // The six-character cap keeps std::stol from ever throwing on overflow. "20" gives 20 and
    // "007" gives 7, while "-1", "1.5" and "1234567" give the fallback. "0" passes as 0, so
    // callers must cope with zero.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return fallback;
    return std::stol(text);
}

// The result points into the home Json rather than to a copy, so use it only while that Json stays
// unchanged. An entry without a code compares as "", which is why the caller turns away an empty
// code first.
const Json* channelOf(const Catalogue& c, const std::string& code) {
    for (const auto& ch : c.home()["channels"])
        if (ch.value("channelCode", "") == code) return &ch;
    return nullptr;
}

// A list absent from the home Json counts as no match, so the caller sees null either way.
const Json* activityOf(const Catalogue& c, const std::string& code, const char* list = "activities") {
    auto it = c.home().find(list);
    if (it == c.home().end()) return nullptr;
    for (const auto& a : *it)
        if (a.value("activityCode", "") == code) return &a;
    return nullptr;
}

}  // namespace

// The handlers capture nothing and fetch the catalogue from the context on each request.
void registerMallPageRoutes(Server& server) {
    // The category tree: the whole of it ("level" levels with the root), or one category with its
    // children and theirs.
    server.route("GET", "/category/queryCategory.action", [](const Context& ctx) {
        const Catalogue& c = ctx.server.catalogue();
        const std::string base = ctx.server.baseUrl();
        long level = pageNumber(ctx.field("level"), 4);
        const std::string id = ctx.field("categoryId");
        // A missing id and "0" both mean the root.
        if (id.empty() || id == "0") {
            // The root counts as one level, so it is taken off before clamping: the default 4
            // gives depth 3, 1 gives 0 and is raised to 1, and 9 gives 8 and is cut to 3.
            int depth = static_cast<int>(std::clamp<long>(level - 1, 1, 3));
            return Context::ok(Catalogue::resolve(c.categoryTreeJson(base, depth), base));
        }
        const MallCategory* category = c.category(id);
        if (!category) return Context::fail("300", "分类不存在");
        // No root to subtract here, so level is clamped as it stands and the default 4 becomes 3.
        return Context::ok(c.categoryJson(*category, base, static_cast<int>(std::clamp<long>(level, 1, 3))));
    });

    // A channel page: its boards and its category tabs.
    server.route("POST", "/index/get_channel_page_by_channel_code.action", [](const Context& ctx) {
        const std::string code = ctx.dataField("channelCode");
        if (code.empty()) return Context::fail("300", "频道编码不能为空");
        const Json* channel = channelOf(ctx.server.catalogue(), code);
        if (!channel) return Context::fail("300", "频道不存在");
        Json data = {{"channelTitle", (*channel)["channelTitle"]},
                     {"channelBoardList", (*channel)["channelBoardList"]},
                     {"categoryList", (*channel)["categoryList"]}};
        return Context::ok(Catalogue::resolve(data, ctx.server.baseUrl()));
    });

    // One page of a channel category's goods (the category's code comes as "channelCode").
    server.route("POST", "/index/get_channel_goods_page_list.action", [](const Context& ctx) {
        const Catalogue& c = ctx.server.catalogue();
        const std::string base = ctx.server.baseUrl();
        const std::string code = ctx.dataField("channelCode");
        // Only a non-empty code can be refused; an empty one goes on into the query as an empty
        // categoryId.
        if (!code.empty() && !c.category(code)) return Context::fail("300", "分类不存在");
        GoodsQuery query;
        query.categoryId = code;
        query.order = GoodsOrder::Sales;
        // Descending, so the best sellers come first.
        query.ascending = false;
        auto found = c.search(query);
        auto page = pageOf(found, pageNumber(ctx.dataField("pageNum"), 1), pageNumber(ctx.dataField("pageSize"), 20));
        Json items = Json::array();
        for (const MallGoods* g : page.items) {
            // Built only for its picture address; the other values are taken straight from the
            // goods record.
            Json summary = c.summaryJson(*g, base);
            items.push_back({{"productId", g->productId},
                             {"productName", g->productName},
                             {"productCode", g->productId},
                             {"vtrPrice", moneyText(g->price)},
                             {"points", std::to_string(g->points)},
                             {"marketPrice", moneyText(g->marketPrice)},
                             {"storeCount", std::to_string(g->majorSku().stock)},
                             {"pictureUrl", summary.value("productPicUrl", "")}});
        }
        // Counts go out as text, like the prices and stock above, and the page values are those
        // pageOf reports, not the raw request fields.
        return Context::ok({{"items", items},
                            {"totalCount", std::to_string(page.totalCount)},
                            {"pageNum", std::to_string(page.pageNo)},
                            {"pageSize", std::to_string(page.pageSize)}});
    });

    // An activity's goods at their activity prices, a page at a time.
    server.route("POST", "/index/getActivityProductList.action", [](const Context& ctx) {
        const Catalogue& c = ctx.server.catalogue();
        const std::string base = ctx.server.baseUrl();
        const std::string code = ctx.field("activityCode");
        if (code.empty()) return Context::fail("300", "活动编码不能为空");
        const long pageNo = pageNumber(ctx.field("pageNo"), 1);
        const long pageSize = pageNumber(ctx.field("pageSize"), 10);
        // Template activities are searched first, so a code present in both lists gets the
        // template answer.
        if (const Json* shown = activityOf(c, code, "templateActivities")) {
            // A template activity answers with its categories, the title beside "data".
            std::vector<Json> all((*shown)["categories"].begin(), (*shown)["categories"].end());
            auto page = pageOf(all, pageNo, pageSize);
            // Only the cut page is sent in this branch, without totals or page numbers.
            Json reply = Context::ok(Catalogue::resolve(Json(page.items), base));
            reply["title"] = (*shown)["activityName"];
            return reply;
        }
        const Json* activity = activityOf(c, code);
        if (!activity) return Context::fail("300", "活动不存在或已结束");
        std::vector<Json> all;
        for (const auto& entry : (*activity)["goods"]) {
            const MallGoods* g = c.goodsById(entry.value("productId", ""));
            // Entries whose product the catalogue lacks are dropped before paging, so they leave
            // no gaps: 12 entries with 2 unknown make a list of 10, which fills one default page.
            if (!g) continue;
            Json summary = c.summaryJson(*g, base);
            // These must follow summaryJson, since they replace the summary's own values with the
            // activity's.
            summary["price"] = entry["price"];
            summary["marketPrice"] = entry["marketPrice"];
            summary["discount"] = entry["discount"];
            all.push_back(std::move(summary));
        }
        auto page = pageOf(all, pageNo, pageSize);
        return Context::ok({{"activityName", (*activity)["activityName"]},
                            {"pagePO",
                             {{"items", page.items},
                              {"totalCount", std::to_string(page.totalCount)},
                              {"pageNo", std::to_string(page.pageNo)},
                              {"pageSize", std::to_string(page.pageSize)}}}});
    });
}

}  // namespace sandbox
