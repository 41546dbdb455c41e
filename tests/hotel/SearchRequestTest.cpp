/*
 * Sends hotel searches to the test server and checks both directions: which envelope fields and
 * which values nested in expandedRequest go out for a given condition, and how replies, well
 * formed or odd, become hotel entries. request() builds a search for one fixed night and send()
 * waits for its typed response, so a test has to vary just the condition or a single field. The
 * checks on sent fields come after a send, since they read what actually went out. The last test
 * turns to the server's own validation, whose messages come back in the error's domain.
 */
#include "HotelTestEnv.h"
#include "hotel/detail/KXHotelSearchReuqest.h"

class HotelSearchRequestTest : public HotelTestEnv {
protected:
    // The condition is applied last, but callers may still overwrite single fields on the returned
    // request before sending it, as the price and validation tests do.
    std::shared_ptr<KXHotelSearchReuqest> request(const std::shared_ptr<KXHotelCondition>& c) {
        auto r = KXHotelSearchReuqest::create();
        r->businessType = "03";
        r->startDate = "2026-01-05";
        r->endDate = "2026-01-06";
        r->setCondition(c);
        return r;
    }
    // Gives an empty pointer when the result is not a hotel response, so callers that read the
    // reply assert on it first. A test that expects an error calls sendAndWait() itself, because
    // the error is dropped here.
    std::shared_ptr<KXHotelSearchResponse> send(const std::shared_ptr<KXHotelSearchReuqest>& r) {
        auto out = sendAndWait(r);
        return out->result.as<KXHotelSearchResponse>();
    }
};

TEST_F(HotelSearchRequestTest, PriceBandsAndSortOrdersAsSent) {
    // Level 0 sends no bound and level 6 just a low of 1000, while level 1 does send its low as
    // "0". Order types 2 and 3 share orderBy 11 and differ in order, 1 against 0; types 1 and 4
    // send neither key.
    struct Row {
        int64_t level;
        int32_t orderType;
        const char *low, *high, *order, *orderBy;
    };
    // "-" is a field not sent.
    for (const Row& row :
         {Row{0, 1, "-", "-", "-", "-"}, Row{3, 2, "301", "450", "1", "11"}, Row{6, 3, "1000", "-", "0", "11"},
          Row{1, 5, "0", "150", "1", "31"}, Row{5, 4, "600", "1000", "-", "-"}}) {
        auto c = conditionIn("深圳");
        c->hotelPrice = KXHotelPrice::hotelPriceWithPriceLevel(row.level);
        auto r = request(c);
        r->orderType = row.orderType;
        auto reply = send(r);
        ASSERT_TRUE(reply) << row.level;
        // Turns an absent key into "-", so one comparison per field covers both a wrong value and
        // a key that should not have been sent.
        auto field = [&](const char* key) { return sentHas(kSearchPath, key) ? sent(kSearchPath, key) : "-"; };
        EXPECT_EQ(field("lowPrice"), row.low) << row.level;
        EXPECT_EQ(field("highPrice"), row.high) << row.level;
        EXPECT_EQ(field("order"), row.order) << row.orderType;
        EXPECT_EQ(field("orderBy"), row.orderBy) << row.orderType;
        EXPECT_EQ(field("pageNo"), "1");
        EXPECT_EQ(field("pageSize"), "20");
        EXPECT_EQ(field("businessType"), "03");
        EXPECT_EQ(field("searchType"), "-");
        EXPECT_EQ(field("data"), "-");
    }
}

TEST_F(HotelSearchRequestTest, TheExpandedRequestCarriesTheHotelOnlyValues) {
    auto c = conditionIn("深圳");
    c->keyword = "君悦";
    // Star indexes are one below the values sent: 4 and 2 go out as 5 and 3, in the order chosen.
    // The two stars together give four hotelType codes.
    c->hotelStars = {KXHotelStar::hotelStarWithIndex(4), KXHotelStar::hotelStarWithIndex(2)};
    c->selectConditionType(KXHotelCondition::District, 1);
    c->DotX = 22.543096;
    c->DotY = 114.057865;
    send(request(c));
    EXPECT_EQ(sent(kSearchPath, "keyword"), "君悦");
    auto ex = expandedSent();
    EXPECT_EQ(ex["cityId"], kShenzhenId);
    EXPECT_EQ(ex["startDate"], "2026-01-05");
    EXPECT_EQ(ex["endDate"], "2026-01-06");
    EXPECT_EQ(ex["hotelStar"].dump(), "[5,3]");
    EXPECT_EQ(ex["hotelType"].dump(), R"(["10","11","30","31"])");
    EXPECT_EQ(ex["districtId"], "10301");
    EXPECT_FALSE(ex.contains("commercialId"));
    // Not a nearby search: no position, whatever the distance.
    EXPECT_FALSE(ex.contains("distance"));
    EXPECT_FALSE(ex.contains("latitude"));

    // The same condition is changed and wrapped in a new request. No distance has been selected in
    // this test, so 2.000000 is what the condition already carried.
    c->searchNear = true;
    send(request(c));
    ex = expandedSent();
    EXPECT_EQ(ex["distance"], "2.000000");
    EXPECT_EQ(ex["latitude"], "22.543096");
    EXPECT_EQ(ex["longitude"], "114.057865");

    // With no distance limit the position goes too, although searchNear is still true.
    c->selectConditionType(KXHotelCondition::Distance, 0);  // "不限"
    c->hotelStars.clear();
    send(request(c));
    ex = expandedSent();
    EXPECT_FALSE(ex.contains("distance"));
    EXPECT_FALSE(ex.contains("longitude"));
    EXPECT_FALSE(ex.contains("hotelStar"));
    EXPECT_FALSE(ex.contains("hotelType"));
}

