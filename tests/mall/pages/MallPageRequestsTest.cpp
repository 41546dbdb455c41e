#include "HttpKit/Mall/KXActivityGoods.h"
#include "HttpKit/Mall/KXActivityGoodsRequest.h"
#include "HttpKit/Mall/KXChannelGoodsRequest.h"
#include "HttpKit/Mall/KXChannelPageRequest.h"
#include "HttpKit/Mall/KXGetActivityListRequest.h"
#include "HttpKit/Mall/KXGoodCategoryRequest.h"
#include "HttpKit/Mall/KXMallBigClassInfo.h"
#include "HttpKit/Mall/KXMallCategorySummary.h"
#include "HttpKit/Mall/KXMallStoreListRequest.h"
#include "support/AppTestEnv.h"

// The requests of the category, channel, activity and store pages against the sandbox.
class MallPageRequestsTest : public AppTestEnv {
protected:
    static constexpr const char* kActivity = "/index/getActivityProductList.action";
    static constexpr const char* kStores = "/index/getMoreProgramContent.action";
    static constexpr const char* kChannel = "/index/get_channel_page_by_channel_code.action";
    static constexpr const char* kChannelGoods = "/index/get_channel_goods_page_list.action";
    static constexpr const char* kCategory = "/category/queryCategory.action";
    fnd::Value sentData(const char* path) { return fnd::json::parse(sent(path, "data")).value_or(fnd::Value()); }
};

TEST_F(MallPageRequestsTest, AnItemsParameterTextFillsTheActivityRequestButNeverItsEnvelope) {
    auto user = signIn("100861");
    auto req = KXActivityGoodsRequest::initReqWithParamStr(
        "activityCode=NY2027&pageSize=20&token=forged&userId=99&signature=abc&timestamp=1&version=9&imei=x&x");
    req->activityCode = std::string("OTHER");
    req->pageNo = 2;
    auto out = sendAndWait(req);
    EXPECT_FALSE(out->error) << out->error->domain;
    EXPECT_EQ(sent(kActivity, "source"), "app");
    EXPECT_EQ(sent(kActivity, "activityCode"), "NY2027");  // the item's wins over the property
    EXPECT_EQ(sent(kActivity, "pageNo"), "2");
    EXPECT_EQ(sent(kActivity, "pageSize"), "20");
    EXPECT_FALSE(sentHas(kActivity, "x"));
    EXPECT_FALSE(sentHas(kActivity, "data"));
    // The signed envelope stays the app's own: the sandbox checked its signature and the member.
    EXPECT_EQ(sent(kActivity, "token"), *user->token);
    EXPECT_NE(sent(kActivity, "signature"), "abc");
    EXPECT_NE(sent(kActivity, "timestamp"), "1");
    EXPECT_EQ(sent(kActivity, "version"), "1.0.0");
    EXPECT_NE(sent(kActivity, "imei"), "x");

    // Page 2 of 20 of a 24-product activity: the last four, with exact prices and the discount.
    auto reply = out->result.as<KXActivityGoodsResponse>();
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->goodsArray.size(), 4u);
    auto first = std::dynamic_pointer_cast<KXActivityGoods>(reply->goodsArray[0]);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->marketPrice);
    EXPECT_TRUE(fnd::hasLength(first->discount));

    // The template's category list request drops envelope pairs the same way.
    auto list = KXGetActivityListRequest::initReqWithParamStr("activityCode=NY2027&token=forged");
    sendAndWait(list);
    EXPECT_EQ(sent(kActivity, "token"), *user->token);
}

