/*
 * Checks how comment records are read from JSON and written back into requests, with no screen or
 * server involved. Small builders produce the order JSON, the records are made from it, and the
 * tests compare their fields. The last test goes the other way, from request objects to the
 * dictionaries they send, and reuses the same order line for a follow-up comment.
 */
#include <gtest/gtest.h>

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/Order/KXMallOrderSummary.h"
#include "HttpKit/Product/KXCommentAddOneStepReq.h"
#include "HttpKit/Product/KXCommentModel.h"
#include "HttpKit/Product/KXGetGoodsCommentReq.h"
#include "HttpKit/Product/KXMallGetGoodsCommentRequest.h"
#include "HttpKit/Product/KXMallGoodsCommentRequest.h"
#include "platform/foundation/Value.h"

namespace {

// Numbers are kept as text, so a total written as 37 or as "37" must give the records the same
// value. The result is dereferenced at once, so the text has to be valid JSON.
fnd::Value parse(const std::string& text) { return *fnd::json::parseNumbersAsText(text); }

// Takes the store groups as the text of a JSON array; "[]" gives an order without any lines.
std::shared_ptr<KXMallOrderSummary> order(const std::string& groups) {
    return KXMallOrderSummary::initWithDictionary(parse(R"({"orderCode":"M1","childOrderPOList":)" + groups + "}"));
}

// The other codes derive from sku: "a2" gives the product code "pa2" and the evaluation id "ca2".
// Every line carries an earlier evaluation with two pictures, whatever its state, so the tests can
// tell whether the state or the mere presence of the evaluation decides.
std::string line(const char* sku, int evaluable) {
    return std::string(R"({"productSKUCode":")") + sku + R"(","productCode":"p)" + sku + R"(","isEvaluable":")" +
           std::to_string(evaluable) + R"(",
        "evaluationPOList":[{"id":"c)" +
           sku + R"(","comment":"原来的评价","createdTime":"2026-11-02 10:00:00",
                             ")" +
           std::string(httpkit::kAttributesKey) + R"(":"颜色: 红","pictrueUrlList":[{"thumb":"t1"},{"thumb":"t2"}]}]})";
}

}  // namespace

TEST(CommentRecordsTest, EveryStoreGroupOffersItsCommentableLinesInLineOrder) {
    // The first store has one line in each state from 0 to 3. Only states 1 and 2 yield a model,
    // so a0 and a3 drop out.
    auto o = order("[{\"orderItemPOList\":[" + line("a0", 0) + "," + line("a1", 1) + "," + line("a2", 2) + "," +
                   line("a3", 3) + "]},{\"orderItemPOList\":[" + line("b1", 1) + "]}]");
    auto models = KXCommentModel::modelsWithOrderInfo(*o);
    ASSERT_EQ(models.size(), 3u);
    EXPECT_EQ(*models[0]->goods->productSKUCode, "a1");
    EXPECT_EQ(*models[1]->goods->productSKUCode, "a2");
    EXPECT_EQ(*models[2]->goods->productSKUCode, "b1");  // the second store's line too
    // A first comment starts at five stars with nothing written; a follow-up carries the earlier one.
    EXPECT_EQ(models[0]->desctiptionLevel + models[0]->serviceLevel + models[0]->deliverLevel, 15);
    // The JSON of a1 holds two pictures as well; they are left out because its state asks for a
    // first comment.
    EXPECT_TRUE(models[0]->photos.empty());
    EXPECT_EQ(models[1]->preComment, "原来的评价");
    EXPECT_EQ(models[1]->creatTime, "2026-11-02 10:00:00");
    EXPECT_EQ(models[1]->photos.size(), 2u);
    EXPECT_TRUE(KXCommentModel::modelsWithOrderInfo(*order("[]")).empty());
}

TEST(CommentRecordsTest, AModelCanBeSentByItsKindsRule) {
    struct Case {
        int64_t evaluable;
        int64_t level;
        std::optional<std::string> text;
        bool applicable;
    };
    // State 1 needs a score and can do without text; state 2 needs text that is not empty and
    // ignores the score. States 0 and 3 are refused even with both.
    const Case cases[] = {
        {1, 5, std::nullopt, true}, {1, 0, "好", false}, {2, 5, std::nullopt, false}, {2, 0, "追评", true},
        {2, 5, "", false},          {3, 5, "好", false}, {0, 5, "好", false},
    };
    for (const auto& c : cases) {
        KXCommentModel m;
        m.evaluable = c.evaluable;
        m.serviceLevel = c.level;
        m.comment = c.text;
        EXPECT_EQ(m.canApply(), c.applicable) << c.evaluable << " " << c.level;
    }
}

