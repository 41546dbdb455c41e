/*
 * Sends the copywriting request through the test environment and checks both the fields that reach
 * the server and the texts parsed from its reply. The first test asks for three keys in turn and
 * expects the matching text alone. The second scripts reply bodies of mixed JSON types to fix
 * which of them end up as texts.
 */
#include "HttpKit/User/KXGetProtocolReq.h"
#include "sandbox/lib/Scripted.h"
#include "support/AppTestEnv.h"

namespace {
constexpr const char* kPath = "/mall/v2/api/default/get_copywriting";
}

TEST_F(AppTestEnv, CopywritingTextsComeByTheirKey) {
    for (const char* key : {"user_agreement", "meituan_tips", "flower_tips"}) {
        SCOPED_TRACE(key);
        auto req = KXGetProtocolReq::create();
        req->copywriting_key = key;
        auto out = sendAndWait(req);
        EXPECT_EQ(sent(kPath, "copywriting_key"), key);
        EXPECT_FALSE(server->lastRequest(kPath)->data.contains("copywriting_key"));  // beside the envelope's fields
        auto reply = out->result.as<KXGetProtocolResp>();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        std::string k = key;
        // Only the text asked for arrives.
        EXPECT_EQ(reply->user_agreement.has_value(), k == "user_agreement");
        EXPECT_EQ(reply->meituan_tips.has_value(), k == "meituan_tips");
        EXPECT_EQ(reply->flower_tips.has_value(), k == "flower_tips");
        EXPECT_FALSE(reply->guijiupei || reply->lightning || reply->official);
    }
    // A request whose key was not set leaves the field out instead of sending it empty.
    auto none = KXGetProtocolReq::create();
    sendAndWait(none);
    EXPECT_FALSE(sentHas(kPath, "copywriting_key"));
}

TEST_F(AppTestEnv, CopywritingTextsTakeOnlyTexts) {
    // One value of each kind: a text, a number, an array and a null. The first two arrive as
    // texts, the last two leave their fields unset.
    server->script(kPath, sandbox::Scripted::withJson({{"status", 200},
                                                       {"data",
                                                        {{"user_agreement", "<p>协议</p>"},
                                                         {"meituan_tips", 12},
                                                         {"flower_tips", {"a", "b"}},
                                                         {"official", nullptr}}}}));
    auto req = KXGetProtocolReq::create();
    req->copywriting_key = "user_agreement";
    auto reply = sendAndWait(req)->result.as<KXGetProtocolResp>();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->user_agreement.value_or(""), "<p>协议</p>");
    EXPECT_EQ(reply->meituan_tips.value_or(""), "12");  // replies carry their numbers as texts
    EXPECT_FALSE(reply->flower_tips);
    EXPECT_FALSE(reply->official);

    // Here data is itself a text, so there are no keys to look up: a reply object is still made,
    // with its text unset.
    server->script(kPath, sandbox::Scripted::withJson({{"status", 200}, {"data", "协议"}}));
    reply = sendAndWait(req)->result.as<KXGetProtocolResp>();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->user_agreement);
}
