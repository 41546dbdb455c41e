/*
 * Checks which form fields a product search sends, first by reading the dictionary the request
 * builds and then by sending it to the sandbox. The tests expect the dictionary to follow the
 * request's members and its parameter text as they are at the moment of the call, so one object
 * can be changed and sent again. Brands, store and category travel as JSON text inside the single
 * field expandedRequest, which a fixture helper unpacks for comparison. The fixture signs a member
 * in first, so the requests made within a test share one session.
 */
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "HttpKit/Product/KXMallSearchGoodsRequest.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "support/AppTestEnv.h"

// The product search's fields as it builds them on each send, and the sandbox reading them.
class SearchGoodsRequestTest : public AppTestEnv {
protected:
    static constexpr const char* kSearch = "/product/searchProduct.action";
    void SetUp() override {
        AppTestEnv::SetUp();
        signIn("100861");
    }
    // The fields a send of req carries now.
    static fnd::Value fields(KXMallSearchGoodsRequest& req) { return *req.getJsonDictionary(); }
    // An expected nullopt matches a field that was not sent, so one comparison covers both a wrong
    // text and a field that should be absent.
    static std::optional<std::string> field(const fnd::Value& f, const char* key) {
        return fnd::stringOrNothing(f, key);
    }
    // Falls back to a default value both when the field is absent and when its text does not
    // parse, so a comparison fails readably instead of dereferencing an empty optional.
    static fnd::Value expanded(const fnd::Value& f) {
        auto text = fnd::stringOrNothing(f, "expandedRequest");
        auto parsed = text ? fnd::json::parse(*text) : std::nullopt;
        return parsed ? *parsed : fnd::Value();
    }
};

TEST_F(SearchGoodsRequestTest, FieldsFollowTheRequestAndItsParameterText) {
    using Make = std::function<std::shared_ptr<KXMallSearchGoodsRequest>()>;
    // A row lists only the keys it is about; other keys go unchecked, apart from expandedRequest
    // and the envelope's six, which the loop looks at as well.
    struct Case {
        const char* name;
        Make make;
        std::map<std::string, std::optional<std::string>> fields;  // nullopt: not sent
        std::optional<std::string> expandedJson;                   // nullopt: no "expandedRequest"
    };
    const std::optional<std::string> absent;
    const Case cases[] = {
        {"init alone",
         [] { return KXMallSearchGoodsRequest::create(); },
         {{"pageSize", "20"},
          {"pageNo", "1"},
          {"keyword", absent},
          {"searchType", absent},
          {"orderBy", absent},
          {"order", absent},
          {"lowPrice", absent},
          {"highPrice", absent},
          {"data", absent}},
         absent},
        {"a sort key without a direction ascends",
         [] {
             auto r = KXMallSearchGoodsRequest::create();
             r->orderBy = "11";
             return r;
         },
         {{"orderBy", "11"}, {"order", "1"}},
         absent},
        {"a direction without a sort key is not sent",
         [] {
             auto r = KXMallSearchGoodsRequest::create();
             r->order = "0";
             return r;
         },
         {{"orderBy", absent}, {"order", absent}},
         absent},
        {"the parameter's pairs go out, but never over the envelope's or the request's own",
         [] {
             // Of this text, keyword and tag go out as they are, and pageNo=9 loses to the
             // member's 3. The part "broken" has no equals sign and is dropped, and a=b=c gives
             // "b", the piece between the two equals signs. token, signature and userId are
             // compared further down with those of a bare request.
             auto r = KXMallSearchGoodsRequest::initReqWithParamStr(
                 "keyword=耳机&pageNo=9&token=forged&signature=x&userId=1&tag=新品&broken&a=b=c");
             r->pageNo = 3;
             return r;
         },
         {{"keyword", "耳机"}, {"pageNo", "3"}, {"tag", "新品"}, {"broken", absent}, {"a", "b"}},
         absent},
        {"the request's keyword wins over the parameter's",
         [] {
             auto r = KXMallSearchGoodsRequest::initReqWithParamStr("keyword=耳机");
             r->keyword = "手机";
             return r;
         },
         {{"keyword", "手机"}},
         absent},
        {"the request's brands first, then the parameter's, other expanded keys kept",
         [] {
             // brandIds holds 3001 and the text adds 3002 and 3003 behind it; the array comparison
             // minds the order, so joining them the other way round would fail.
             auto r = KXMallSearchGoodsRequest::initReqWithParamStr(
                 R"(expandedRequest={"brandId":["3002","3003"],"tag":"x"})");
             r->brandIds = {"3001"};
             return r;
         },
         {},
         R"({"brandId":["3001","3002","3003"],"tag":"x"})"},
        {"a store of its own wins over the parameter's",
         [] {
             auto r = KXMallSearchGoodsRequest::initReqWithStoreId("2001");
             r->reqParam = R"(expandedRequest={"storeId":"2002"})";
             return r;
         },
         {},
         R"({"storeId":"2001"})"},
        {"the parameter's category fills an empty one",
         [] { return KXMallSearchGoodsRequest::initReqWithParamStr(R"(expandedRequest={"categoryId":"1101"})"); },
         {},
         R"({"categoryId":"1101"})"},
        {"an expanded part that is no JSON object goes unchanged and adds nothing",
         [] { return KXMallSearchGoodsRequest::initReqWithParamStr("expandedRequest={storeId:2001}&categoryId=11"); },
         {{"expandedRequest", "{storeId:2001}"}, {"categoryId", "11"}},
         absent},
        {"no brand code holds no brands",
         [] { return KXMallSearchGoodsRequest::initReqWithBrandIds(std::nullopt); },
         {},
         absent},
    };
    // The reference for the envelope. The rows differ in keyword, sorting and paging yet must
    // match it in all six envelope fields, the signature included, so none of these may vary with
    // the search's own fields.
    const fnd::Value plain = fields(*KXMallSearchGoodsRequest::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto req = c.make();
        fnd::Value f = fields(*req);
        for (const auto& [key, value] : c.fields) EXPECT_EQ(field(f, key.c_str()), value) << key;
        // Both sides are compared as parsed JSON, so key order and spacing in the text do not
        // matter. The second branch leaves out the row that names expandedRequest among its plain
        // fields, where the unparsable text is expected to go out as it is.
        if (c.expandedJson)
            EXPECT_EQ(expanded(f), *fnd::json::parse(*c.expandedJson));
        else if (!c.fields.contains("expandedRequest"))
            EXPECT_FALSE(f.contains("expandedRequest"));
        for (const char* own : {"token", "userId", "signature", "version", "clientType", "businessType"})
            EXPECT_EQ(f[own], plain[own]) << own;
        // Sent again, the same fields.
        EXPECT_EQ(fields(*req), f);
    }
    auto none = KXMallSearchGoodsRequest::initReqWithBrandIds(std::nullopt);
    EXPECT_TRUE(none->brandIds.empty());
    EXPECT_EQ(KXMallSearchGoodsRequest::initReqWithBrandIds("3001")->brandIds, std::vector<std::string>{"3001"});
}

