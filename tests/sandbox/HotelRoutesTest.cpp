/*
 * Posts signed form requests to the sandbox's hotel routes and checks the city list, the filters
 * and refusals of the search, and the pictures. A request starts as an envelope whose signature
 * covers the version, client type and timestamp, and business fields are added after signing.
 * Search requests also carry a JSON text with the city and the stay, built from the current date
 * so that they do not expire.
 */
#include "SandboxTestSupport.h"

namespace sandboxtest {

class HotelRoutesTest : public SandboxTest {
protected:
    // The envelope of a hotel request: business fields beside the signed ones, no "data".
    Fields hotelEnvelope(const std::string& version = "1.0.0") {
        std::string stamp = nowMillis();
        std::vector<std::string> values{version, "IPHONE"};
        // The server has to arrive at the same text, so the values go in sorted order, not field
        // order: "1.0.0" comes before "IPHONE" because digits sort before letters. The key leads
        // and the timestamp closes the text, outside the sort.
        std::sort(values.begin(), values.end());
        std::string text = settings.at("envelopeSigningKey").get<std::string>();
        for (const auto& v : values) text += v;
        return {{"version", version},
                {"clientType", "IPHONE"},
                {"clientVersion", "4.2.0"},
                {"businessType", "03"},
                {"timestamp", stamp},
                {"signature", md5(text + stamp)},
                {"imei", "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39"}};
    }
    // Extra fields join an envelope already signed, so paging and price bounds can vary without a
    // new signature.
    Json search(const Fields& extra, const std::string& expanded) {
        Fields f = hotelEnvelope();
        for (const auto& kv : extra) f.push_back(kv);
        f.emplace_back("expandedRequest", expanded);
        return parse(postForm("/product/searchProduct.action", f));
    }
    // The stay starts on the sandbox's today.
    std::string today() {
        // Adding eight hours and reading the result as UTC gives the UTC+8 date whatever the
        // machine's time zone: 17:00 UTC on the 8th is already the 9th.
        std::time_t t = std::time(nullptr) + 8 * 3600;
        char buf[16];
        std::strftime(buf, sizeof buf, "%Y-%m-%d", std::gmtime(&t));
        return buf;
    }
    std::string tomorrow() {
        std::time_t t = std::time(nullptr) + 8 * 3600 + 86400;
        char buf[16];
        std::strftime(buf, sizeof buf, "%Y-%m-%d", std::gmtime(&t));
        return buf;
    }
    // The extra text is spliced in before the closing brace, so it must be empty or begin with a
    // comma.
    std::string stay(const std::string& more = "") {
        return R"({"cityId":"104","startDate":")" + today() + R"(","endDate":")" + tomorrow() + "\"" + more + "}";
    }
    // Keeps the reply's order, which the sort check relies on.
    static std::vector<std::string> prices(const Json& reply) {
        std::vector<std::string> out;
        for (const auto& item : reply["data"]["pagePO"]["items"]) out.push_back(item["price"].get<std::string>());
        return out;
    }
};

TEST_F(HotelRoutesTest, TheCityListGoesToOlderDataVersionsOnly) {
    const std::string path = proxyPath(server->setting("hotelPortalBase") + "/api/hotels/hotel_geo_data_get");
    Json older = parse(postForm(path, hotelEnvelope("20150910")));
    EXPECT_EQ(older["data"]["version"], "20161201");
    EXPECT_GT(older["data"]["provinceList"].size(), 10u);
    // A client already holding 20161201 gets an empty list.
    Json current = parse(postForm(path, hotelEnvelope("20161201")));
    EXPECT_TRUE(current["data"]["provinceList"].empty());
    // The version is signed: one changed after signing is refused.
    Fields changed = hotelEnvelope("20150910");
    setField(changed, "version", "20161201");
    EXPECT_EQ(parse(postForm(path, changed))["status"], "401");
}

