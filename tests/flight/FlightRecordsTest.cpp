/*
 * Checks the flight requests and records at the level of fields: what the sandbox receives, how
 * replies turn into objects, and what is left when parts are missing or of the wrong kind. Some
 * tests send a request and read it back from the sandbox, others build a reply straight from a
 * dictionary without sending. The clock is set by hand where time matters. The city tests also
 * write the city file in the documents folder and read it back, so their steps depend on order.
 */
#include <fstream>

#include "HttpKit/Flight/FlightCityFile.h"
#include "HttpKit/Flight/KXFlightBuyTicketPrimeRateExplainInfoRequest.h"
#include "HttpKit/Flight/KXFlightCity.h"
#include "HttpKit/Flight/KXFlightCityListRequest.h"
#include "HttpKit/Flight/KXFlightCityVersionRequest.h"
#include "HttpKit/Flight/KXFlightRTRules.h"
#include "HttpKit/Flight/KXFlightSearchRequest.h"
#include "HttpKit/Flight/KXGetFlightDetailReq.h"
#include "HttpKit/Flight/KXUpdateCabinPriceRequest.h"
#include "flight/FlightTestEnv.h"

// The flight requests as the sandbox receives them, their replies as records, and the city file.
class FlightRecordsTest : public FlightTestEnv {
protected:
    // Scripts one reply and sends a search with a fixed route and date, so the reply's shape is
    // the one thing that varies. The result is null when the reply is not a search response.
    std::shared_ptr<KXFlightSearchResponse> searchWith(const sandbox::Scripted& reply) {
        server->script(kSearch, reply, 1);
        auto req = KXFlightSearchRequest::create();
        req->flightDate = "2026-01-02";
        req->startCityId = "SZX";
        req->endCityId = "BJS";
        auto out = sendAndWait(req);
        return out->result.as<KXFlightSearchResponse>();
    }
};

