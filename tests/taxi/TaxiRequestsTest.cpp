/*
 * Checks the taxi requests and records at the level of the wire: which fields are sent, how
 * replies turn into models and what the service passes to its callbacks. Some tests send real
 * requests to the sandbox and read back what it received, while others feed JSON straight into the
 * records without any network. The fixture signs a member in first, since several requests carry
 * the member's id. The service tests also cover timing, using delayed replies to decide which
 * answer arrives first.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Taxi/KXCheckDidiOrderRequest.h"
#include "HttpKit/Taxi/KXTaxiEstimatedFeeRequest.h"
#include "HttpKit/Taxi/KXTaxiGetCityRuleRequest.h"
#include "HttpKit/Taxi/KXTaxiGetDidiOrderInfoReq.h"
#include "HttpKit/Taxi/KXTaxiOrderListRequest.h"
#include "HttpKit/Taxi/KXTaxiSuggestAddressRequest.h"
#include "TaxiTestEnv.h"
#include "platform/foundation/Value.h"
#include "taxi/KXTaxiService.h"

namespace {
// Turns the numbers in the text into strings before the records see them, so 600 arrives as "600".
// The result is dereferenced at once, so the text must be valid JSON.
fnd::Value taxiJson(const char* text) { return *fnd::json::parseNumbersAsText(text); }
}  // namespace

// The taxi records and requests as the gateway reads and answers them.
class TaxiRequestsTest : public TaxiTestEnv {
protected:
    void SetUp() override {
        TaxiTestEnv::SetUp();
        signIn(kMember);
    }
    // What the sandbox received as "data" (null when none was sent).
    nlohmann::ordered_json sentData(const std::string& path) {
        // Looks at the latest request to the path only. If there was none, the result is a JSON
        // string, not an object, and a keyed value() lookup on it throws, so the test fails
        // instead of passing on a default.
        auto r = server->lastRequest(path);
        return r ? r->data : nlohmann::ordered_json("<no request>");
    }
};

TEST_F(TaxiRequestsTest, TheHailingFieldsAndTheMembersGoWholeIntoTheAddOrder) {
    auto order = placeRide();
    ASSERT_TRUE(order);
    auto data = sentData(kAddPath);
    std::vector<std::string> keys;
    // The ordered JSON type keeps the keys as they were sent, so the comparison below covers their
    // order as well as their presence.
    for (auto it = data.begin(); it != data.end(); ++it) keys.push_back(it.key());
    // Only what was set: the unset fields of the record are left out.
    EXPECT_EQ(keys, (std::vector<std::string>{"cityCode", "ruleCode", "ruleName", "carTypeCode", "callCarType",
                                              "startLatitude", "startLongitude", "startAddressName", "endLatitude",
                                              "endLongitude", "endAddressName"}));
    // This field travels beside the data, not inside it.
    EXPECT_EQ(server->lastRequest(kAddPath)->field("businessType"), "22");
    // The club's order comes back from "parentOrder", numbers read from their texts.
    EXPECT_EQ(order->status, 10);
    // The partner's status stays a text, whereas the club's own status above is a number.
    EXPECT_EQ(order->didiOrderStatus.value_or(""), "300");
    EXPECT_EQ(order->startAddressName.value_or(""), "市民中心");
    // The server assigns the code, so the test can only ask that there is one.
    EXPECT_FALSE(order->orderCode.value_or("").empty());
}

TEST_F(TaxiRequestsTest, RecordsReadTheirTextsAndLeaveMissingFieldsAtTheirDefaults) {
    // Mixes both spellings on purpose: status comes as a text and buyerId as a number, and both
    // must end as integers.
    auto order = KXTaxiOrder::fromDictionary(taxiJson(R"({"status": "20", "buyerId": 100862, "orderCode": "TX1"})"));
    ASSERT_TRUE(order);
    EXPECT_EQ(order->status, 20);
    EXPECT_EQ(order->buyerId, 100862);
    // A missing number falls back to 0 and a missing text stays unset, so only the text can tell
    // "not sent" from a real value.
    EXPECT_EQ(order->orderStatus, 0);
    EXPECT_FALSE(order->orderTotalAmount.has_value());

    auto view = KXTaxiOrderView::fromDictionary(taxiJson(
        R"({"didiOrderStatus": 600, "orderFee": [{"feeName": "起步价", "fee": "10.00"},
            {"feeName": "里程费", "fee": "16.95"}, {"feeName": "时长费", "fee": "8.40"}]})"));
    ASSERT_TRUE(view);
    // The reverse case: a number in the JSON, read into a text field.
    EXPECT_EQ(view->didiOrderStatus.value_or(""), "600");
    // Has to stop the test on a wrong size, because the entries are indexed next. The three fees
    // add up to 10.00 + 16.95 + 8.40 = 35.35.
    ASSERT_EQ(view->orderFee.size(), 3u);
    EXPECT_EQ(view->orderFee[0]->feeName.value_or(""), "起步价");
    EXPECT_EQ(view->orderFee[2]->fee.value_or(""), "8.40");
}

TEST_F(TaxiRequestsTest, PreOrderRequestsSendDataOnlyAsFarAsTheirFieldsAreSet) {
    struct Case {
        const char* name;
        std::shared_ptr<RWBaseRequest> request;
        const char* path;
        const char* data;  // the "data" text sent, "" for none
    };
    // Two manners are compared here. The suggestion and the city rules send no data at all while a
    // field they need is missing; the estimate sends an object with whatever is set, down to an
    // empty one.
    auto suggestWithoutCity = KXTaxiSuggestAddressRequest::create();
    suggestWithoutCity->address = "深圳北";
    auto feeWithType = KXTaxiEstimatedFeeRequest::create();
    feeWithType->carTypeCode = "600";
    feeWithType->cityCode = "";  // an empty text is not sent
    auto rulesWithOne = KXTaxiGetCityRuleRequest::create();
    rulesWithOne->latitude = "22.543099";
    const Case cases[] = {
        {"suggestion before the city is known", suggestWithoutCity, kSuggestPath, ""},
        {"estimate with a car type only", feeWithType, kFeePath, R"({"carTypeCode":"600"})"},
        {"estimate with nothing set", KXTaxiEstimatedFeeRequest::create(), kFeePath, "{}"},
        {"rules with one coordinate", rulesWithOne, kRulePath, ""},
    };
    for (const auto& c : cases) {
        // Each request is finished before the check, as two cases share the estimate's path and
        // only the latest request is read.
        sendAndWait(c.request);
        auto r = server->lastRequest(c.path);
        ASSERT_TRUE(r) << c.name;
        // Compares the raw text, since "{}" and no data at all would be easy to confuse once
        // parsed.
        EXPECT_EQ(r->field("data"), c.data) << c.name;
        // Unlike placing an order, these requests carry no business type.
        EXPECT_EQ(r->hasField("businessType"), false) << c.name;
    }
}

TEST_F(TaxiRequestsTest, CityRulesAreWholeOrNoneAndTheCityCodeOnlyAText) {
    struct Case {
        const char* name;
        const char* reply;
        // Unset means the reply has no rule list; 0 means it has one without entries.
        std::optional<size_t> rules;
        std::optional<std::string> cityCode;
    };
    // In the first case the city code 340 is a number in the reply and becomes the text "340". In
    // the last one the data is an array, so neither the rules nor the code can be read.
    const Case cases[] = {
        {"empty rule list", R"({"status": "200", "data": {"ruleArray": [], "cityCode": 340}})", 0, "340"},
        {"a car type without its price", R"({"status": "200", "data": {"ruleArray": [{"ruleCode": "301",
            "ruleName": "快车", "carTypeArray": [{"carTypeCode": "600", "carTypeName": "快车", "isDefault": "1",
            "startPrice": "10.00"}]}], "cityCode": {"code": "340"}})",
         std::nullopt, std::nullopt},
        {"data not a dictionary", R"({"status": "200", "data": ["340"]})", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto reply = RWBaseResponse::withJsonDictionary<KXTaxiGetCityRuleResponse>(taxiJson(c.reply));
        // Maps a missing list to an unset size, so that it does not compare equal to an empty
        // list.
        EXPECT_EQ(reply->carDataList ? std::optional<size_t>(reply->carDataList->size()) : std::nullopt, c.rules)
            << c.name;
        EXPECT_EQ(reply->cityCode, c.cityCode) << c.name;
    }
}

TEST_F(TaxiRequestsTest, ThePermissionIsTheStatusAndCodeNotTheData) {
    // The data is an array holding true, with no named field to read, so the flag checked below
    // can only follow from the reply's status.
    server->script(kCheckPath, sandbox::Scripted::withJson({{"status", "200"}, {"data", {true}}}), 1);
    auto out = sendAndWait(KXCheckDidiOrderRequest::create());
    auto reply = out->result.as<KXCheckDidiOrderResponse>();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(out->error.has_value());
    EXPECT_TRUE(reply->isOrderUnFinished);
    // The request was created without setting a field, so the member's id comes from the sign-in.
    EXPECT_EQ(sentData(kCheckPath).value("userId", ""), kMember);
}

// The order service: one model or one error text per call.
TEST_F(TaxiRequestsTest, TheServiceHandsBackModelsOrErrorTexts) {
    auto service = KXTaxiService::create();
    // What one callback delivered. The call count marks its arrival, because error and model can
    // both be empty after a valid reply.
    struct Seen {
        int calls = 0;
        std::optional<std::string> error;
        bool model = false;
    };
    // Scripts one reply, places an order and waits for the callback. The record is shared with the
    // callback, so it stays alive even if the answer comes after the wait has given up. The
    // parameters can stay empty, as the scripted reply does not depend on them.
    auto add = [&](sandbox::Scripted script) {
        server->script(kAddPath, std::move(script), 1);
        auto seen = std::make_shared<Seen>();
        service->addOrder(KXTaxiAddOrderParam::create(), [seen](auto error, auto order) {
            ++seen->calls;
            seen->error = error;
            seen->model = order != nullptr;
        });
        // EXPECT rather than ASSERT, because the lambda returns a value and a fatal assertion can
        // only return void.
        EXPECT_TRUE(runUntil([&] { return seen->calls > 0; }));
        return *seen;
    };
    // Placed, answered with status 0: a success with its order, not an empty failure.
    auto zero = add(sandbox::Scripted::withJson(
        {{"status", "0"}, {"data", {{"parentOrder", {{"orderCode", "TX1"}, {"status", "10"}}}}}}));
    EXPECT_FALSE(zero.error.has_value());
    EXPECT_TRUE(zero.model);
    // 200 without the order: neither an error nor an order.
    auto bare = add(sandbox::Scripted::withJson({{"status", "200"}, {"data", "ok"}}));
    EXPECT_FALSE(bare.error.has_value());
    // A caller therefore has to check the order too; a missing error alone does not mean that
    // there is one.
    EXPECT_FALSE(bare.model);
    // A refusal: the server's message.
    auto refused = add(sandbox::Scripted::reply("300", "该城市暂不支持此车型"));
    EXPECT_EQ(refused.error.value_or("<none>"), "该城市暂不支持此车型");
    EXPECT_FALSE(refused.model);

    // Force or not, the cancel names the order, the member and the choice.
    for (bool force : {false, true}) {
        bool done = false;
        // The callback ignores its arguments: whether this order can be cancelled does not matter
        // here, only what was sent.
        service->cancelOrder("TX1", force, [&](auto, auto) { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; }));
        auto data = sentData(kCancelPath);
        EXPECT_EQ(data.value("orderCode", ""), "TX1");
        EXPECT_EQ(data.value("userId", ""), kMember);
        EXPECT_EQ(data.value("isForceCancel", ""), force ? "1" : "0");
    }
}

TEST_F(TaxiRequestsTest, ANewerQueryEndsTheEarlierAndAGoneScreenHearsNothing) {
    auto order = placeRide();
    ASSERT_TRUE(order);
    auto service = KXTaxiService::create();
    int first = 0, second = 0;
    // The delay applies to the first query only, so the second would overtake it even without
    // being the newer one's replacement.
    server->script(kInfoPath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    service->getOrderInfoRealTime(*order->didiOrderId, [&](auto, auto) { ++first; });
    // Counts only a reply with a view, so an error in the second query lets the wait below run
    // out.
    service->getOrderInfoRealTime(*order->didiOrderId, [&](auto, auto view) { second += view ? 1 : 0; });
    ASSERT_TRUE(runUntil([&] { return second > 0; }));
    EXPECT_EQ(first, 0);

    // The service goes with its screen: a reply on its way finds no one.
    int late = 0;
    server->script(kInfoPath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    size_t sent = requestCount(kInfoPath);
    service->getOrderInfoRealTime(*order->didiOrderId, [&](auto, auto) { ++late; });
    // The query must have reached the server before the service goes; otherwise the test would
    // cover a request that was never sent.
    ASSERT_TRUE(runUntil([&] { return requestCount(kInfoPath) == sent + 1; }));
    service.reset();
    // A later query answered after that reply would have come.
    server->script(kInfoPath, sandbox::Scripted::delayed(std::chrono::milliseconds(600)), 1);
    // Sent directly, as the service is gone. Its 600 ms outlast the earlier 300 ms, so once it is
    // answered the dropped reply has had its time to arrive.
    auto after = KXTaxiGetDidiOrderInfoReq::create();
    after->didiOrderId = order->didiOrderId;
    sendAndWait(after);
    EXPECT_EQ(late, 0);
    // The abandoned query must not leave the loading display up either.
    EXPECT_TRUE(loadingDone());
}

TEST_F(TaxiRequestsTest, TheOrderListReadsItsItemsInOrder) {
    // Replaces the member signed in by SetUp.
    signIn("100861");  // the fixture's member with three pages of past rides
    auto request = KXTaxiOrderListRequest::create();
    // Set to an empty text, not left unset: this request still sends the key, while the estimate
    // drops an empty city code.
    request->type = "";
    request->pageNo = "3";
    request->pageSize = "20";
    auto out = sendAndWait(request);
    auto reply = out->result.as<KXTaxiOrderListResponse>();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->dataList.size(), 5u);  // 45 rides: 20, 20 and 5
    EXPECT_EQ(sentData(kListPath).value("userId", ""), "100861");
    EXPECT_EQ(sentData(kListPath).value("type", "<none>"), "");
}
