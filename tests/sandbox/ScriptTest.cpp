/*
 * Checks answers queued on the sandbox server with server->script, which replace a route's own
 * answer for a counted number of requests or until they are cleared. The fixture opens a session,
 * and the tests probe mostly through the cart count route, whose own answer (status "200",
 * quantity "3") differs from the scripted ones, so a reply shows who gave it. Scripts cover fixed
 * replies, HTTP errors, dropped connections and delays, and an outage can also be ordered over
 * HTTP. The tests also check that scripted requests still reach the server's request log.
 */
#include "SandboxTestSupport.h"

#include <future>

namespace sandboxtest {

using namespace std::chrono_literals;
using sandbox::Scripted;

class ScriptTest : public SandboxTest {
protected:
    // Returns the raw Result, not parsed JSON, because it converts to false when no HTTP response
    // arrived, which the drop and outage tests need to see.
    httplib::Result cartCount() { return postSigned("/cart/countUserCartQuantity.action", token); }
    void SetUp() override {
        SandboxTest::SetUp();
        token = server->createSession("100861");
    }
    std::string token;
};

TEST_F(ScriptTest, EachScriptedAnswerReachesTheClient) {
    // httpStatus is the status of the HTTP response, not the "status" inside the JSON. The first
    // row carries "500" in its body and still travels as HTTP 200, while Scripted::http(500)
    // changes the HTTP status itself.
    struct Case {
        const char* name;
        Scripted scripted;
        int httpStatus;
        std::string body;
        std::string contentType;
    };
    const Case cases[] = {
        {"status and message", Scripted::reply("500", "库存不足"), 200,
         R"({"status":"500","error_msg":{"msg":"库存不足"}})", "application/json;charset=UTF-8"},
        {"paid members only", Scripted::reply("918", ""), 200, R"({"status":"918"})", "application/json;charset=UTF-8"},
        {"json object with numbers", Scripted::withJson({{"status", 200}, {"data", {{"totalQuantity", 12}}}}), 200,
         R"({"status":200,"data":{"totalQuantity":12}})", "application/json;charset=UTF-8"},
        {"json array", Scripted::withJson(Json::array({1, "二", nullptr})), 200, R"([1,"二",null])",
         "application/json;charset=UTF-8"},
        {"not json", Scripted::raw("<!DOCTYPE html>维护中"), 200, "<!DOCTYPE html>维护中", "text/plain; charset=UTF-8"},
        {"server error page", Scripted::http(500), 500, "<html><body><h1>500 Internal Server Error</h1></body></html>",
         "text/html; charset=UTF-8"},
        {"bad gateway as text", Scripted::http(502, "Bad Gateway", "text/plain"), 502, "Bad Gateway", "text/plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A count of 1 covers just the next cartCount(). The second call at the end of the loop
        // must reach the route, so no row leaves a script behind for the next.
        server->script("/cart/countUserCartQuantity.action", c.scripted, 1);
        auto res = cartCount();
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.httpStatus);
        // Compares the exact text, so spacing and key order count: "status" is expected before
        // "error_msg", which sorting by name would reverse.
        EXPECT_EQ(res->body, c.body);
        EXPECT_EQ(res->get_header_value("Content-Type"), c.contentType);
        // Used up: the route answers for itself again.
        EXPECT_EQ(parse(cartCount())["data"]["totalQuantity"], "3");
    }
}

TEST_F(ScriptTest, ScriptsCountDownStackAndClear) {
    server->script("/cart/countUserCartQuantity.action", Scripted::reply("500", "A"));     // for good
    // The script added last answers first. B serves two requests and runs out, then A shows
    // through again and stays, since it was given no count: 501, 501, 500, 500.
    server->script("/cart/countUserCartQuantity.action", Scripted::reply("501", "B"), 2);  // on top, twice
    EXPECT_EQ(parse(cartCount())["status"], "501");
    EXPECT_EQ(parse(cartCount())["status"], "501");
    EXPECT_EQ(parse(cartCount())["status"], "500");
    EXPECT_EQ(parse(cartCount())["status"], "500");
    server->clearScripts();
    EXPECT_EQ(parse(cartCount())["status"], "200");

    // Scripts answer even requests the route would refuse, and every request is still recorded.
    server->script("/cart/countUserCartQuantity.action", Scripted::withJson({{"status", "200"}}), 1);
    EXPECT_EQ(parse(postSigned("/cart/countUserCartQuantity.action", "no-such-token"))["status"], "200");
    // Four scripted answers, one from the route after clearing, and the one with the unknown token
    // make six. Clearing the scripts therefore leaves the request log alone.
    EXPECT_EQ(server->requestsTo("/cart/countUserCartQuantity.action").size(), 6u);
}

TEST_F(ScriptTest, AnOutageTakesOnePathDownForItsRequestsOnly) {
    // times=2 matches the two requests in the loop below, so the third cartCount() is the first to
    // get the route's answer again.
    auto down = client->Post("/sandbox/outage?path=/cart/countUserCartQuantity.action&times=2", "", "text/plain");
    ASSERT_TRUE(down);
    EXPECT_EQ(down->status, 200);
    for (int i = 0; i < 2; ++i) {
        auto r = cartCount();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 500);
    }
    EXPECT_EQ(client->Get("/ping")->body, "pong");
    auto back = cartCount();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, 200);
    // Without a path, or with none of its requests, nothing is taken down.
    for (const char* bad : {"/sandbox/outage", "/sandbox/outage?path=ping", "/sandbox/outage?path=/ping&times=0"}) {
        // The refusal is in the JSON body's status. The three cases lack a path, lack its leading
        // slash, or ask for zero requests; the ping afterwards shows that the last one did not
        // take /ping down.
        EXPECT_EQ(parse(client->Post(bad, "", "text/plain"))["status"], "400") << bad;
    }
    EXPECT_EQ(client->Get("/ping")->body, "pong");
}

