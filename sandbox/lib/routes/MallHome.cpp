#include <algorithm>
#include <map>
#include <sstream>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

// The home page shows the first page of the recommended goods; the rest come page by page.
constexpr int kHomeFirstPage = 6;

const Json* homeBoard(const Catalogue& c, const std::string& code) {
    for (const auto& b : c.home()["boards"])
        if (b.value("boardCode", "") == code) return &b;
    return nullptr;
}

std::vector<std::string> homeCodesOf(const std::string& text) {
    std::vector<std::string> codes;
    std::stringstream in(text);
    std::string code;
    while (std::getline(in, code, ',')) {
        code.erase(std::remove(code.begin(), code.end(), ' '), code.end());
        if (!code.empty()) codes.push_back(code);
    }
    return codes;
}

// One page of a board's items ("pageNo" from 1; 0 reads as 1, as the server does).
Json homeBoardPage(const Json& board, long pageNo, long pageSize) {
    Json items = Json::array();
    const Json& all = board["programPOList"];
    if (pageNo < 1) pageNo = 1;
    if (pageSize < 1) pageSize = kHomeFirstPage;
    for (long i = (pageNo - 1) * pageSize; i < pageNo * pageSize && i < static_cast<long>(all.size()); ++i)
        items.push_back(all[static_cast<size_t>(i)]);
    return items;
}

long homeNumber(const std::string& text, long fallback) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6) return fallback;
    return std::stol(text);
}

// The boards' update time: the catalogue's own, else the fixed morning update of the sandbox's day.
Json homeUpdateTime(const Json& board) {
    auto it = board.find("lastUpdateTime");
    return it != board.end() && it->is_string() ? *it : Json("1797208200000");
}

}  // namespace

void registerMallHomeRoutes(Server& server) {
    // The home page: the boards asked for, in the order asked; board "08" with its first page only.
    server.route("POST", "/index/getBoardContent.action", [](const Context& ctx) {
        const Catalogue& c = ctx.server.catalogue();
        Json boards = Json::array();
        for (const auto& code : homeCodesOf(ctx.field("boardCodes"))) {
            const Json* b = homeBoard(c, code);
            if (!b) continue;
            Json board = *b;
            if (code == "08") board["programPOList"] = homeBoardPage(*b, 1, kHomeFirstPage);
            board["lastUpdateTime"] = homeUpdateTime(*b);
            boards.push_back(std::move(board));
        }
        return Context::ok(Catalogue::resolve(boards, ctx.server.baseUrl()));
    });

    // More of a board's items, a page at a time.
    server.route("POST", "/index/getMoreProgramContent.action", [](const Context& ctx) {
        const Catalogue& c = ctx.server.catalogue();
        std::string code = ctx.field("boardCode").empty() ? "08" : ctx.field("boardCode");
        const Json* b = homeBoard(c, code);
        if (!b) return Context::fail("300", "版块不存在");
        Json page = homeBoardPage(*b, homeNumber(ctx.field("pageNo"), 1), homeNumber(ctx.field("pageSize"), 10));
        return Context::ok(Json{{"boardCode", code},
                                {"programTotalNum", (*b)["programTotalNum"]},
                                {"programPOList", Catalogue::resolve(page, ctx.server.baseUrl())}});
    });

    // A new batch of a board: its items turned by one page per batch, all of them in turn.
    server.route("POST", "/index/changeABatchProduct.action", [](const Context& ctx) {
        const Catalogue& c = ctx.server.catalogue();
        std::string code = ctx.field("boardCode").empty() ? "02" : ctx.field("boardCode");
        const Json* b = homeBoard(c, code);
        if (!b) return Context::fail("300", "版块不存在");
        long size = homeNumber(ctx.field("pageSize"), 6);
        if (size < 1) size = 6;
        long pages = std::max<long>(1, (static_cast<long>((*b)["programPOList"].size()) + size - 1) / size);
        long pageNo = homeNumber(ctx.field("pageNo"), 0) % pages + 1;
        Json board = *b;
        board["programPOList"] = homeBoardPage(*b, pageNo, size);
        board["lastUpdateTime"] = homeUpdateTime(*b);
        return Context::ok(Catalogue::resolve(board, ctx.server.baseUrl()));
    });

    // The businesses this server supports; tests may set "businessTypes" in the state.
    server.route("POST", "/index/getBusinessType.action", [](const Context& ctx) {
        Json types = ctx.server.withState([](Json& state) {
            auto it = state.find("businessTypes");
            return it == state.end() ? Json(nullptr) : *it;
        });
        if (!types.is_array()) types = Json::array({"01", "02", "03", "04", "05", "06", "07"});
        static const std::map<std::string, std::string> names = {{"01", "商城"}, {"02", "机票"},     {"03", "酒店"},
                                                                 {"04", "鲜花"}, {"05", "本地生活"}, {"06", "车险"},
                                                                 {"07", "彩票"}};
        Json data = Json::array();
        for (const auto& t : types) {
            std::string code = t.is_string() ? t.get<std::string>() : "";
            auto n = names.find(code);
            data.push_back({{"businessTypeCode", code}, {"businessTypeName", n == names.end() ? "" : n->second}});
        }
        return Context::ok(data);
    });

    // The search screen's hot keywords.
    server.route("POST", "/product/getHotKeywordList.action",
                 [](const Context& ctx) { return Context::ok(Json(ctx.server.catalogue().hotKeywords())); });
}

}  // namespace sandbox