TEST_F(FlightRecordsTest, SearchSendsItsFieldsOnlyWithDateAndBothCities) {
    struct Case {
        const char* name;
        const char* date;
        fnd::Value cabinType;
        const char* expanded;  // "" when no search fields go
    };
    // The cabin classes are passed on in the form given: the number 3 stays a number, and "1" and
    // "2" stay texts. An empty list leaves the key out. The comparison is on the exact text, so
    // the order of the keys counts as well.
    const Case cases[] = {
        {"economy", "2026-01-02", fnd::Value::array({3}),
         R"({"flightDate":"2026-01-02","startCityId":"SZX","endCityId":"BJS","cabinType":[3]})"},
        {"first or business as two texts", "2026-01-02", fnd::Value::array({"1", "2"}),
         R"({"flightDate":"2026-01-02","startCityId":"SZX","endCityId":"BJS","cabinType":["1","2"]})"},
        {"no classes", "2026-01-02", fnd::Value::array(),
         R"({"flightDate":"2026-01-02","startCityId":"SZX","endCityId":"BJS"})"},
        {"no date", "", fnd::Value::array({3}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto req = KXFlightSearchRequest::create();
        req->flightDate = c.date;
        req->startCityId = "SZX";
        req->endCityId = "BJS";
        req->cabinType = c.cabinType;
        auto out = sendAndWait(req);
        EXPECT_FALSE(out->error) << (out->error ? out->error->domain : "");
        EXPECT_EQ(sent(kSearch, "businessType"), "02");
        EXPECT_FALSE(sentHas(kSearch, "data"));
        // Without a date the request still goes out and succeeds, but the search fields and the
        // paging are dropped together.
        if (std::string(c.expanded).empty()) {
            EXPECT_FALSE(sentHas(kSearch, "expandedRequest"));
            EXPECT_FALSE(sentHas(kSearch, "pageSize"));
            EXPECT_FALSE(sentHas(kSearch, "pageNo"));
        } else {
            EXPECT_EQ(sent(kSearch, "expandedRequest"), c.expanded);
            EXPECT_EQ(sent(kSearch, "pageSize"), "20");
            EXPECT_EQ(sent(kSearch, "pageNo"), "1");
        }
    }
}

TEST_F(FlightRecordsTest, SearchReplyLiftsExpandedFieldsAndKeepsOtherProducts) {
    // The port name appears at both levels with different values, so the result shows that the
    // inner one wins. The stop count arrives as text and is read as the number 1.
    fnd::Value flight = {{"productId", "P1"},
                         {"price", "899.50"},
                         {"flightNo", "CA1301"},
                         {"startPortName", "外层机场"},
                         {"expandedResponse", {{"startPortName", "宝安国际机场"}, {"stopTimes", "1"}}}};
    fnd::Value plain = {{"productId", "P2"}, {"productName", "旅行颈枕"}, {"price", "59.90"}};
    // An object where the product id should be a text makes this item fail to map. It stands
    // between two good ones to show that the items after it are still read.
    fnd::Value broken = {{"productId", fnd::Value::object()}, {"flightNo", "CA9"}};
    auto reply = searchWith(sandbox::Scripted::withJson(
        {{"status", 200}, {"data", {{"pagePO", {{"items", {flight, broken, plain}}, {"totalCount", "3"}}}}}}));
    ASSERT_TRUE(reply);
    ASSERT_TRUE(reply->flightList);
    ASSERT_EQ(reply->flightList->size(), 2u);  // the item that does not map is left out, the others stay
    auto f = std::dynamic_pointer_cast<KXFlightListSummary>((*reply->flightList)[0]);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->startPortName.value_or(""), "宝安国际机场");
    EXPECT_EQ(f->stopTimes, 1);
    EXPECT_EQ(f->price.text(), "899.50");
    // Index 1 is the third item sent, since the broken one was left out. It stays a general
    // product and not a flight record.
    auto p = (*reply->flightList)[1];
    EXPECT_FALSE(std::dynamic_pointer_cast<KXFlightListSummary>(p));
    EXPECT_EQ(p->productName.value_or(""), "旅行颈枕");
    // The total is the server's figure, not the number of records kept: 3 here, with two in the
    // list.
    EXPECT_EQ(reply->totalCount.value_or(-1), 3);

    // An empty item list, a page that is a text and data that is an array all leave the list
    // unset, which differs from a list that is present but empty.
    for (const fnd::Value& data : {fnd::Value{{"pagePO", {{"items", fnd::Value::array()}}}},
                                   fnd::Value{{"pagePO", "none"}}, fnd::Value::array()}) {
        auto empty = searchWith(sandbox::Scripted::withJson({{"status", 200}, {"data", data}}));
        ASSERT_TRUE(empty);
        EXPECT_FALSE(empty->flightList.has_value()) << data.dump();
    }
}

TEST_F(FlightRecordsTest, DepartureSecondsAreKeptOnlyForAFutureFlight) {
    auto future = KXFlightListSummary::create();
    future->startDatetime = "2026-01-01 09:00:00";  // an hour after the clock
    // The first reading is kept because it is positive: ten minutes later it is still 3600, not
    // 3000.
    EXPECT_NEAR(future->startTimestamp(), 3600, 1);
    clock->set(clock->now() + 600);
    EXPECT_NEAR(future->startTimestamp(), 3600, 1);

    auto past = KXFlightListSummary::create();
    past->startDatetime = "2026-01-01 07:00:00";
    // The clock now stands at 08:10, so a departure at 07:00 is 70 minutes or 4200 seconds past.
    // Such a value is not kept, and after ten more minutes it reads -4800.
    EXPECT_NEAR(past->startTimestamp(), -4200, 1);
    clock->set(clock->now() + 600);
    EXPECT_NEAR(past->startTimestamp(), -4800, 1);

    // A text that is no date gives 0, the same value as a departure at this very moment.
    auto unreadable = KXFlightListSummary::create();
    unreadable->startDatetime = "明天上午";
    EXPECT_EQ(unreadable->startTimestamp(), 0);
}

TEST_F(FlightRecordsTest, DetailRequestSendsOnlyWhatItHas) {
    // A request with nothing set still goes out with its business type, and the server's refusal
    // text arrives in the error's domain.
    auto req = KXGetFlightDetailReq::create();
    auto out = sendAndWait(req);
    EXPECT_FALSE(sentHas(kDetail, "productId"));
    EXPECT_FALSE(sentHas(kDetail, "expandedRequest"));
    EXPECT_EQ(sent(kDetail, "businessType"), "02");
    ASSERT_TRUE(out->error);
    EXPECT_EQ(out->error->domain, "航班不存在");

    req = KXGetFlightDetailReq::create();
    req->productId = "FL20260102-SZXBJS-0";
    req->startCityId = "SZX";
    req->endCityId = "BJS";
    req->flightDate = "2026-01-02";
    req->cabinType = fnd::Value::array({3});
    out = sendAndWait(req);
    EXPECT_FALSE(out->error);
    EXPECT_EQ(sent(kDetail, "productId"), "FL20260102-SZXBJS-0");
    // The city codes come before the date here, whereas the search puts the date first. The texts
    // are compared exactly, so each request's own key order must hold.
    EXPECT_EQ(sent(kDetail, "expandedRequest"),
              R"({"startCityId":"SZX","endCityId":"BJS","flightDate":"2026-01-02","cabinType":[3]})");
    auto reply = out->result.as<KXGetFlightDetailResp>();
    ASSERT_TRUE(reply && reply->flightInfo);
    const auto& d = *reply->flightInfo;
    EXPECT_EQ(d.flightDate.value_or(""), "2026-01-02");  // from the departure's seconds
    EXPECT_EQ(d.startAirportName.value_or(""), "宝安国际机场");
    ASSERT_EQ(d.productSKUArray.size(), 2u);  // economy only: full fare and the discount cabin
    auto y = std::dynamic_pointer_cast<KXFlightSKU>(d.productSKUArray[0]);
    ASSERT_TRUE(y && y->expandedResponse);
    EXPECT_EQ(y->expandedResponse->cabinName.value_or(""), "经济舱");
    EXPECT_EQ(y->price.value_or(""), "1950.00");
    EXPECT_EQ(y->expandedResponse->airportTax.text(), "50.00");
    EXPECT_TRUE(y->expandedResponse->supportChild);
}

TEST_F(FlightRecordsTest, DetailRecordTakesTheExpandedValueAndCopesWithMissingParts) {
    // The seconds given as flight date are 16:00 UTC on 1 January 2026, which is midnight on 2
    // January at UTC+8. Reading them in UTC would give the day before. The flight number differs
    // between the levels to show which one is taken.
    fnd::Value data = {
        {"productId", "P9"},
        {"flightNo", "外层"},
        {"flightDate", "1767283200"},
        {"expandedResponse", {{"flightNo", "ZH9101"}, {"planeType", "空客320"}}},
        {"productSKUArray",
         {{{"productSKUId", "S1"}, {"price", "880.00"}},
          {{"productSKUId", "S2"}, {"expandedResponse", {{"cabinName", "头等舱"}, {"sourceFrom", "3"}}}}}}};
    auto d = KXFlightDetailInfo::initWithDictionary(data);
    EXPECT_EQ(d->flightNo.value_or(""), "ZH9101");
    EXPECT_EQ(d->planeType.value_or(""), "空客320");
    EXPECT_EQ(d->flightDate.value_or(""), "2026-01-02");
    ASSERT_EQ(d->productSKUArray.size(), 2u);
    auto s1 = std::dynamic_pointer_cast<KXFlightSKU>(d->productSKUArray[0]);
    auto s2 = std::dynamic_pointer_cast<KXFlightSKU>(d->productSKUArray[1]);
    ASSERT_TRUE(s1 && s2);
    EXPECT_FALSE(s1->expandedResponse);  // no cabin record: its values read as empty
    ASSERT_TRUE(s2->expandedResponse);
    EXPECT_EQ(s2->expandedResponse->sourceFrom, 3);

    // Data that is a text and not a dictionary still yields a detail record, one with no cabins
    // and no flight number, so callers get an empty record instead of null.
    auto reply = RWBaseResponse::withJsonDictionary<KXGetFlightDetailResp>({{"status", 200}, {"data", "无"}});
    ASSERT_TRUE(reply->flightInfo);
    EXPECT_TRUE(reply->flightInfo->productSKUArray.empty());
    EXPECT_FALSE(reply->flightInfo->flightNo);
}

TEST_F(FlightRecordsTest, RulesFallBackAndMeasureOnceTheyHaveText) {
    auto rules = KXFlightRTRules::create();
    // An empty change rule and a missing refund rule are treated alike: both get their default
    // text. The airline given is kept.
    rules->initWithDataInfo({{"change_rule", ""}, {"Airline", "CA"}});
    EXPECT_EQ(rules->Change.value_or(""), "改签补差价");
    EXPECT_EQ(rules->Refund.value_or(""), "不支持退票");
    EXPECT_EQ(rules->Airline.value_or(""), "CA");
    // Zero for a missing remark is not kept as the measured height, since the next call measures
    // the text set in between.
    EXPECT_EQ(rules->remarkHeight(), 0);
    rules->Remark = "儿童票按成人全价的50%购买，婴儿票按成人全价的10%购买。";
    double h = rules->remarkHeight();
    EXPECT_GT(h, 12);
    EXPECT_LE(h, 600);
    rules->Remark = "另一段很长的文字";
    EXPECT_EQ(rules->remarkHeight(), h);  // kept once measured
}

TEST_F(FlightRecordsTest, CabinPriceGoesWithAllFiveFieldsOrNone) {
    const char* path = "/flight/v3/api/Flight/cabin_price";
    auto req = KXUpdateCabinPriceRequest::create();
    req->flight_date = "2026-01-02";
    req->org_city = "SZX";
    req->dst_city = "BJS";
    req->cabin_code = "Y";
    // Four of the five fields are set and the flight number is missing. The request goes out
    // anyway, but without the four it has.
    sendAndWait(req);
    for (const char* key : {"flight_date", "org_city", "dst_city", "cabin_code", "flight_no"})
        EXPECT_FALSE(sentHas(path, key)) << key;

    req = KXUpdateCabinPriceRequest::create();
    req->flight_date = "2026-01-02";
    req->org_city = "SZX";
    req->dst_city = "BJS";
    req->cabin_code = "Y";
    req->flight_no = "CA1001";
    auto out = sendAndWait(req);
    auto reply = out->result.as<KXUpdateCabinPriceResponse>();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->price.text(), "1950.00");
    EXPECT_TRUE(reply->support_journey);
}