TEST_F(SearchGoodsRequestTest, AValueEmptiedSinceTheLastSendIsNotSentAgain) {
    // The text names a keyword and a low price as well, so both have two sources; the members set
    // below win at first, with 100 over 5.
    auto req = KXMallSearchGoodsRequest::initReqWithParamStr("keyword=耳机&lowPrice=5");
    req->keyword = "手机";
    req->searchType = "10";
    req->keywordParseType = "1";
    req->orderBy = "11";
    req->lowPrice = "100";
    req->highPrice = "900";
    req->brandIds = {"3001"};
    req->categoryId = "11";
    fnd::Value first = fields(*req);
    EXPECT_EQ(field(first, "lowPrice"), "100");
    EXPECT_EQ(expanded(first), (fnd::Value{{"categoryId", "11"}, {"brandId", {"3001"}}}));

    req->keyword.reset();
    req->searchType.reset();
    req->keywordParseType.reset();
    req->orderBy.reset();
    req->order.reset();
    req->lowPrice = "";
    req->highPrice.reset();
    req->brandIds.clear();
    req->categoryId.reset();
    // Has to go too: with the members empty, its keyword and its lowPrice=5 would fill the fields
    // again.
    req->reqParam.reset();
    fnd::Value second = fields(*req);
    for (const char* key :
         {"keyword", "searchType", "keywordParseType", "orderBy", "order", "lowPrice", "highPrice", "expandedRequest"})
        EXPECT_FALSE(second.contains(key)) << key;
    EXPECT_EQ(field(second, "token"), field(first, "token"));
}

TEST_F(SearchGoodsRequestTest, TheSandboxNarrowsByTheExpandedPartAndWidensAgainWhenItIsCleared) {
    const auto& catalogue = server->catalogue();
    const sandbox::MallStore& store = catalogue.stores().front();
    sandbox::GoodsQuery inStore;
    inStore.storeId = store.storeId;
    // Counted in the catalogue directly, without a request, as the figure the replies' totals are
    // held against. A count of zero would let the comparison prove nothing.
    const size_t storeCount = catalogue.search(inStore).size();
    ASSERT_GT(storeCount, 0u);

    auto req = KXMallSearchGoodsRequest::initReqWithStoreId(store.storeId);
    req->searchType = "10";
    auto reply = sendAndWait(req)->result.as<KXMallSearchGoodResponse>();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->totalCount, static_cast<int64_t>(storeCount));
    EXPECT_FALSE(sentHas(kSearch, "storeId"));  // only inside "expandedRequest"

    // One object sent again: a brand chosen narrows, the brand cleared widens to the store again.
    ASSERT_TRUE(reply->brandInfo && !reply->brandInfo->productAttibuteArray.empty());
    EXPECT_EQ(reply->brandInfo->attributeName, "品牌");
    // The code comes from the reply's own list, so the second search names a brand the sandbox has
    // just offered for this store.
    req->brandIds = {*reply->brandInfo->productAttibuteArray.back()->code};
    // Sent along with the brand so that its removal can be seen after the last search.
    req->lowPrice = "1";
    auto narrowed = sendAndWait(req)->result.as<KXMallSearchGoodResponse>();
    ASSERT_TRUE(narrowed);
    ASSERT_EQ(narrowed->brandInfo->selectedProductAttributeArray.size(), 1u);
    req->brandIds.clear();
    req->lowPrice.reset();
    auto widened = sendAndWait(req)->result.as<KXMallSearchGoodResponse>();
    ASSERT_TRUE(widened);
    EXPECT_EQ(widened->totalCount, static_cast<int64_t>(storeCount));
    EXPECT_TRUE(widened->brandInfo->selectedProductAttributeArray.empty());
    EXPECT_FALSE(sentHas(kSearch, "lowPrice"));
}
