/*
 * Sends signed requests to the gateway's proxy route with a service address in the httpUrl query
 * field. The first test follows addresses under the mall portal's base to the portal's answer and
 * on to the server's record of the request. The second sends addresses that must be refused and
 * checks that another running server records nothing. Both build the path with proxyPath, so the
 * envelope travels with the gateway request, not with the inner address.
 */
#include "SandboxTestSupport.h"

namespace sandboxtest {

class ProxyTest : public SandboxTest {};

TEST_F(ProxyTest, PortalRoutesAnswerThroughTheGateway) {
    std::string token = server->createSession("100862");
    std::string mall = server->setting("mallPortalBase");
    ASSERT_EQ(mall, server->baseUrl() + "/mall/v2");

    auto res = postSigned(proxyPath(mall + "/api/red_packet/red_packet_count"), token);
    Json reply = parse(res);
    EXPECT_EQ(reply["status"], 200);  // the portal answers with numbers
    EXPECT_EQ(reply["data"], "4");    // the fixture packets sent to 100862 and not opened

    // The client posted to the gateway path, yet the record is found by the portal path: one
    // record holds both, the outer in path and the inner in proxiedPath.
    auto recorded = server->lastRequest("/mall/v2/api/red_packet/red_packet_count");
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->path, "/common/getRemoteService.action");
    EXPECT_EQ(recorded->proxiedPath, "/mall/v2/api/red_packet/red_packet_count");
    EXPECT_EQ(*recorded->queryField("httpUrl"), mall + "/api/red_packet/red_packet_count");

    // The experience link needs no member.
    Json share = parse(postSigned(proxyPath(mall + "/api/help/getExperienceUrl"), "", R"({})"));
    EXPECT_EQ(share["status"], 200);
    EXPECT_TRUE(share["data"]["url"].is_string());
    EXPECT_TRUE(share["data"]["msg"].is_string());

    // Members still need a token behind the proxy, and the envelope is still checked.
    EXPECT_EQ(parse(postSigned(proxyPath(mall + "/api/red_packet/red_packet_count")))["status"], "-1");
    Fields unsigned_ = signedEnvelope(settings);
    // Overwritten after signing, so only the signature is wrong. The address just answered without
    // a member, which leaves the signature as the cause of "401".
    setField(unsigned_, "signature", "x");
    EXPECT_EQ(parse(postForm(proxyPath(mall + "/api/help/getExperienceUrl"), unsigned_))["status"], "401");
}

TEST_F(ProxyTest, ForeignOrOddAddressesAreRefusedAndNeverFetched) {
    // A second server stands for an outside host: it must never hear from the gateway.
    sandbox::Server outside(settings, sandbox::defaultDataDir(testsupport::sourceDir()));
    // Started before the table is built, because the first two cases need its address with the
    // port in it.
    outside.start();
    const std::string root = server->baseUrl();
    const std::string mall = server->setting("mallPortalBase");

    struct Case {
        const char* name;
        std::string path;
        const char* status;
    };
    // The prefix case gives /mall/v2evil/api/..., which starts with the base as text but is a
    // different path. The climbing case, /mall/v2/../../cart/..., resolves to /cart/....
    const Case cases[] = {
        {"another host's portal", proxyPath(outside.setting("mallPortalBase") + "/api/help/getExperienceUrl"), "400"},
        {"another host's ping", proxyPath(outside.baseUrl() + "/ping"), "400"},
        {"a name that is not loopback", proxyPath("http://mall.vantoria.invalid/v2/api/help/getExperienceUrl"), "400"},
        {"own gateway path, not a portal", proxyPath(root + "/cart/countUserCartQuantity.action"), "400"},
        {"portal base as a mere prefix", proxyPath(mall + "evil/api/help/getExperienceUrl"), "400"},
        {"climbing out of the portal", proxyPath(mall + "/../../cart/countUserCartQuantity.action"), "400"},
        {"no address at all", "/common/getRemoteService.action", "400"},
        {"a portal path nobody serves", proxyPath(mall + "/api/none/such"), "404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A valid session for every case, so no refusal can come from a missing member.
        auto res = postSigned(c.path, server->createSession("100861"));
        ASSERT_TRUE(res);
        // Refusals travel in the body: HTTP stays at 200 while the JSON status carries "400" or
        // "404" as text.
        EXPECT_EQ(res->status, 200);
        Json reply = parse(res);
        EXPECT_EQ(reply["status"], c.status);
        EXPECT_TRUE(reply["error_msg"]["msg"].is_string());
    }
    EXPECT_TRUE(outside.requests().empty());
    outside.stop();
}

}  // namespace sandboxtest