TEST_F(FlightRecordsTest, FareNoteReplyNeedsATextUnderData) {
    struct Case {
        const char* name;
        fnd::Value reply;
        std::optional<std::string> tips;
    };
    // An empty text is a valid answer and stays an empty string. The value is unset just when
    // there is no text, either because data is no dictionary or because the entry is of another
    // kind.
    const Case cases[] = {
        {"text", {{"status", 200}, {"data", {{"air_tips", "<p>说明</p>"}}}}, "<p>说明</p>"},
        {"empty text", {{"status", 200}, {"data", {{"air_tips", ""}}}}, ""},
        {"data not a dictionary", {{"status", 200}, {"data", "air_tips"}}, std::nullopt},
        {"no text", {{"status", 200}, {"data", {{"air_tips", fnd::Value::array()}}}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = RWBaseResponse::withJsonDictionary<KXFlightBuyTicketPrimeRateExplainInfoResponse>(c.reply);
        EXPECT_EQ(r->air_tips, c.tips);
    }
    // The copywriting key names the text wanted, and the reply is read from an entry of the same
    // name.
    auto req = KXFlightBuyTicketPrimeRateExplainInfoRequest::create();
    req->copywriting_key = "air_tips";
    auto out = sendAndWait(req);
    EXPECT_EQ(sent(kCopy, "copywriting_key"), "air_tips");
    auto reply = out->result.as<KXFlightBuyTicketPrimeRateExplainInfoResponse>();
    ASSERT_TRUE(reply && reply->air_tips);
    EXPECT_NE(reply->air_tips->find("机票价格说明"), std::string::npos);
}

TEST_F(FlightRecordsTest, CitiesReadFromTheirDictionaries) {
    struct Case {
        const char* name;
        fnd::Value dict;
        const char* cityName;
        const char* pinyin;
        const char* index;
        int64_t hot;
    };
    // A converted name puts a space after each syllable, the last one included, so 深圳 gives "shen
    // zhen " with a trailing space. The index is the first letter in upper case, or # without a
    // name. The hit count is read from text: "66" gives 66, while the number 7 gives 0.
    const Case cases[] = {
        {"own pinyin", {{"name", "西安"}, {"pinyin", "xian"}, {"code", "SIA"}, {"hit", "66"}}, "西安", "xian", "X", 66},
        {"empty pinyin converts the name",
         {{"name", "深圳"}, {"pinyin", ""}, {"hit", "0"}},
         "深圳",
         "shen zhen ",
         "S",
         0},
        {"values of the wrong kind",
         {{"name", "广州"}, {"hit", 7}, {"code", fnd::Value::array()}},
         "广州",
         "guang zhou ",
         "G",
         0},
        {"no name", fnd::Value::object(), "", "#", "#", 0},
    };
    // A code of the wrong kind is left unset and not turned into a text.
    EXPECT_FALSE(KXFlightCity::initWithJSON(cases[2].dict)->code);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto city = KXFlightCity::initWithJSON(c.dict);
        EXPECT_EQ(city->cityName.value_or(""), c.cityName);
        EXPECT_EQ(city->pinyin.value_or(""), c.pinyin);
        EXPECT_EQ(city->pinyinIndex.value_or(""), c.index);
        EXPECT_EQ(city->hot, c.hot);
    }
}

TEST_F(FlightRecordsTest, CityFileKeepsTheListAndNumbersItByPosition) {
    // Must run before the list is stored: without a city file both the list and the lookup by name
    // come back empty.
    EXPECT_FALSE(KXFlightCity::getAllCityflight());
    EXPECT_FALSE(KXFlightCity::getWithCityName("深圳"));
    // The second city holds an ampersand and angle brackets, which are markup in a property list,
    // so it shows that they are escaped on writing and restored on reading.
    fnd::Value list = fnd::Value::array({{{"code", "SZX"}, {"name", "深圳"}, {"pinyin", ""}, {"hit", "9"}},
                                         {{"code", "A&B"}, {"name", "<北京>"}, {"pinyin", "beijing"}},
                                         {{"code", "SHA"}, {"name", "上海"}, {"pinyin", "shanghai"}}});
    ASSERT_TRUE(KXFlightCity::storyFlightCities(list));
    auto cities = KXFlightCity::getAllCityflight();
    ASSERT_TRUE(cities);
    ASSERT_EQ(cities->size(), 3u);
    // The number is 100 plus the position, so the first city gets 100 and the third 102. City and
    // country share that number, and the country name repeats the city's.
    EXPECT_EQ((*cities)[0]->cityId.value_or(""), "100");
    EXPECT_EQ((*cities)[2]->countryId.value_or(""), "102");
    EXPECT_EQ((*cities)[1]->cityName.value_or(""), "<北京>");
    EXPECT_EQ((*cities)[1]->code.value_or(""), "A&B");
    EXPECT_EQ((*cities)[2]->countryName.value_or(""), "上海");

    // A downloaded list numbers its cities the same way.
    auto reply = RWBaseResponse::withJsonDictionary<KXFlightCityListResponse>({{"status", 200}, {"data", list}});
    ASSERT_EQ(reply->cityList.size(), 3u);
    EXPECT_EQ(reply->cityList[1]->cityId.value_or(""), "101");

    // A part of the name is enough: 上 finds 上海. The lookup by code returns null for a code that is
    // not in the list.
    auto found = KXFlightCity::getWithCityName("上");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->code.value_or(""), "SHA");
    EXPECT_EQ(KXFlightCity::getWithCityCode("SZX")->cityName.value_or(""), "深圳");
    EXPECT_FALSE(KXFlightCity::getWithCityCode("XXX"));

    // A damaged file reads as no list.
    std::ofstream(fnd::AppFolders::documents() / "flight_city.plist") << "<plist><array><dict><key>name";
    EXPECT_FALSE(KXFlightCity::getAllCityflight());
}

