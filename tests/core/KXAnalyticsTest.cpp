/*
 * Sends tracking events through the analytics manager and the visit requests, then reads them back
 * from the test server. collected() waits until enough requests have reached a collector path, and
 * eventOf() unpacks the JSON event from the request's single query field. Arrival order is not
 * relied on: tests with two events compare sets or tell the events apart by content. Calls that
 * must send nothing are mixed in with real ones, and the exact event count shows up an extra
 * request.
 */
#include <set>

#include "core/Constants.h"
#include "core/KXAnalyticsManager.h"
#include "core/KXLocationManager.h"
#include "platform/services/LocationStandIn.h"
#include "support/AppTestEnv.h"

class KXAnalyticsTest : public AppTestEnv {
protected:
    void SetUp() override {
        AppTestEnv::SetUp();
        KXLocationManager::resetShared();
        sdk::DevicePosition::reset();
    }
    // The location manager is dropped while the base environment is still up, in the reverse order
    // of SetUp.
    void TearDown() override {
        KXLocationManager::resetShared();
        AppTestEnv::TearDown();
    }
    // The events the collector got on a path, once `count` have arrived.
    std::vector<sandbox::RecordedRequest> collected(const std::string& kind, size_t count) {
        const std::string path = "/collector/xclk/" + kind;
        // A failed wait is reported but does not stop the test, so callers assert the size before
        // they index the result.
        EXPECT_TRUE(runUntil([&] { return server->requestsTo(path).size() >= count; })) << path;
        return server->requestsTo(path);
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a
    // failure it returns an empty object, so the caller's checks fail instead of dereferencing
    // nothing.
    static fnd::Value eventOf(const sandbox::RecordedRequest& r) {
        EXPECT_EQ(r.method, "GET");
        EXPECT_EQ(r.query.size(), 1u) << r.target;  // "data" and nothing else
        const std::string* data = r.queryField("data");
        EXPECT_TRUE(data);
        auto parsed = data ? fnd::json::parse(*data) : std::nullopt;
        EXPECT_TRUE(parsed && parsed->is_object()) << (data ? *data : "");
        return parsed ? *parsed : fnd::Value::object();
    }
};

TEST_F(KXAnalyticsTest, SearchKeywordsTravelIntactAndMissingOnesAreNotSent) {
    auto manager = KXAnalyticsManager::create();
    // Without a keyword nothing is sent, while the empty keyword below does go out: three calls,
    // two events.
    manager->searchEventWithResult(std::nullopt, true);
    // Unless escaped, the ampersand would split the query, and the plus and percent signs could be
    // decoded into something else.
    manager->searchEventWithResult(std::string("咖啡&size=XL 50%+折"), true);
    manager->searchEventWithResult(std::string(""), false);
    auto events = collected("sk", 2);
    ASSERT_EQ(events.size(), 2u);
    std::multiset<std::string> got;
    for (auto& r : events) {
        fnd::Value e = eventOf(r);
        // Joins keyword and result flag, so a flag attached to the wrong keyword is noticed.
        got.insert(fnd::stringValue(e, "key_words") + "|" + fnd::stringValue(e, "result_ind"));
        EXPECT_FALSE(e.contains("version"));
        EXPECT_FALSE(e.contains("signature"));
        EXPECT_FALSE(r.hasField("timestamp"));
    }
    EXPECT_EQ(got, (std::multiset<std::string>{"咖啡&size=XL 50%+折|1", "|0"}));
}

TEST_F(KXAnalyticsTest, PurchaseDetailIsJsonTextWithNullsForUnsetFields) {
    auto manager = KXAnalyticsManager::create();
    // An empty order sends nothing, so the one event expected below belongs to the second call.
    manager->purchaseEventWith({});
    auto item = KXOrderItem::create();
    item->item_code = "P1001";
    item->sku_code = "S-1";
    item->quantity = "2";
    item->vtr_price = "199.00";
    manager->purchaseEventWith({item});
    auto events = collected("pi", 1);
    ASSERT_EQ(events.size(), 1u);
    fnd::Value e = eventOf(events[0]);
    // The detail is JSON text inside the JSON event and has to be parsed a second time.
    ASSERT_TRUE(e["order_detail"].is_string());
    auto detail = fnd::json::parse(e["order_detail"].get<std::string>());
    ASSERT_TRUE(detail && detail->is_array() && detail->size() == 1);
    const fnd::Value& line = (*detail)[0];
    EXPECT_EQ(line["item_code"], "P1001");
    EXPECT_EQ(line["quantity"], "2");
    // Unset fields of an order line stay in it as explicit nulls; a missing key would fail here.
    for (const char* unset : {"category_code", "brand_code", "color", "size", "disc_price"})
        EXPECT_TRUE(line.contains(unset) && line[unset].is_null()) << unset;
    EXPECT_EQ(e["site_id"], "1001");
    EXPECT_EQ(e["channel_id"], "1002");
    EXPECT_EQ(e["device_type"], "1");
    EXPECT_EQ(e["ll_type"], "1");
    EXPECT_EQ(e["app_ver"], kAppShortVersion());
    EXPECT_EQ(e["longitude"], "0");  // no stored address
    // At the top level it is the other way round: these fields are left out, not sent as null.
    for (const char* absent : {"user_id", "device_no", "phone_model", "os_msg"}) EXPECT_FALSE(e.contains(absent));
}

TEST_F(KXAnalyticsTest, VisitsCarryTheStoredPositionAndTheirOwnIds) {
    // Visits take their position from this stored record. The numbers go out as text with six
    // decimals, so 114.05 becomes "114.050000".
    fnd::UserDefaults::standard().setObject(
        "addrInfo", fnd::Value{{"city", "深圳"}, {"address", ""}, {"streetName", ""}, {"lat", 22.54}, {"lon", 114.05}});
    auto first = KXVisitObjectReq::create();
    first->obj_type = "99";
    // The address has its own query, which must arrive inside the event and not as extra request
    // fields.
    first->obj_code = "https://m.example.cn/act?a=1&b=2";
    auto second = KXVisitObjectReq::create();
    second->obj_type = "1";
    second->obj_code = "APP";
    // The id is made once per request object, so asking again gives the same one.
    EXPECT_EQ(first->xres_uid(), first->xres_uid());  // kept for the request's life
    first->sendReuqest(nullptr);
    second->sendReuqest(nullptr);
    auto events = collected("vo", 2);
    ASSERT_EQ(events.size(), 2u);
    std::set<std::string> ids, codes;
    for (auto& r : events) {
        fnd::Value e = eventOf(r);
        EXPECT_EQ(e["longitude"], "114.050000");
        EXPECT_EQ(e["latitude"], "22.540000");
        // The name sent is "obj_cod", without the last letter of the member's name, so the two
        // must not be brought into line.
        EXPECT_FALSE(e.contains("obj_code"));
        codes.insert(fnd::stringValue(e, "obj_cod"));
        std::string id = fnd::stringValue(e, "xres_uid");
        EXPECT_EQ(id.size(), 20u);
        // The cast is needed because isalnum is undefined for negative char values.
        for (char c : id) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << id;
        ids.insert(id);
    }
    // A set drops duplicates, so two entries prove the ids differ.
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_EQ(codes, (std::set<std::string>{"https://m.example.cn/act?a=1&b=2", "APP"}));
}

TEST_F(KXAnalyticsTest, FeedbackAndCommentsGoToTheFeedbackPath) {
    auto manager = KXAnalyticsManager::create();
    auto like = KXFeedbackItemInfo::create();
    like->item_code = "P7";
    like->vtr_price = "9.90";
    manager->feedbackEventWithType({like}, "4");
    // An empty comment list sends nothing and must not add to the two events awaited.
    manager->commentEventWith({});
    auto comment = KXCommentItem::create();
    comment->item_code = "P7";
    comment->description_score = "5";
    manager->commentEventWith({comment});
    // Both kinds share one path; the key that holds the detail, fb_detail or ct_detail, tells them
    // apart.
    auto events = collected("fb", 2);
    ASSERT_EQ(events.size(), 2u);
    int feedback = 0, comments = 0;
    for (auto& r : events) {
        fnd::Value e = eventOf(r);
        if (e.contains("fb_detail")) {
            ++feedback;
            EXPECT_EQ(e["fb_type"], "4");
            auto d = fnd::json::parse(e["fb_detail"].get<std::string>());
            ASSERT_TRUE(d);
            EXPECT_TRUE((*d)[0]["brand_code"].is_null());
        } else {
            ++comments;
            auto d = fnd::json::parse(e["ct_detail"].get<std::string>());
            ASSERT_TRUE(d);
            EXPECT_EQ((*d)[0]["description_score"], "5");
            EXPECT_TRUE((*d)[0]["service_score"].is_null());
        }
    }
    EXPECT_EQ(feedback, 1);
    EXPECT_EQ(comments, 1);
}