TEST(CommentRecordsTest, AnOrderLinesEvaluationTakesItsAttributesAndPicturesFromTheLinesKeys) {
    // The description and picture array here sit under keys that initWithOrderInfo does not read,
    // so both fields stay unset. The same description key does fill goods_spec_name through
    // initWithDictionary below.
    auto bare = KXMallGoodCommentInfo::initWithOrderInfo(
        parse(R"({"id":"9","productSKUDescription":"尺码: L","commentPicArray":[{"thumb":"x"}],"productScore":"4"})"));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->goods_spec_name);
    EXPECT_FALSE(bare->pics);
    EXPECT_EQ(bare->goods_score, 4);
    auto full = KXMallGoodCommentInfo::initWithDictionary(parse(
        R"({"id":"9","userName":"王**","productSKUDescription":"尺码: L","serviceScore":"3","is_anonymous":"1",
            "commentReplayArray":[{"userName":"商家回复","comment":"谢谢"}]})"));
    EXPECT_EQ(full->goods_spec_name, "尺码: L");
    EXPECT_EQ(full->service_score, 3);
    EXPECT_TRUE(full->is_anonymous);
    ASSERT_EQ(full->replies.size(), 1u);
    EXPECT_EQ(full->replies[0]->comment, "谢谢");
}

TEST(CommentRecordsTest, RepliesReadTheirListsOnlyFromADataDictionary) {
    struct Case {
        const char* reply;
        size_t items;
        int64_t total;
    };
    // Without a dictionary under "data" both values fall back to zero. The two are read
    // independently: in the last case "items" is not an array and gives no entries, yet the total
    // is still 37.
    const Case cases[] = {
        {R"({"status":"200"})", 0, 0},
        {R"({"status":"200","data":["x"]})", 0, 0},
        {R"({"status":"200","data":{"items":[{"id":"1"},{"id":"2"}],"totalCount":"37"}})", 2, 37},
        {R"({"status":"200","data":{"items":{},"totalCount":37}})", 0, 37},
    };
    // The same replies go through three response types, which must agree on the entries; the third
    // is not asked for a total.
    for (const auto& c : cases) {
        auto products = RWBaseResponse::withJsonDictionary<KXMallGetGoodsCommentResponse>(parse(c.reply));
        EXPECT_EQ(products->commentArray.size(), c.items) << c.reply;
        EXPECT_EQ(products->commentTotal, c.total) << c.reply;
        auto waiting = RWBaseResponse::withJsonDictionary<KXCommentAddOneStepResponse>(parse(c.reply));
        EXPECT_EQ(waiting->dataList.size(), c.items) << c.reply;
        EXPECT_EQ(waiting->totalCount, c.total) << c.reply;
        auto mine = RWBaseResponse::withJsonDictionary<KXGetCommentResponse>(parse(c.reply));
        EXPECT_EQ(mine->dataList.size(), c.items) << c.reply;
    }
}

TEST(CommentRecordsTest, EnvelopesCarryTheFieldsBesideTheirOwn) {
    auto list = KXMallGetGoodsCommentRequest::create();
    list->page = 2;
    list->num_per_page = 10;
    const fnd::Value& env = *list->getJsonDictionary();
    // A product id that was never set is left out instead of being sent empty. The paging fields
    // stand at the top level, which is why there is no "data" key either.
    EXPECT_FALSE(env.contains("productId"));
    EXPECT_EQ(env["pageNo"], 2);
    EXPECT_EQ(env["pageSize"], 10);
    // The test does not set this value; the request adds it by itself.
    EXPECT_EQ(env["businessType"], "01");
    EXPECT_FALSE(env.contains("data"));

    auto mine = KXGetGoodsCommentReq::create();
    // Empty texts are not treated alike: the order code goes out even when empty, while an empty
    // page number is dropped just like the SKU code that was never set.
    mine->orderCode = "";
    mine->pageNo = "";
    const fnd::Value& m = *mine->getJsonDictionary();
    EXPECT_EQ(m["orderCode"], "");  // an empty code is still sent
    EXPECT_FALSE(m.contains("productSkuCode"));
    EXPECT_FALSE(m.contains("pageNo"));

    // A follow-up made from a model names the earlier comment and carries no scores or pictures.
    KXCommentModel follow;
    follow.evaluable = 2;
    follow.comment = "用了一个月，还不错";
    follow.goods = KXMallOrderItem::initWithDictionary(parse(line("a2", 2)));
    // The picture is added on purpose: only with one present does the missing "uploadfile" show
    // that a follow-up drops it.
    follow.photos.emplace_back(gfx::Image::filled({4, 4}, gfx::Color::red(), 1));
    auto req = KXMallGoodsCommentRequest::requestWithCommentModel(follow);
    const fnd::Value& f = *req->getJsonDictionary();
    EXPECT_EQ(f["isReplyComment"], "1");
    // The id comes from the evaluation inside the order line, where line("a2", 2) wrote "ca2".
    EXPECT_EQ(f["rltId"], "ca2");
    EXPECT_FALSE(f.contains("productScore"));
    EXPECT_FALSE(f.contains("uploadfile"));
}
