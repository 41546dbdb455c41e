/*
 * Checks the request for insurance types, first against the sandbox's own list and then against
 * scripted replies of odd shapes. All tests go through `ask`, which sends one request and waits
 * for its parsed reply. Together they show that a badly shaped reply still gives a response
 * object, with fewer types or with empty fields.
 */
#include "support/AppTestEnv.h"

#include "HttpKit/Insurance/KXGetPolicyListRequest.h"
#include "sandbox/lib/Scripted.h"
#include "support/AppTestEnv.h"

namespace {
constexpr const char* kPolicyListPath = "/insurance/getInsuranceTypeList.action";
}  // namespace

class PolicyListTest : public AppTestEnv {
protected:
    // Turns the callback into a plain return value. The callback writes to locals by reference, so
    // the wait has to come before the return. The wait ends on `done`, not on `reply`, because a
    // request that fails can finish with a null reply; callers assert it first.
    std::shared_ptr<KXGetPolicyListResponse> ask(const std::string& type) {
        auto request = KXGetPolicyListRequest::create();
        request->setType(type);
        std::shared_ptr<KXGetPolicyListResponse> reply;
        bool done = false;
        request->sendReuqest([&](const RequestResult& r, const std::optional<fnd::Error>&) {
            reply = r.as<KXGetPolicyListResponse>();
            done = true;
        });
        EXPECT_TRUE(runUntil([&] { return done; }));
        return reply;
    }
};

TEST_F(PolicyListTest, ListsTheSandboxTypesWithAndWithoutAnApplication) {
    struct Case {
        const char* type;
        const char* data;  // nullptr: no "data" field at all
    };
    // Type "3" travels as JSON text inside the `data` field. An empty type sends no such field at
    // all, rather than an empty one, and the same three insurance types come back either way.
    for (Case c : {Case{"3", R"({"applicationType":"3"})"}, Case{"", nullptr}}) {
        SCOPED_TRACE(c.type);
        auto reply = ask(c.type);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        // The null pointer has to be sorted out first, since comparing a std::string with a null
        // `const char*` is undefined.
        if (c.data)
            EXPECT_EQ(sent(kPolicyListPath, "data"), c.data);
        else
            EXPECT_FALSE(sentHas(kPolicyListPath, "data"));
        ASSERT_EQ(reply->dataList.size(), 3u);
        const KXPolicyType& first = reply->dataList[0];
        EXPECT_EQ(first.insuranceTypeCode, "PA001");
        EXPECT_EQ(first.insuranceTypeName, "平安意外险");
        EXPECT_EQ(first.insuranceTypeDescription, "会员赠送一年期意外伤害保险");
        // An absent text becomes "" here, so the search finds nothing and the check fails
        // normally.
        EXPECT_NE(first.insuranceProvision.value_or("").find("平安意外伤害保险条款"), std::string::npos);
        EXPECT_EQ(first.status, "1");
        EXPECT_EQ(reply->dataList[1].insuranceTypeCode, "RS002");
        // The renewal's gift type is one of them, with its own terms.
        const KXPolicyType& gift = reply->dataList[2];
        EXPECT_EQ(gift.insuranceTypeCode, "GIFT01");
        EXPECT_EQ(gift.insuranceTypeName, "会员意外险");
        EXPECT_NE(gift.insuranceProvision.value_or("").find("会员意外伤害保险条款"), std::string::npos);
    }
}

TEST_F(PolicyListTest, OnlyAnArrayOfDictionariesGivesTypes) {
    using sandbox::Json;
    struct Case {
        const char* name;
        Json body;
        size_t count;
    };
    // A single dictionary is not treated as a list of one, so it gives no types. In the last row
    // the text "PA001" is skipped and the dictionary after it kept, hence a count of 1.
    for (const Case& c :
         {Case{"data a dictionary", Json{{"status", "200"}, {"data", {{"insuranceTypeCode", "PA001"}}}}, 0},
          Case{"data a text", Json{{"status", "200"}, {"data", "PA001"}}, 0},
          Case{"no data", Json{{"status", "200"}}, 0},
          Case{"other elements skipped",
               Json{{"status", "200"}, {"data", Json::array({"PA001", Json{{"insuranceTypeCode", "X1"}}})}}, 1}}) {
        SCOPED_TRACE(c.name);
        // The scripted reply must be in place before `ask` sends the request that is to receive
        // it.
        server->script(kPolicyListPath, sandbox::Scripted::withJson(c.body), 1);
        auto reply = ask("2");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->dataList.size(), c.count);
    }
}

TEST_F(PolicyListTest, AFieldCountsOnlyWhenItIsAText) {
    using sandbox::Json;
    // One record holds a null, an array and an object where texts belong, and has no description
    // at all.
    server->script(
        kPolicyListPath,
        sandbox::Scripted::withJson({{"status", "200"},
                                     {"data", Json::array({{{"insuranceTypeCode", "PA001"},
                                                            {"insuranceTypeName", nullptr},
                                                            {"insuranceProvision", Json::array({"<p>x</p>"})},
                                                            {"status", {{"on", "1"}}}}})}}),
        1);
    auto reply = ask("2");
    ASSERT_TRUE(reply);
    // The record itself still counts: each unsuitable field is left empty on its own, and the
    // valid code beside them is kept. Users of a type must therefore expect any of these four to
    // be absent.
    ASSERT_EQ(reply->dataList.size(), 1u);
    const KXPolicyType& type = reply->dataList[0];
    EXPECT_EQ(type.insuranceTypeCode, "PA001");
    EXPECT_FALSE(type.insuranceTypeName);
    EXPECT_FALSE(type.insuranceTypeDescription);
    EXPECT_FALSE(type.insuranceProvision);
    EXPECT_FALSE(type.status);
}
