/*
 * Takes in and lists product comments and price-guarantee claims, and serves the pictures sent
 * with them. A posting handler checks the request and the member's order, checks the pictures and
 * reserves names for them, stores the row through MallState, and keeps the picture bytes last.
 * Stored rows hold only picture names, which become /upload/ addresses when a reply is built. A
 * product's list runs through the stored comments and then goes on with fixture comments, computed
 * from the product id and an index on each request. Two open sandbox routes move an order or a
 * claim forward so that the later steps can be reached.
 */
#include "sandbox/lib/RequestParsing.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/MallState.h"
#include "sandbox/lib/routes/AccountState.h"
#include "sandbox/lib/routes/Routes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace sandbox {

namespace {

constexpr const char* kCommentBadRequest = "400";
constexpr const char* kCommentNoOrder = "404";
constexpr const char* kCommentWrongState = "409";
constexpr std::size_t kCommentMaxChars = 500;  // the second step stops at 200, the one-screen form has no limit
constexpr std::size_t kClaimMaxChars = 100;
constexpr std::size_t kCommentMaxPictures = 5;
// 4 x 1,048,576 = 4,194,304 bytes, for each picture rather than for the request; five full
// pictures come to 20 MiB.
constexpr std::size_t kCommentMaxPictureBytes = 4u << 20;

// Puts the message under "suggestMsg" as well, on top of the reply that Context::fail builds.
Json commentRefuse(const std::string& status, const std::string& message) {
    Json reply = Context::fail(status, message);
    reply["suggestMsg"] = message;
    return reply;
}

// Exactly one character from '1' to '5': an empty field, "05", "10" and "4.5" all give nullopt,
// which the comment handler turns into a refusal.
std::optional<int> commentScore(const std::string& text) {
    if (text.size() != 1 || text[0] < '1' || text[0] > '5') return std::nullopt;
    return text[0] - '0';
}

// Goes by the leading bytes, not by the file name or the type the upload declares. rfind with
// position 0 can match only at the start, so it works as a starts-with test.
bool commentIsPicture(const std::string& bytes) { return isJpegBytes(bytes) || bytes.rfind("\x89PNG", 0) == 0; }

// Pictures members uploaded, served back under /upload/<name>: a row each in the server's state,
// so a restart serves them still. Names are drawn at random, never from a count a restart resets.
class CommentUploads {
public:
    // A name for a picture about to be kept; nothing is kept under it until keep().
    std::string reserve() {
        // Handlers share this object, and a mt19937_64 must not be advanced from two threads at
        // once.
        std::lock_guard lock(mu_);
        // 16 + 8 hex digits and ".jpg" make 28 characters plus the terminator. PNG pictures get
        // the .jpg ending too, so the name does not tell the type.
        char name[40];
        std::snprintf(name, sizeof name, "%016llx%08llx.jpg", static_cast<unsigned long long>(rng_()),
                      static_cast<unsigned long long>(rng_() & 0xFFFFFFFFu));
        return name;
    }
    static void keep(Server& server, const std::string& name, const std::string& bytes) {
        // Stored as a binary value because picture bytes are not valid UTF-8, which a JSON string
        // must be to be written out.
        server.putStateRow("commentPictures", name,
                           Json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    }
    static std::optional<std::string> find(const Server& server, const std::string& name) {
        auto kept = server.stateRow("commentPictures", name);
        // A row of some other type counts as missing, so the caller has one failure to handle.
        if (!kept || !kept->is_binary()) return std::nullopt;
        const auto& bin = kept->get_binary();
        return std::string(bin.begin(), bin.end());
    }

private:
    std::mutex mu_;
    std::mt19937_64 rng_{std::random_device{}()};
};

// The uploaded picture parts named "uploadfile", each with the name it will be kept under; a
// refusal text when one is no picture. Nothing is kept yet: keepPictures() does that once the
// comment or claim they belong to is stored, so a refused one leaves nothing behind.
struct PendingPictures {
    // Pointers into the request's own parts, valid only while that request lives. names[i] belongs
    // to parts[i].
    std::vector<const FilePart*> parts;
    std::vector<std::string> names;
};
// An empty result means the pictures passed, and sending none at all also passes; a caller that
// needs one has to look at out.names. Parts with an empty filename are skipped, since a browser
// sends such a part for a file input left blank.
std::string commentCheckPictures(const Context& ctx, CommentUploads& uploads, PendingPictures& out) {
    for (const auto& part : ctx.request.parts)
        if (part.name == "uploadfile" && !part.filename.empty()) out.parts.push_back(&part);
    if (out.parts.size() > kCommentMaxPictures) return "最多上传5张图片";
    for (const auto* part : out.parts)
        if (part->bytes.size() > kCommentMaxPictureBytes || !commentIsPicture(part->bytes)) return "图片格式不正确";
    // Names are drawn only after every part has passed, so on success names and parts have the
    // same length, and on a refusal names is still empty.
    for (std::size_t i = 0; i < out.parts.size(); ++i) out.names.push_back(uploads.reserve());
    return {};
}
// Call this only after addComment or addClaim has succeeded; the stored body already lists these
// names.
void keepPictures(Server& server, const PendingPictures& pending) {
    for (std::size_t i = 0; i < pending.parts.size(); ++i)
        CommentUploads::keep(server, pending.names[i], pending.parts[i]->bytes);
}

// ---- the fixture comments every catalogue product carries ----

const char* const kCommentNames[] = {"王**", "李**", "张**", "刘**", "陈**", "杨**", "赵**", "黄**", "周**", "吴**",
                                     "徐**", "孙**", "胡**", "朱**", "高**", "林**", "何**", "郭**", "马**", "罗**"};
const char* const kCommentTexts[] = {
    "东西收到了，包装很仔细，和描述的一样，做工不错，值这个价。",
    "物流很快，第二天就到了，客服态度也好，下次还会再来买。",
    "质量挺好的，用了一个星期才来评价，没有发现问题，推荐购买。",
    "颜色比图片稍微深一点，不过整体满意，会员价很划算。",
    "第二次回购了，一如既往的好，家里人都说不错。",
    "还可以吧，中规中矩，现金券抵扣之后很便宜。",
    "给爸妈买的，老人家很喜欢，说比商场里买的还好。",
    "发货速度一般，等了三天，东西本身没问题。",
    "做工精细，细节处理得很好，正品无疑，好评！",
    "整体不错，就是说明书只有英文，希望改进。",
};
const char* const kCommentReplies[] = {"感谢您的支持，期待您再次光临！", "亲，您的满意是我们最大的动力～",
                                       "非常抱歉让您久等了，我们会督促物流加快配送。"};

// The small address goes in twice, as "picSmallUrl" and as "thumb"; "image" is the large one.
Json commentPictureEntry(const std::string& small, const std::string& big) {
    return Json{{"picSmallUrl", small}, {"thumb", small}, {"image", big}};
}

// Builds a comment out of one number, h, taken from the product id and the index, so the same
// index gives the same comment on every request and paging stays consistent. std::hash promises
// equal results only within one run of the program, so nothing should store or compare these
// values across runs.
Json commentFixture(const Catalogue& catalogue, const MallGoods& goods, std::int64_t index, const std::string& base) {
    const std::uint64_t h = std::hash<std::string>{}(goods.productId) + static_cast<std::uint64_t>(index) * 2654435761u;
    // The empty check also keeps the remainder from dividing by zero.
    const MallSku& sku = goods.skus.empty() ? goods.majorSku() : goods.skus[h % goods.skus.size()];
    // Index 0 gives day 28 and index 27 gives day 1, then the days start again at 28. The result
    // stays within 1 to 28, which every month has.
    const int day = 28 - static_cast<int>(index % 28);
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    Json c = Json::object();
    // The leading "f" keeps these ids apart from stored comments, whose ids are plain numbers:
    // product 100001 at index 0 is "f100001-0".
    c["id"] = "f" + goods.productId + "-" + std::to_string(index);
    c["userId"] = std::to_string(200000 + (h % 9000));
    c["userName"] = kCommentNames[h % std::size(kCommentNames)];
    c["productId"] = goods.productId;
    c["goods_name"] = goods.productName;
    c["productSKUDescription"] = sku.attributesText();
    // Each score is 5 unless its remainder hits. With h = 12 the product gets 4 (12 % 3 is 0),
    // service 5 (12 % 4 is 0, not 1) and delivery 3 (12 % 5 is 2, which takes off two).
    c["productScore"] = std::to_string(5 - static_cast<int>(h % 3 == 0));
    c["serviceScore"] = std::to_string(5 - static_cast<int>(h % 4 == 1));
    c["deliveryScore"] = std::to_string(5 - static_cast<int>(h % 5 == 2) * 2);
    // The division loosens the text from the name. There are 20 names and 10 texts, so with h used
    // directly for both, h % 20 would fix h % 10 and each name would only ever say one thing.
    c["comment"] = kCommentTexts[(h / 7) % std::size(kCommentTexts)];
    Json pics = Json::array();
    // One remainder in three carries pictures, one for an even h and two for an odd one. h = 7
    // gives 7 % 3 = 1 and so two entries, both of the same picture.
    if (h % 3 == 1) {
        // One of the product's own pictures: the catalogue names them "<productId>-<n>".
        const std::string id = goods.pictures.empty() ? goods.productId : goods.pictures.front().id;
        std::string picture = Catalogue::resolve(Json("{sandbox}/img/p/" + id), base).get<std::string>();
        for (int i = 0; i < 1 + static_cast<int>(h % 2); ++i)
            pics.push_back(commentPictureEntry(picture + "_160X160.jpg", picture + "_800X800.jpg"));
    }
    c["commentPicArray"] = pics;
    c["is_anonymous"] = "0";
    Json replies = Json::array();
    // h = 7 leaves 3 here, so that comment gets a merchant's answer, number 7 % 3 = 1 of the
    // replies. The answer's id is the comment's own with "-r" added.
    if (h % 4 == 3)
        replies.push_back(Json{{"id", c["id"].get<std::string>() + "-r"},
                               {"userName", "商家回复"},
                               {"comment", kCommentReplies[h % std::size(kCommentReplies)]},
                               {"commentPicArray", Json::array()},
                               {"commentReplayArray", Json::array()}});
    c["commentReplayArray"] = replies;
    // Hours run from 8 to 19 and two() pads each part, so the text keeps a fixed width; h = 7
    // gives the time 15:07:00.
    c["createdTime"] =
        "2026-11-" + two(day) + " " + two(static_cast<int>(8 + h % 12)) + ":" + two(static_cast<int>(h % 60)) + ":00";
    (void)catalogue;
    return c;
}

// ---- stored comments ----

std::string commentShownName(const Json& body) {
    // Anonymity is tested before the name is read, so an anonymous comment does not show even the
    // first character.
    if (body.value("isAnonymous", std::string()) == "1") return "匿名用户";
    std::string name = body.value("userName", std::string());
    // Only the first character shows, as the club shows buyers.
    if (name.empty()) return "会员**";
    // Steps over UTF-8 continuation bytes, those of the form 10xxxxxx, to the end of the first
    // character. "王小明" is cut after three bytes and shows as "王**"; cutting after one byte would
    // leave broken text in the JSON.
    std::size_t first = 1;
    while (first < name.size() && (static_cast<unsigned char>(name[first]) & 0xC0) == 0x80) ++first;
    return name.substr(0, first) + "**";
}

Json commentStoredPictures(const Json& body, const std::string& base) {
    Json pics = Json::array();
    for (const auto& name : body.value("pictures", Json::array()))
        if (name.is_string()) {
            // An upload is kept in one size only, so the same address serves as both the small and
            // the large picture.
            std::string url = base + "/upload/" + name.get<std::string>();
            pics.push_back(commentPictureEntry(url, url));
        }
    return pics;
}

// Gives the same main keys as commentFixture, plus "orderItemId", so both kinds can share one
// list. goods may be null, which only empties the product's name.
Json commentStored(const MallGoods* goods, const CommentRow& row, const std::vector<CommentRow>& followUps,
                   const std::string& base) {
    Json c = Json::object();
    c["id"] = std::to_string(row.commentId);
    c["userId"] = row.memberId;
    c["userName"] = commentShownName(row.body);
    c["productId"] = row.productId;
    c["orderItemId"] = std::to_string(row.lineId);
    c["goods_name"] = goods ? goods->productName : "";
    c["productSKUDescription"] = row.attributesText;
    // A row without a score shows as "5" here, whereas the member's own list shows an empty score.
    for (const char* key : {"productScore", "serviceScore", "deliveryScore"}) c[key] = row.body.value(key, "5");
    c["comment"] = row.body.value("comment", "");
    c["commentPicArray"] = commentStoredPictures(row.body, base);
    c["is_anonymous"] = row.body.value("isAnonymous", "0");
    Json replies = Json::array();
    // Follow-ups appear as replies nested under their first comment, with text and time but no
    // pictures.
    for (const auto& f : followUps)
        replies.push_back(Json{{"id", std::to_string(f.commentId)},
                               {"userName", "追加评价"},
                               {"comment", f.body.value("comment", "")},
                               {"commentPicArray", Json::array()},
                               {"commentReplayArray", Json::array()},
                               {"createdTime", f.createdAt}});
    c["commentReplayArray"] = replies;
    c["createdTime"] = row.createdAt;
    return c;
}

// A whole number of a paging field, within bounds.
std::int64_t commentPagingField(const std::string& text, std::int64_t fallback, std::int64_t most) {
    // Malformed or over-long text falls back rather than being refused, and six digits cannot
    // overflow stoll. A number out of range is clamped, so "0" becomes 1.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return fallback;
    return std::clamp<std::int64_t>(std::stoll(text), 1, most);
}

// The first log entry is made up here from the claim's creation time and is not among the stored
// steps. The steps follow in their stored order, and an entry that is not an object is skipped.
Json commentClaimLog(const ClaimRow& claim) {
    Json log = Json::array({Json{{"operationName", "提交申请"},
                                 {"content", "您的贵就赔申请已提交，客服将在1-3个工作日内审核"},
                                 {"createTime", claim.createdAt}}});
    for (const auto& step : claim.body.value("steps", Json::array()))
        if (step.is_object()) log.push_back(step);
    return log;
}

}  // namespace

void registerMallCommentRoutes(Server& server) {
    // One instance for both posting handlers, so they draw names from the same generator under the
    // same lock.
    auto uploads = std::make_shared<CommentUploads>();

    server.routePrefix("GET", "/upload/", [](const Context& ctx) {
        std::string name = ctx.path.substr(std::string("/upload/").size());
        // The rest of the path is used as a key into the state rows, not as a file name on disk.
        auto bytes = CommentUploads::find(ctx.server, name);
        if (!bytes) {
            Reply missing = Reply::text("not found");
            missing.httpStatus = 404;
            return missing;
        }
        // The type is read from the bytes again, because every stored name ends in .jpg.
        return Reply::text(*bytes, bytes->rfind("\x89PNG", 0) == 0 ? "image/png" : "image/jpeg");
    });

    // A product's comments: the members' own (newest first), then the catalogue's.
    server.route("POST", "/comment/queryProductComment.action", [](const Context& ctx) {
        const MallGoods* goods = ctx.server.catalogue().goodsById(ctx.field("productId"));
        if (!goods) return Reply(commentRefuse(kCommentNoOrder, "商品不存在"));
        std::int64_t pageNo = commentPagingField(ctx.field("pageNo"), 1, 100000);
        std::int64_t pageSize = commentPagingField(ctx.field("pageSize"), 10, 50);
        const std::string base = ctx.server.baseUrl();
        MallState& state = ctx.server.mallState();
        auto stored = state.productComments(goods->productId);
        // Both sources count as one sequence. With 3 stored comments and a commentCount of 12 the
        // total is 15, and page 2 of size 10 covers i = 10 to 14, which are fixtures 7 to 11.
        const auto total = static_cast<std::int64_t>(stored.size()) + goods->commentCount;
        Json items = Json::array();
        // A page past the total starts beyond the limit, so the loop does not run and the reply
        // has empty items with the true total.
        for (std::int64_t i = (pageNo - 1) * pageSize; i < std::min(total, pageNo * pageSize); ++i) {
            if (i < static_cast<std::int64_t>(stored.size())) {
                const CommentRow& row = stored[static_cast<std::size_t>(i)];
                items.push_back(commentStored(goods, row, state.followUpsOf(row.commentId), base));
            } else {
                items.push_back(
                    commentFixture(ctx.server.catalogue(), *goods, i - static_cast<std::int64_t>(stored.size()), base));
            }
        }
        return Reply(Context::ok(Json{{"items", items},
                                      {"totalCount", std::to_string(total)},
                                      {"pageNo", std::to_string(pageNo)},
                                      {"pageSize", std::to_string(pageSize)}}));
    });

    // The member's own comments on an order, by SKU.
    server.route(
        "POST", "/comment/getProductCommentList.action",
        [](const Context& ctx) {
            std::string code = ctx.field("orderCode");
            MallState& state = ctx.server.mallState();
            // The order is looked up under the token's member, and a failed lookup gets the same
            // answer whatever the code was.
            if (!state.orderOf(ctx.userId, code)) return Reply(commentRefuse(kCommentNoOrder, "订单不存在"));
            std::optional<std::string> sku;
            // An absent field and an empty one stay different: memberComments gets nullopt for the
            // first and an empty string for the second.
            if (ctx.request.hasField("productSkuCode")) sku = ctx.field("productSkuCode");
            std::int64_t pageNo = commentPagingField(ctx.field("pageNo"), 1, 100000);
            std::int64_t pageSize = commentPagingField(ctx.field("pageSize"), 20, 50);
            auto rows = state.memberComments(ctx.userId, code, sku);
            const std::string base = ctx.server.baseUrl();
            Json items = Json::array();
            for (std::int64_t i = (pageNo - 1) * pageSize;
                 i < std::min<std::int64_t>(static_cast<std::int64_t>(rows.size()), pageNo * pageSize); ++i) {
                const CommentRow& row = rows[static_cast<std::size_t>(i)];
                Json images = Json::array();
                // Reuses the stored-picture entries but passes on just the addresses, since this
                // reply lists plain strings.
                for (const auto& p : commentStoredPictures(row.body, base)) images.push_back(p["image"]);
                items.push_back(Json{{"commentId", std::to_string(row.commentId)},
                                     {"orderCode", row.orderCode},
                                     {"userId", row.memberId},
                                     {"userName", commentShownName(row.body)},
                                     {"productCode", row.productId},
                                     {"commentType", row.followUp ? "2" : "1"},
                                     {"status", "1"},
                                     {"productScore", row.body.value("productScore", "")},
                                     {"serviceScore", row.body.value("serviceScore", "")},
                                     {"deliveryScore", row.body.value("deliveryScore", "")},
                                     {"commentMessage", row.body.value("comment", "")},
                                     {"imageList", images}});
            }
            // totalCount is taken from all the rows, not from the page, so a client can tell when
            // to stop.
            return Reply(Context::ok(Json{{"items", items}, {"totalCount", std::to_string(rows.size())}}));
        },
        RouteOptions::memberOnly());

    // The lines of an order that wait for a comment (1) or a follow-up (2).
    server.route(
        "POST", "/comment/getReviewProductList.action",
        [](const Context& ctx) {
            std::string code = ctx.field("orderCode");
            auto order = ctx.server.mallState().orderOf(ctx.userId, code);
            if (!order) return Reply(commentRefuse(kCommentNoOrder, "订单不存在"));
            const std::string base = ctx.server.baseUrl();
            // Every line of the order with its comment state (0 not yet received, 1 comment, 2
            // follow-up, 3 done), a page at a time.
            auto whole = [&ctx](const char* key, long fallback) {
                // An empty field gives the fallback; anything that is not wholly a number from 1
                // to 100000 gives -1, which is refused below. "12x" fails because strtol stops at
                // the x, and a number too long for a long is capped by strtol and then fails the
                // upper bound.
                std::string t = ctx.field(key);
                if (t.empty()) return fallback;
                char* end = nullptr;
                long v = std::strtol(t.c_str(), &end, 10);
                return end && !*end && v > 0 && v <= 100000 ? v : -1L;
            };
            const long pageNo = whole("pageNo", 1), pageSize = whole("pageSize", 20);
            if (pageNo < 1 || pageSize < 1 || pageSize > 100) return Reply(commentRefuse("400", "参数错误"));
            Json all = Json::array();
            for (const auto& child : order->children) {
                // The code may be the parent's or a child's: the parent's takes in every child's
                // lines, a child's own code only that child's.
                if (code != order->orderCode && code != child.orderCode) continue;
                for (const auto& line : child.lines) {
                    // The child's status comes first, so a line in an order not completed is 0
                    // whatever its counts. In a completed one, comments = 1 with followUps = 0
                    // gives 2.
                    int evaluable = child.status != orderstatus::kCompleted ? 0
                                    : line.comments == 0                    ? 1
                                    : line.followUps == 0                   ? 2
                                                                            : 3;
                    std::string picture = Catalogue::resolve(Json(line.pictureBase), base).get<std::string>();
                    // Echoes the code the client asked with, which may be the parent's, rather
                    // than the child's own.
                    all.push_back(Json{{"orderCode", code},
                                       {"productName", line.productName},
                                       {"productCode", line.productId},
                                       {"productSKUCode", line.skuId},
                                       {"specifications", line.attributesText},
                                       {"price", moneyText(line.unitAmount)},
                                       {"points", std::to_string(line.unitPoints)},
                                       {"thumbnailPicUrl", picture + "_160X160.jpg"},
                                       {"quantity", std::to_string(line.quantity)},
                                       {"isEvaluable", std::to_string(evaluable)}});
                }
            }
            Json items = Json::array();
            // At most 99,999 x 100 = 9,999,900, which fits even a 32-bit long.
            const auto first = static_cast<std::size_t>((pageNo - 1) * pageSize);
            for (std::size_t i = first; i < all.size() && i < first + static_cast<std::size_t>(pageSize); ++i)
                items.push_back(all[i]);
            return Reply(Context::ok(Json{{"items", items}, {"totalCount", std::to_string(all.size())}}));
        },
        RouteOptions::memberOnly());

    // A first comment or a follow-up, by the member who received the line.
    server.route(
        "POST", "/comment/addProductComment.action",
        [uploads](const Context& ctx) {
            const bool followUp = ctx.field("isReplyComment") == "1";
            std::string code = ctx.field("orderCode");
            std::string sku = ctx.field("productSkuCode");
            std::string text = ctx.field("comment");
            MallState& state = ctx.server.mallState();
            auto order = state.orderOf(ctx.userId, code);
            if (!order) return Reply(commentRefuse(kCommentNoOrder, "订单不存在"));
            if (followUp) {
                // A follow-up names its first comment; the line is that comment's.
                auto mine = state.memberComments(ctx.userId, code, std::nullopt);
                // Points into mine, which ends with this block; the SKU is therefore copied out
                // before the block closes.
                const CommentRow* first = nullptr;
                for (const auto& row : mine)
                    if (!row.followUp && std::to_string(row.commentId) == ctx.field("rltId")) first = &row;
                if (!first) {
                    // Without its id, the order's one first comment that has no follow-up yet.
                    if (!ctx.field("rltId").empty()) return Reply(commentRefuse(kCommentBadRequest, "原评价不存在"));
                    for (const auto& row : mine)
                        if (!row.followUp && (sku.empty() || row.skuId == sku)) {
                            // A second match makes the choice ambiguous and is refused, as when
                            // two SKUs of the order have first comments and the form names
                            // neither.
                            if (first) return Reply(commentRefuse(kCommentBadRequest, "原评价不存在"));
                            first = &row;
                        }
                    if (!first) return Reply(commentRefuse(kCommentBadRequest, "原评价不存在"));
                }
                // Replaces whatever SKU the form sent, so a follow-up lands on the line of its
                // first comment.
                sku = first->skuId;
            }
            // A first comment may have no text because its scores are required below; a follow-up
            // has nothing but its text.
            if (text.empty() && followUp) return Reply(commentRefuse(kCommentBadRequest, "请填写评价内容"));
            if (memberCharacters(text) > kCommentMaxChars)
                return Reply(commentRefuse(kCommentBadRequest, "评价内容过长"));
            // The name is copied into the body, and commentShownName masks it only when a reply is
            // built. ctx.member may be null, which leaves the name empty.
            Json body{{"comment", text}, {"userName", ctx.member ? ctx.member->value("userName", "") : ""}};
            // A follow-up's body has neither scores nor the anonymity mark, so readers of these
            // keys need a default.
            if (!followUp) {
                auto p = commentScore(ctx.field("productScore"));
                auto s = commentScore(ctx.field("serviceScore"));
                auto d = commentScore(ctx.field("deliveryScore"));
                if (!p || !s || !d) return Reply(commentRefuse(kCommentBadRequest, "请为商品评分"));
                body["productScore"] = std::to_string(*p);
                body["serviceScore"] = std::to_string(*s);
                body["deliveryScore"] = std::to_string(*d);
                body["isAnonymous"] = ctx.field("isAnonymous") == "1" ? "1" : "0";
            }
            PendingPictures pictures;
            // Pictures sent with a follow-up are ignored, not refused, and its "pictures" is
            // stored as an empty array.
            if (!followUp)
                if (auto why = commentCheckPictures(ctx, *uploads, pictures); !why.empty())
                    return Reply(commentRefuse(kCommentBadRequest, why));
            body["pictures"] = pictures.names;
            std::int64_t id = 0;
            // An empty result means stored, with id filled in. The refusal's text picks the
            // status: exactly "订单不存在" gives 404 and anything else 409, so this wording must stay
            // in step with MallState.
            if (auto why = state.addComment(ctx.userId, code, sku, followUp, body, id); !why.empty())
                return Reply(commentRefuse(why == "订单不存在" ? kCommentNoOrder : kCommentWrongState, why));
            keepPictures(ctx.server, pictures);
            return Reply(Context::ok(Json{{"commentId", std::to_string(id)}}));
        },
        RouteOptions::memberOnly());

    // A price-guarantee claim on a line of a paid order.
    server.route(
        "POST", "/guijiupei/applyGuijiupei.action",
        [uploads](const Context& ctx) {
            std::string desc = ctx.field("description");
            std::string link = ctx.field("compareUrl");
            if (desc.empty()) return Reply(commentRefuse(kCommentBadRequest, "请输入描述"));
            if (memberCharacters(desc) > kClaimMaxChars)
                return Reply(commentRefuse(kCommentBadRequest, "描述不能超过100字"));
            if (link.empty()) return Reply(commentRefuse(kCommentBadRequest, "请输入商品链接"));
            std::string code = ctx.field("orderCode");
            MallState& state = ctx.server.mallState();
            if (!state.orderOf(ctx.userId, code)) return Reply(commentRefuse(kCommentNoOrder, "订单不存在"));
            PendingPictures pictures;
            if (auto why = commentCheckPictures(ctx, *uploads, pictures); !why.empty())
                return Reply(commentRefuse(kCommentBadRequest, why));
            // Unlike a comment, a claim needs at least one picture.
            if (pictures.names.empty()) return Reply(commentRefuse(kCommentBadRequest, "请选择图片"));
            // Only a web address is kept: the claim's page opens it.
            if (!isWebLink(link)) return Reply(commentRefuse(kCommentBadRequest, "请输入正确的商品链接"));
            Json body{{"description", desc}, {"compareUrl", link}, {"pictures", pictures.names}};
            std::int64_t id = 0;
            // Follows addComment's convention: empty text for success, and the same exact wording
            // to tell 404 from 409.
            if (auto why = state.addClaim(ctx.userId, code, ctx.field("productSkuCode"), body, id); !why.empty())
                return Reply(commentRefuse(why == "订单不存在" ? kCommentNoOrder : kCommentWrongState, why));
            keepPictures(ctx.server, pictures);
            return Reply(Context::ok(Json{{"guijiupeiId", std::to_string(id)}}));
        },
        RouteOptions::memberOnly());

    // A claim of the member's.
    server.route(
        "POST", "/guijiupei/getGuijiupeiDetail.action",
        [](const Context& ctx) {
            std::string id = ctx.field("guijiupeiId");
            std::optional<ClaimRow> claim;
            // At most 11 digits, so stoll can neither overflow nor meet a stray character. A
            // malformed id gets the same answer as an unknown claim.
            if (!id.empty() && id.size() < 12 && id.find_first_not_of("0123456789") == std::string::npos)
                claim = ctx.server.mallState().claim(ctx.userId, std::stoll(id));
            if (!claim) return Reply(commentRefuse(kCommentNoOrder, "申请不存在"));
            const std::string base = ctx.server.baseUrl();
            Json images = Json::array();
            for (const auto& name : claim->body.value("pictures", Json::array()))
                if (name.is_string()) images.push_back(base + "/upload/" + name.get<std::string>());
            return Reply(Context::ok(Json{{"indId", std::to_string(claim->claimId)},
                                          {"compareUrl", claim->body.value("compareUrl", "")},
                                          {"description", claim->body.value("description", "")},
                                          {"imageUrlList", images},
                                          {"orderLogPOList", commentClaimLog(*claim)}}));
        },
        RouteOptions::memberOnly());

    // Sandbox-only: the club's review of the member's latest claim moves on by one step of its log
    // ("member": id or phone; "operation" and "content" as the reviewer writes them).
    server.route(
        "POST", "/sandbox/mall/claims/step",
        [](const Context& ctx) {
            const std::string* member = ctx.request.queryField("member");
            const std::string* operation = ctx.request.queryField("operation");
            const std::string* content = ctx.request.queryField("content");
            // content may be empty but has to be present; operation needs some text.
            if (!member || !operation || !content || operation->empty())
                return Reply(commentRefuse(kCommentBadRequest, "member, operation and content are needed"));
            std::string id = *member;
            // The value is tried as a phone number first and taken as a member id only when no
            // member has that phone.
            if (auto byPhone = acct::memberIdByPhone(ctx.server, *member)) id = *byPhone;
            if (!ctx.server.mallState().addClaimStep(id, *operation, *content))
                return Reply(commentRefuse(kCommentNoOrder, "申请不存在"));
            return Reply(Context::ok());
        },
        RouteOptions::open());

    // Sandbox-only: the merchant delivers and the member confirms receipt, so the order's lines
    // can be commented (tests, walks). The order is named by "orderCode" in the query.
    server.route(
        "POST", "/sandbox/mall/orders/receive",
        [](const Context& ctx) {
            const std::string* code = ctx.request.queryField("orderCode");
            // A missing code, an unknown order and a status that cannot move all get the same 409.
            if (!code || !ctx.server.mallState().forceStatus(*code, orderstatus::kCompleted))
                return Reply(commentRefuse(kCommentWrongState, "订单不存在或状态不允许"));
            return Reply(Context::ok());
        },
        RouteOptions::open());
}

}  // namespace sandbox