TEST_F(HotelSearchRequestTest, WithoutCityOrDatesOnlyTheEnvelopeGoes) {
    auto c = KXHotelCondition::create();  // waiting for a location: no city
    auto r = request(c);
    // request() has set both dates, so the missing city alone is enough to hold back
    // expandedRequest and the paging. The signature shows that a request still went out.
    sendAndWait(r);
    EXPECT_FALSE(sentHas(kSearchPath, "expandedRequest"));
    EXPECT_FALSE(sentHas(kSearchPath, "pageNo"));
    EXPECT_TRUE(sentHas(kSearchPath, "signature"));
}

TEST_F(HotelSearchRequestTest, RepliesAreReadIntoHotelEntries) {
    // The third item is a text and is skipped, which leaves two hotels. The second one's
    // expandedResponse is a text as well; that entry is kept with its own outer values.
    server->script(
        kSearchPath,
        sandbox::Scripted::withJson(
            {{"status", "200"},
             {"data",
              {{"pagePO",
                {{"totalCount", "41"},
                 {"items",
                  {{{"productId", "1"},
                    {"productName", "甲"},
                    {"price", "299.50"},
                    {"hotelStar", "三星级"},
                    {"expandedResponse", {{"hotelStar", "四星级"}, {"wifi", "1"}, {"smallLogoUrl", "http://x/1.png"}}}},
                   {{"productId", "2"}, {"productName", "乙"}, {"hotelType", "经济型"}, {"expandedResponse", "x"}},
                   "not an item"}}}}}}}),
        1);
    auto reply = send(request(conditionIn("深圳")));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->total, 41);
    ASSERT_TRUE(reply->hotelList);
    ASSERT_EQ(reply->hotelList->size(), 2u);
    auto& first = *(*reply->hotelList)[0];
    EXPECT_EQ(first.hotelStar, "四星级");  // the expanded entry wins
    EXPECT_EQ(first.wifi, 1);
    EXPECT_EQ(first.price.plainText(), "299.5");
    EXPECT_EQ(first.smallLogoUrl, "http://x/1.png");
    EXPECT_EQ((*reply->hotelList)[1]->hotelType, "经济型");

    // An empty list, an object in place of the list, an array as data and a text as pagePO: each
    // still gives a response object.
    const char* odd[] = {R"({"status":"200","data":{"pagePO":{"totalCount":"3","items":[]}}})",
                         R"({"status":"200","data":{"pagePO":{"totalCount":3,"items":{}}}})",
                         R"({"status":"200","data":[1]})", R"({"status":"200","data":{"pagePO":"x"}})"};
    for (const char* body : odd) {
        server->script(kSearchPath, sandbox::Scripted::raw(body, "application/json"), 1);
        auto r = send(request(conditionIn("深圳")));
        ASSERT_TRUE(r) << body;
        EXPECT_FALSE(r->hotelList.has_value()) << body;  // unset, not an empty list
    }
}

TEST_F(HotelSearchRequestTest, TheServerChecksWhatItIsAsked) {
    // Each row spoils one field of an otherwise valid search. The rows hold only while the
    // server's today is after 30 December 2025 and no later than 5 January 2026.
    struct Row {
        const char* what;
        std::function<void(KXHotelSearchReuqest&)> change;
        const char* message;
    };
    const Row rows[] = {
        {"a city it does not know", [](KXHotelSearchReuqest& r) { r.cityId = "999"; }, "请选择入住城市"},
        {"a stay before today", [](KXHotelSearchReuqest& r) { r.startDate = "2025-12-30"; }, "入住日期不能早于今天"},
        {"check-out before check-in", [](KXHotelSearchReuqest& r) { r.endDate = "2026-01-04"; }, "入住日期不正确"},
    };
    for (const Row& row : rows) {
        auto r = request(conditionIn("深圳"));
        // Runs after request(), so setCondition() cannot overwrite the spoiled value.
        row.change(*r);
        auto out = sendAndWait(r);
        ASSERT_TRUE(out->error) << row.what;
        EXPECT_EQ(out->error->domain, row.message) << row.what;
    }
}
