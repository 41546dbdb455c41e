// What the sandbox's flight service checks and answers: the day's flights by business type, a page
// at a time; a flight's cabins only for the flight asked about and before it leaves.
#include "SandboxTestSupport.h"

#include <cmath>

namespace sandboxtest {

// Each test talks to the server over its form interface: search and detail build the product
// fields, post wraps them in a signed envelope, and the parsed reply is checked. Counts and
// refusals hold only for the clock fixed in SetUp.
class FlightRoutesTest : public SandboxTest {
protected:
    static constexpr double kNewYearMorning = 1767225600;  // 2026-01-01 08:00 Beijing time

    void SetUp() override {
        SandboxTest::SetUp();
        // Set after the base SetUp, since server belongs to the base fixture. The clock stands
        // still, so what has left and what is yet to fly does not depend on the day the tests run.
        server->setClock([] { return kNewYearMorning; });
    }
    // The envelope and the headers must carry the same id and stamp. The stamp is in milliseconds,
    // the clock in seconds: 1767225600 becomes "1767225600000".
    Json post(const std::string& path, const Fields& extra) {
        std::string stamp = std::to_string(static_cast<long long>(std::llround(kNewYearMorning * 1000)));
        Fields f = signedEnvelope(settings, "", "{}", "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39", stamp);
        // These requests send their fields flat in the form, so the envelope's "data" is dropped
        // before the extra fields are set.
        f.erase(std::remove_if(f.begin(), f.end(), [](const auto& p) { return p.first == "data"; }), f.end());
        for (const auto& [k, v] : extra) setField(f, k, v);
        return parse(postForm(path, f, installationHeaders(settings, "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39", stamp)));
    }
    Json search(const std::string& expanded, const std::string& pageNo = "1") {
        return post("/product/searchProduct.action",
                    {{"businessType", "02"}, {"expandedRequest", expanded}, {"pageNo", pageNo}, {"pageSize", "20"}});
    }
    Json detail(const std::string& productId, const std::string& expanded) {
        return post("/product/getProductInfo.action",
                    {{"businessType", "02"}, {"productId", productId}, {"expandedRequest", expanded}});
    }
    // A missing msg gives empty text, but error_msg itself must be there: [] on a const Json does
    // not create a missing key.
    static std::string messageOf(const Json& reply) { return reply["error_msg"].value("msg", std::string()); }
};

TEST_F(FlightRoutesTest, TheDaysFlightsComeAPageAtATime) {
    const std::string day = R"({"flightDate":"2026-01-02","startCityId":"SZX","endCityId":"BJS","cabinType":[0]})";
    Json first = search(day);
    ASSERT_EQ(first["status"], "200") << first.dump();
    const Json& page = first["data"]["pagePO"];
    EXPECT_EQ(page["totalCount"], "28");  // a Friday: the weekend flights fly too
    // Must stop here on a short page, because the next line reads item 0.
    ASSERT_EQ(page["items"].size(), 20u);
    const Json& item = page["items"][0];
    EXPECT_EQ(item["expandedResponse"]["startDatetime"], "2026-01-02 06:40:00");
    EXPECT_EQ(item["expandedResponse"]["startCityName"], "深圳");
    // Page 2 holds what the first 20 leave over: 28 - 20 = 8.
    Json second = search(day, "2");
    EXPECT_EQ(second["data"]["pagePO"]["items"].size(), 8u);
    // The other way round flies too; the mall's own search keeps its path without the business type.
    Json back = search(R"({"flightDate":"2026-01-02","startCityId":"BJS","endCityId":"SZX"})");
    EXPECT_EQ(back["data"]["pagePO"]["totalCount"], "28");
    Json mall = post("/product/searchProduct.action", {{"keyword", "手机"}});
    EXPECT_EQ(mall["status"], "200");
    EXPECT_TRUE(mall["data"].contains("brandAttribute"));
}

TEST_F(FlightRoutesTest, SearchesForNoDayOrAPastDayFindNothing) {
    struct Case {
        const char* name;
        const char* expanded;
        const char* total;
        const char* refusal;  // "" when answered
    };
    // Everything is judged from 08:00 on 2026-01-01. A past day or an unknown pair is a normal
    // answer with a total of 0, while 2026-02-30 has the right shape but is no day, so it is
    // refused. On 2026-01-02 the cabin filter narrows 28 flights to 21.
    const Case cases[] = {
        {"yesterday", R"({"flightDate":"2025-12-31","startCityId":"SZX","endCityId":"BJS"})", "0", ""},
        {"today's earlier flights are gone", R"({"flightDate":"2026-01-01","startCityId":"SZX","endCityId":"BJS"})",
         "21", ""},
        {"no such pair", R"({"flightDate":"2026-01-02","startCityId":"LXA","endCityId":"URC"})", "0", ""},
        {"first and business only",
         R"({"flightDate":"2026-01-02","startCityId":"SZX","endCityId":"BJS","cabinType":["1","2"]})", "21", ""},
        {"a day that is no date", R"({"flightDate":"2026-02-30","startCityId":"SZX","endCityId":"BJS"})", "",
         "日期格式不正确"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json r = search(c.expanded);
        // A refused case is checked by its message alone; its total stays unused.
        if (*c.refusal) {
            EXPECT_EQ(messageOf(r), c.refusal);
            continue;
        }
        EXPECT_EQ(r["data"]["pagePO"]["totalCount"], c.total);
    }
}

TEST_F(FlightRoutesTest, AFlightsCabinsAreItsOwnAndOnlyBeforeItLeaves) {
    Json ok = detail("FL20260102-SZXBJS-1",
                     R"({"startCityId":"SZX","endCityId":"BJS","flightDate":"2026-01-02","cabinType":["1","2"]})");
    ASSERT_EQ(ok["status"], "200") << ok.dump();
    const Json& skus = ok["data"]["productSKUArray"];
    ASSERT_EQ(skus.size(), 1u);  // flight 1 has business but no first class
    EXPECT_EQ(skus[0]["expandedResponse"]["cabinName"], "公务舱");
    EXPECT_EQ(skus[0]["price"], "3705.50");

    struct Case {
        const char* name;
        const char* productId;
        const char* expanded;
        const char* message;
    };
    // The first two ids are the flight that answered above, so the contradicting day or city alone
    // brings the refusal. Fields left out are not held against the id: "{}" gets as far as the
    // departure check. A flight number out of range and a malformed id get the same answer.
    const Case cases[] = {
        {"another flight's day", "FL20260102-SZXBJS-1", R"({"flightDate":"2026-01-03"})", "航班信息已变更，请重新查询"},
        {"another city", "FL20260102-SZXBJS-1", R"({"startCityId":"CAN"})", "航班信息已变更，请重新查询"},
        {"already gone", "FL20260101-SZXBJS-0", "{}", "航班已起飞，请选择其他航班"},
        {"made up", "FL20260102-SZXBJS-99", "{}", "航班不存在"},
        {"not a flight id", "../../etc", "{}", "航班不存在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(messageOf(detail(c.productId, c.expanded)), c.message);
    }
}

TEST_F(FlightRoutesTest, TheCityServiceAnswersThroughTheProxyOnlySigned) {
    std::string base = settings["flightPortalBase"].get<std::string>();
    auto url = [&](const char* path) {
        // The configured base must contain {sandbox}; without it find returns npos and replace
        // throws.
        std::string full = base + "/" + path;
        auto root = std::string("{sandbox}");
        full.replace(full.find(root), root.size(), "http://127.0.0.1:" + std::to_string(port));
        return proxyPath(full);
    };
    Json version = post(url("api/city_version"), {});
    // The city service answers with a numeric status, unlike the product replies, whose status is
    // the text "200". The refusal below is text again.
    ASSERT_EQ(version["status"], 200) << version.dump();
    EXPECT_EQ(version["data"]["version"], "20261201");
    Json list = post(url("api/city/lists"), {});
    ASSERT_TRUE(list["data"].is_array());
    EXPECT_GT(list["data"].size(), 40u);
    EXPECT_EQ(list["data"][0]["name"], "北京");

    Fields f = signedEnvelope(settings);
    // Overwritten after signing, so the signature no longer belongs to the fields sent with it.
    setField(f, "signature", "0123456789abcdef0123456789abcdef");
    Json refused = parse(postForm(url("api/city/lists"), f));
    EXPECT_EQ(refused["status"], "401");
}

}  // namespace sandboxtest
