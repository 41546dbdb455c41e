#include "HttpKit/Mall/KXSearchSuggestRequest.h"
#include "HttpKit/Product/KXMallSearchGoodsRequest.h"
#include "support/AppTestEnv.h"

// The search and suggestion requests against the sandbox's catalogue search.
class SearchRequestsTest : public AppTestEnv {
protected:
    static constexpr const char* kSearch = "/product/searchProduct.action";
    // The brand codes the last search sent inside its "expandedRequest", joined by ",".
    std::string sentBrands() {
        auto expanded = fnd::json::parse(sent(kSearch, "expandedRequest"));
        std::string out;
        if (expanded && expanded->is_object() && expanded->contains("brandId"))
            for (const auto& code : (*expanded)["brandId"]) out += (out.empty() ? "" : ",") + code.get<std::string>();
        return out;
    }
    std::shared_ptr<KXMallSearchGoodResponse> search(const std::function<void(KXMallSearchGoodsRequest&)>& fill) {
        auto req = KXMallSearchGoodsRequest::create();
        req->searchType = std::string("10");
        fill(*req);
        auto out = sendAndWait(req);
        return out->result.as<KXMallSearchGoodResponse>();
    }
};

TEST_F(SearchRequestsTest, SearchPagesSortsAndNarrowsOverTheCatalogue) {
    // Every product: at least 120 to page through, 20 a page by default.
    auto all = search([](auto&) {});
    ASSERT_TRUE(all);
    EXPECT_EQ(all->status, 200);
    EXPECT_GE(all->totalCount, 120);
    EXPECT_EQ(all->searchGoodArray.size(), 20u);
    EXPECT_EQ(sent(kSearch, "pageNo"), "1");
    EXPECT_EQ(sent(kSearch, "pageSize"), "20");
    EXPECT_EQ(sent(kSearch, "searchType"), "10");
    EXPECT_FALSE(sentHas(kSearch, "data"));
    EXPECT_FALSE(all->subCategroy.empty());
    ASSERT_TRUE(all->brandInfo);
    EXPECT_FALSE(all->brandInfo->productAttibuteArray.empty());

    // Price ascending: each page in order, and the last page holds the rest.
    auto cheap = search([](auto& r) {
        r.orderBy = std::string("11");
        r.order = std::string("1");
        r.pageNo = 2;
    });
    ASSERT_TRUE(cheap);
    for (size_t i = 1; i < cheap->searchGoodArray.size(); ++i)
        EXPECT_LE(cheap->searchGoodArray[i - 1]->price, cheap->searchGoodArray[i]->price);
    auto dear = search([](auto& r) {
        r.orderBy = std::string("11");
        r.order = std::string("0");
    });
    EXPECT_GE(dear->searchGoodArray.front()->price, dear->searchGoodArray.back()->price);

    // A brand and a price range narrow the result; the chosen brand comes back as chosen.
    auto brand = all->brandInfo->productAttibuteArray.front();
    auto narrowed = search([&](auto& r) {
        r.brandIds = {*brand->code};
        r.lowPrice = std::string("10");
        r.highPrice = std::string("5000.5");
    });
    ASSERT_TRUE(narrowed);
    EXPECT_EQ(sentBrands(), *brand->code);
    EXPECT_GT(narrowed->totalCount, 0);
    EXPECT_LT(narrowed->totalCount, all->totalCount);
    for (auto& g : narrowed->searchGoodArray)
        EXPECT_TRUE(g->price >= *Money::parse("10") && g->price <= *Money::parse("5000.50"));
    ASSERT_EQ(narrowed->brandInfo->selectedProductAttributeArray.size(), 1u);
    EXPECT_EQ(narrowed->brandInfo->selectedProductAttributeArray[0]->name, brand->name);

    // A category: its path comes back as the current and parent category.
    auto sub = all->subCategroy.front();
    auto inCategory = search([&](auto& r) { r.categoryId = sub->cate_id; });
    ASSERT_TRUE(inCategory && inCategory->curCategroy);
    EXPECT_EQ(inCategory->curCategroy->cate_id, sub->cate_id);
    ASSERT_TRUE(inCategory->parentCategroy);

    // A keyword nothing matches: an empty page, status 200.
    auto none = search([](auto& r) { r.keyword = std::string("量子飞船引擎"); });
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 200);
    EXPECT_TRUE(none->searchGoodArray.empty());
    EXPECT_EQ(none->totalCount, 0);

    // Prices that are no amount are refused as the server words it.
    auto bad = search([](auto& r) { r.lowPrice = std::string("abc"); });
    ASSERT_TRUE(bad);
    EXPECT_NE(bad->status, 200);
}

TEST_F(SearchRequestsTest, ItemParametersFillOnlyWhatTheRequestLeavesUnset) {
    auto req = KXMallSearchGoodsRequest::initReqWithParamStr(std::string("keyword=耳机&token=forged&signature=x"));
    req->searchType = std::string("10");
    auto out = sendAndWait(req);
    auto reply = out->result.as<KXMallSearchGoodResponse>();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);  // the envelope's own signature and token stayed
    EXPECT_EQ(sent(kSearch, "keyword"), "耳机");
    EXPECT_GT(reply->totalCount, 0);
}

TEST_F(SearchRequestsTest, SuggestionsComeFromTheTypedText) {
    auto req = KXSearchSuggestRequest::create();
    req->setKey(std::string("耳"));
    auto out = sendAndWait(req);
    auto reply = out->result.as<KXSearchSuggestResponse>();
    ASSERT_TRUE(reply);
    EXPECT_EQ(sent("/product/suggest.action", "keyword"), "耳");
    EXPECT_EQ(sent("/product/suggest.action", "maxSize"), "10");
    EXPECT_EQ(sent("/product/suggest.action", "businessType"), "01");
    EXPECT_FALSE(sentHas("/product/suggest.action", "data"));
    ASSERT_FALSE(reply->result.empty());
    EXPECT_LE(reply->result.size(), 10u);
    for (auto& item : reply->result) EXPECT_NE(item->display->find("耳"), std::string::npos);

    // The dictionary form reads texts only; a missing type is 0.
    auto item =
        KXSearchSuggestItem::initWithDataInfo(fnd::Value{{"display", "耳机"}, {"matchValue", 3}, {"type", "2"}});
    EXPECT_EQ(item->display, "耳机");
    EXPECT_FALSE(item->matchValue);
    EXPECT_EQ(item->type, 2);
    EXPECT_EQ(KXSearchSuggestItem::initWithDataInfo(fnd::Value{{"display", "x"}})->type, 0);
}