TEST_F(HotelRoutesTest, SearchesAreCheckedAndNarrowed) {
    Json all = search({{"pageNo", "1"}, {"pageSize", "20"}}, stay());
    EXPECT_EQ(all["data"]["pagePO"]["totalCount"], "80");
    EXPECT_EQ(all["data"]["pagePO"]["items"].size(), 20u);
    // 80 hotels at 20 a page fill exactly four pages, so page 4 is still full and page 5 has
    // nothing.
    Json last = search({{"pageNo", "4"}, {"pageSize", "20"}}, stay());
    EXPECT_EQ(last["data"]["pagePO"]["items"].size(), 20u);
    EXPECT_TRUE(search({{"pageNo", "5"}}, stay())["data"]["pagePO"]["items"].empty());

    // Bounds compare in cents: 301 keeps 301.00 and leaves 300.90 out.
    Json band = search({{"lowPrice", "301"}, {"highPrice", "450"}, {"order", "1"}, {"orderBy", "11"}}, stay());
    auto p = prices(band);
    // An empty result would pass both the range loop and the sort check.
    ASSERT_FALSE(p.empty());
    for (const auto& text : p) {
        double v = std::stod(text);
        EXPECT_GE(v, 301.0) << text;
        EXPECT_LE(v, 450.0) << text;
    }
    // Compares as numbers, and equal neighbours count as sorted.
    EXPECT_TRUE(std::is_sorted(p.begin(), p.end(),
                               [](const std::string& a, const std::string& b) { return std::stod(a) < std::stod(b); }));

    Json fiveStars = search({}, stay(R"(,"hotelType":["10","11"])"));
    for (const auto& item : fiveStars["data"]["pagePO"]["items"])
        EXPECT_EQ(item["expandedResponse"]["hotelStar"], "五星级");
    Json district = search({}, stay(R"(,"districtId":"10401")"));
    for (const auto& item : district["data"]["pagePO"]["items"])
        EXPECT_EQ(item["expandedResponse"]["districtName"], "天河区");
    // Within 1 km of the centre only some; a distance without a position is refused.
    Json near = search({}, stay(R"(,"distance":"1.000000","latitude":"23.129110","longitude":"113.264385")"));
    // The total counts matches across pages and arrives as text, hence the conversion.
    EXPECT_LT(std::stoi(near["data"]["pagePO"]["totalCount"].get<std::string>()), 80);
    EXPECT_EQ(search({}, stay(R"(,"distance":"1.000000")"))["status"], "300");

    const std::pair<const char*, std::string> refused[] = {
        {"unknown city", R"({"cityId":"999","startDate":")" + today() + R"(","endDate":")" + tomorrow() + "\"}"},
        {"no night", R"({"cityId":"104","startDate":")" + today() + R"(","endDate":")" + today() + "\"}"},
        {"yesterday", R"({"cityId":"104","startDate":"2020-01-01","endDate":")" + tomorrow() + "\"}"},
        {"not JSON", "x"},
    };
    for (const auto& [what, expanded] : refused) EXPECT_EQ(search({}, expanded)["status"], "300") << what;
    // The stay is valid here, so the price that is not a number is the sole cause of refusal.
    EXPECT_EQ(search({{"lowPrice", "abc"}}, stay())["status"], "300");
}

TEST_F(HotelRoutesTest, HotelPicturesInThreeSizes) {
    for (const char* name : {"300101_120X120.png", "300101_240X240.jpg", "300101_640X400.jpg"}) {
        auto res = client->Get(std::string("/hotel/img/") + name);
        // Stops before the result is dereferenced if no response came back.
        ASSERT_TRUE(res) << name;
        EXPECT_EQ(res->status, 200) << name;
        EXPECT_GT(res->body.size(), 500u) << name;
    }
    // The size is one served above, so only the unknown id can cause the 404.
    EXPECT_EQ(client->Get("/hotel/img/999_120X120.png")->status, 404);
}

}  // namespace sandboxtest