TEST_F(MallPageRequestsTest, RepliesKeepOnlyWhatTheirShapeAllows) {
    // Activity goods: only data.pagePO.items counts.
    for (const char* body : {R"({"status":"200","data":{"items":[{"productId":"1"}]}})",
                             R"({"status":"200","data":[{"productId":"1"}]})", R"({"status":"200"})"}) {
        auto r = KXActivityGoodsRequest::create()->getResponseWithInfo(*fnd::json::parse(body));
        auto reply = std::dynamic_pointer_cast<KXActivityGoodsResponse>(r);
        ASSERT_TRUE(reply) << body;
        EXPECT_TRUE(reply->goodsArray.empty()) << body;
    }
    // A category reply maps the tree from "data"; the record's own names are no keys.
    auto cat = std::dynamic_pointer_cast<KXGoodCategoryResponse>(
        KXGoodCategoryRequest::create()->getResponseWithInfo(*fnd::json::parse(
            R"({"status":"200","data":{"categoryId":"12","categoryName":"家电","categoryProductCount":"30",
            "children":[{"categoryId":"1201"},{"cate_id":"1202"},{"categoryId":"1203","children":[{"categoryId":"120301"}]}]}})")));
    ASSERT_TRUE(cat && cat->category);
    EXPECT_EQ(cat->category->cate_id, "12");
    EXPECT_EQ(cat->category->categoryProductCount, 30);
    ASSERT_EQ(cat->category->subcategories.size(), 3u);
    EXPECT_FALSE(cat->category->subcategories[1]->cate_id);
    EXPECT_EQ(cat->category->subcategories[2]->subcategories.size(), 1u);
    auto listed = std::dynamic_pointer_cast<KXGoodCategoryResponse>(
        KXGoodCategoryRequest::create()->getResponseWithInfo(*fnd::json::parse(R"({"status":"200","data":[{}]})")));
    EXPECT_FALSE(listed->category);
    // Hand-read records take texts only.
    EXPECT_FALSE(
        KXMallCategorySummary::initWithDataInfo(*fnd::json::parse(R"({"cate_id":5,"cate_name":"x"})"))->cate_id);
    auto big = KXMallBigClassInfo::initWithDataInfo(
        *fnd::json::parse(R"({"cate_id":"1","subcategories":[{"cate_id":"2","thumbnail_small":3}]})"));
    ASSERT_EQ(big->subcategories.size(), 1u);
    EXPECT_FALSE(big->subcategories[0]->thumbnail_small);
    // Activity categories keep children one level deep.
    auto acts = std::dynamic_pointer_cast<
        KXGetActivityListResponse>(KXGetActivityListRequest::create()->getResponseWithInfo(*fnd::json::parse(
        R"({"status":"200","title":"年货","data":[{"id":"1","category_name":"坚果","child":[{"id":"11","child":[{"id":"111"}]}]},{"id":2}]})")));
    ASSERT_EQ(acts->categoryArray.size(), 2u);
    EXPECT_EQ(acts->title, "年货");
    ASSERT_EQ(acts->categoryArray[0]->child.size(), 1u);
    EXPECT_TRUE(acts->categoryArray[0]->child[0]->child.empty());
    EXPECT_FALSE(acts->categoryArray[1]->m_id);
    // Channel tabs need all three keys; the others keep their order.
    auto page = std::dynamic_pointer_cast<
        KXChannelPageResponse>(KXChannelPageRequest::create()->getResponseWithInfo(*fnd::json::parse(
        R"({"status":"200","data":{"channelTitle":"t","categoryList":[{"categoryCode":"1","categoryName":"a","sortNumber":"1"},
                {"categoryCode":"2","categoryName":"b"},{"categoryCode":"3","categoryName":"c","sortNumber":"3"}]}})")));
    ASSERT_EQ(page->cateList.size(), 2u);
    EXPECT_EQ(page->cateList[1]->categoryCode, "3");
}

TEST_F(MallPageRequestsTest, FieldsGoWhereEachRequestPutsThem) {
    // The store list sends page fields only with a board code, as texts.
    sendAndWait(KXMallStoreListRequest::create());
    EXPECT_FALSE(sentHas(kStores, "pageNo"));
    EXPECT_FALSE(sentHas(kStores, "pageSize"));
    auto stores = KXMallStoreListRequest::create();
    stores->boardCode = std::string("04");
    stores->pageNo = 2;
    auto out = sendAndWait(stores);
    EXPECT_EQ(sent(kStores, "boardCode"), "04");
    EXPECT_EQ(sent(kStores, "pageNo"), "2");
    EXPECT_EQ(sent(kStores, "pageSize"), "10");
    EXPECT_EQ(out->result.as<KXMallStoreListResponse>()->storeList.size(), 10u);

    // The channel page sends an empty object without a code (and the server refuses it).
    auto page = sendAndWait(KXChannelPageRequest::create());
    EXPECT_EQ(sentData(kChannel), fnd::Value::object());
    ASSERT_TRUE(page->error);
    // The goods request always sends its numbers; the category code rides as "channelCode".
    auto goods = KXChannelGoodsRequest::create();
    sendAndWait(goods);
    EXPECT_FALSE(sentData(kChannelGoods).contains("channelCode"));
    EXPECT_EQ(sentData(kChannelGoods)["pageNum"], 1);
    goods->cateCode = std::string("1101");
    goods->page = 2;
    auto second = sendAndWait(goods);
    EXPECT_EQ(sentData(kChannelGoods)["channelCode"], "1101");
    EXPECT_EQ(sentData(kChannelGoods)["pageSize"], 20);
    EXPECT_EQ(second->result.as<KXChannelGoodsResponse>()->goodsList.size(), 3u);  // 23 in that category

    // The category request is a GET with its fields at the top level.
    auto cat = KXGoodCategoryRequest::create();
    cat->category_id = std::string("11");
    cat->level = 2;
    auto tree = sendAndWait(cat);
    EXPECT_EQ(sent(kCategory, "categoryId"), "11");
    EXPECT_EQ(sent(kCategory, "level"), "2");
    EXPECT_EQ(sent(kCategory, "businessType"), "01");
    auto node = tree->result.as<KXGoodCategoryResponse>()->category;
    ASSERT_TRUE(node);
    ASSERT_FALSE(node->subcategories.empty());
    EXPECT_FALSE(node->subcategories[0]->subcategories.empty());
}