TEST_F(FlightRecordsTest, VersionReplyKeepsTheExactNumberBesideTheSinglePrecisionOne) {
    // 16777217 is 2 to the power of 24 plus 1, the first whole number single precision can't hold.
    // It rounds to 16777216, so two neighbouring versions would look equal without the exact one.
    auto r = RWBaseResponse::withJsonDictionary<KXFlightCityVersionResponse>(
        {{"status", 200}, {"data", {{"version", "16777217"}}}});
    EXPECT_EQ(r->cityVersion, 16777216);
    EXPECT_EQ(r->exactVersion.value_or(0), 16777217);
    // With data that is no dictionary the rounded version is 0 and the exact one is unset, so just
    // the exact field tells a missing version from version 0.
    auto none = RWBaseResponse::withJsonDictionary<KXFlightCityVersionResponse>({{"status", 200}, {"data", "1"}});
    EXPECT_EQ(none->cityVersion, 0);
    EXPECT_FALSE(none->exactVersion);
}

TEST_F(FlightRecordsTest, CountriesComeFromTheBundledFile) {
    // The list is checked by a lower bound, not an exact count, so countries can be added to the
    // file without touching this test. An id that is not in it gives null.
    auto all = KXCountryInfo::getAllCountries();
    ASSERT_TRUE(all);
    EXPECT_GT(all->size(), 40u);
    auto china = KXCountryInfo::countryWithId("1");
    ASSERT_TRUE(china);
    EXPECT_EQ(china->countryName.value_or(""), "中国");
    EXPECT_FALSE(china->pinyin);
    EXPECT_FALSE(KXCountryInfo::countryWithId("9999"));
}