TEST_F(ScriptTest, PortalPathsBehindTheProxyCanBeScripted) {
    server->script("/mall/v2/api/help/getExperienceUrl", Scripted::reply("500", "活动已结束"), 1);
    // The request goes to the proxy's path, while the script is filed under the portal's own path,
    // so a script must be found by the address the proxy leads to.
    auto path = proxyPath(server->setting("mallPortalBase") + "/api/help/getExperienceUrl");
    Json reply = parse(postSigned(path));
    EXPECT_EQ(reply["status"], "500");
    EXPECT_EQ(reply["error_msg"]["msg"], "活动已结束");
    // This route's own status is the number 200, whereas the scripted reply carries the string
    // "500"; a JSON number and a JSON string do not compare equal.
    EXPECT_EQ(parse(postSigned(path))["status"], 200);
}

TEST_F(ScriptTest, DroppedConnectionIsATransportFailure) {
    server->script("/cart/countUserCartQuantity.action", Scripted::drop(), 1);
    auto res = cartCount();
    EXPECT_FALSE(res);
    EXPECT_NE(res.error(), httplib::Error::Success);
    // The request is logged even though its client got no answer.
    EXPECT_TRUE(server->lastRequest("/cart/countUserCartQuantity.action"));
    EXPECT_EQ(parse(cartCount())["data"]["totalQuantity"], "3");
}

TEST_F(ScriptTest, DelayedAnswerHoldsUpNothingElseAndNotStop) {
    server->script("/cart/countUserCartQuantity.action", Scripted::delayed(30000ms), 1);
    auto slow = std::async(std::launch::async, [this] {
        httplib::Client other("127.0.0.1", port);
        // The read timeout is longer than the 30 second delay, so a failed Post at the end means
        // the connection was closed, not that this client gave up.
        other.set_read_timeout(60, 0);
        return static_cast<bool>(other.Post("/cart/countUserCartQuantity.action", installationHeaders(settings),
                                            formBody(signedEnvelope(settings, token)),
                                            "application/x-www-form-urlencoded"));
    });
    // Must come before the next cartCount(): the single delayed answer has to be taken by the slow
    // request, or the quick one could pick it up and wait instead.
    ASSERT_TRUE(server->waitForRequest("/cart/countUserCartQuantity.action"));

    // While the delayed answer is pending, other requests are served, the same route included.
    auto ping = client->Get("/ping");
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->body, "pong");
    EXPECT_EQ(parse(cartCount())["data"]["totalQuantity"], "3");
    // A zero wait only polls. The task was started with std::launch::async, so a timeout here
    // means the slow request is still waiting.
    EXPECT_EQ(slow.wait_for(0s), std::future_status::timeout);

    // Stopping does not sit out the delay: the waiting client sees the connection go.
    server->stop();
    EXPECT_FALSE(server->running());
    EXPECT_FALSE(slow.get());
}

TEST_F(ScriptTest, DelayedAnswerIsTheRoutesOwnOrTheScripted) {
    // A delay with no answer of its own holds back the route's answer, hence quantity "3". With
    // after(), the same delay is put before a scripted reply or a dropped connection.
    server->script("/cart/countUserCartQuantity.action", Scripted::delayed(200ms), 1);
    EXPECT_EQ(parse(cartCount())["data"]["totalQuantity"], "3");
    server->script("/cart/countUserCartQuantity.action", Scripted::reply("500", "系统繁忙").after(200ms), 1);
    EXPECT_EQ(parse(cartCount())["error_msg"]["msg"], "系统繁忙");
    server->script("/cart/countUserCartQuantity.action", Scripted::drop().after(200ms), 1);
    EXPECT_FALSE(cartCount());
}

}  // namespace sandboxtest
