/*
 * Covers the routes that work without the signed envelope, the registration of routes, and the
 * server's own start and stop. The RoutesTest cases use the fixture's running server and compare
 * its replies, settings and records. The SandboxServer cases build servers directly, because they
 * start and stop them repeatedly. Since a start may give a new port, those cases make a client
 * from the value start() returned.
 */
#include "SandboxTestSupport.h"

namespace sandboxtest {

class RoutesTest : public SandboxTest {};

TEST_F(RoutesTest, CollectorRecordsEachEventsData) {
    struct Case {
        const char* path;
        Json event;
    };
    // order_detail and fb_detail are JSON written as text inside the event. The recorded data must
    // keep them as strings, or the comparison with c.event fails.
    const Case cases[] = {
        {"/collector/xclk/vo",
         {{"xres_uid", "aB3dE5fG7hJ9kL1mN3pQ"}, {"site_id", "1001"}, {"obj_cod", "APP"}, {"obj_type", "1"}}},
        {"/collector/xclk/pi",
         {{"site_id", "1001"}, {"order_detail", R"([{"item_code":"P1001","quantity":"2","color":null}])"}}},
        {"/collector/xclk/fb", {{"fb_type", "2"}, {"fb_detail", R"([{"item_code":"P1001"}])"}}},
        {"/collector/xclk/sk", {{"key_words", "真丝围巾"}, {"result_ind", "1"}, {"longitude", "114.050000"}}},
    };
    const std::string collector = server->setting("collectorBase");
    ASSERT_EQ(collector, server->baseUrl() + "/collector");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The collector takes no envelope: only "data", with installation headers.
        auto res =
            client->Get(std::string(c.path) + "?data=" + percentEncode(c.event.dump()), installationHeaders(settings));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, "ok");
        auto r = server->lastRequest(c.path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->method, "GET");
        EXPECT_TRUE(r->dataIsJson);
        EXPECT_EQ(r->data, c.event);
        // Installation headers alone do not count as a signed envelope.
        EXPECT_FALSE(r->envelopeSigned);
    }
}

TEST_F(RoutesTest, StoreLookupAnswersForTheAppsIdWithTheConfiguredRelease) {
    const std::string id = settings.at("appStoreId");
    // Sends a bare form body with neither envelope nor installation headers.
    auto lookup = [&](const std::string& body) {
        return parse(client->Post("/store/lookup", body, "application/x-www-form-urlencoded"));
    };
    Json reply = lookup("id=" + id);
    ASSERT_EQ(reply["resultCount"], 1);
    EXPECT_EQ(reply["results"][0]["version"], "4.2.0");
    EXPECT_TRUE(reply["results"][0]["trackViewUrl"].get<std::string>().starts_with(server->baseUrl()));
    EXPECT_TRUE(reply["results"][0]["releaseNotes"].is_string());

    // Applied to the running server: the next lookup gives the new version without a restart.
    server->setStoreRelease({"4.3.0", "新增鲜花速递"});
    reply = lookup("id=" + id);
    EXPECT_EQ(reply["results"][0]["version"], "4.3.0");
    EXPECT_EQ(reply["results"][0]["releaseNotes"], "新增鲜花速递");

    // An id that is not the app's gives an empty result, not an error.
    EXPECT_EQ(lookup("id=1")["resultCount"], 0);
}

TEST_F(RoutesTest, UnknownPathsAndPingNeedNoEnvelope) {
    auto ping = client->Get("/ping");
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->body, "pong");
    auto missing =
        client->Post("/no/such.action", formBody(signedEnvelope(settings)), "application/x-www-form-urlencoded");
    ASSERT_TRUE(missing);
    // Here 404 is the HTTP status itself, unlike the proxy's refusals, which arrive under HTTP
    // 200.
    EXPECT_EQ(missing->status, 404);
    // A request that no route serves is recorded all the same.
    EXPECT_TRUE(server->lastRequest("/no/such.action"));
}

TEST_F(RoutesTest, SettingsNameTheSandboxOnceStarted) {
    // The server's own settings, with addresses that include the port it got at start. The
    // fixture's copy was loaded before that port was known.
    Json s = server->settings();
    EXPECT_EQ(s["gatewayBase"], server->baseUrl());
    EXPECT_EQ(s["flightPortalBase"], server->baseUrl() + "/flight/v3");
    EXPECT_NE(s["shareText"].get<std::string>().find(server->baseUrl() + "/download"), std::string::npos);
    EXPECT_EQ(s["envelopeSigningKey"], settings["envelopeSigningKey"]);
    EXPECT_EQ(server->port(), port);
    // A second start on a running server throws, whereas a second stop is accepted.
    EXPECT_THROW(server->start(), std::logic_error);

    EXPECT_THROW(sandbox::loadSettings(testsupport::sourceDir() / "config" / "no-such.json"), std::runtime_error);
    // Compares the joined path only; /src does not have to exist.
    EXPECT_EQ(sandbox::defaultDataDir("/src"), std::filesystem::path("/src/sandbox/data"));
}

TEST_F(RoutesTest, RouteRegistrationReplacesAndAnswersText) {
    server->route("POST", "/test/hello.action",
                  [](const sandbox::Context&) { return sandbox::Context::fail("300", "一"); });
    // Registers the same route with the method in lower case. It must replace the first handler,
    // so the reply is the greeting and not status "300".
    server->route("post", "/test/hello.action",
                  [](const sandbox::Context& ctx) { return sandbox::Context::ok(ctx.dataField("name") + "，你好"); });
    Json reply = parse(postSigned("/test/hello.action", "", R"({"name":"李娜"})"));
    EXPECT_EQ(reply["status"], "200");
    EXPECT_EQ(reply["data"], "李娜，你好");

    server->route(
        "GET", "/test/plain", [](const sandbox::Context&) { return sandbox::Reply::text("纯文本"); },
        sandbox::RouteOptions::open());
    auto res = client->Get("/test/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "纯文本");
}

TEST(SandboxServer, TwoServersRunSideBySideAndRestart) {
    auto root = testsupport::sourceDir();
    auto settings = sandbox::loadSettings(root / "config" / "development.json");
    sandbox::Server a(settings, sandbox::defaultDataDir(root));
    sandbox::Server b(settings, sandbox::defaultDataDir(root));
    int pa = a.start();
    int pb = b.start();
    // Both servers are running at this point, so they cannot share a port.
    EXPECT_NE(pa, pb);
    EXPECT_TRUE(a.running());
    a.stop();
    a.stop();  // twice is harmless
    EXPECT_FALSE(a.running());
    httplib::Client cb("127.0.0.1", pb);
    // Server b still answers after a has stopped.
    EXPECT_TRUE(cb.Get("/ping"));
    int again = a.start();
    // The port from the restart may differ from pa, so the client is built from the new value.
    httplib::Client ca("127.0.0.1", again);
    auto res = ca.Get("/ping");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "pong");
}

// Clients may connect as soon as start() returns, before the accept loop is seen running, and a
// stop straight after a start neither hangs nor leaves the server running.
TEST(SandboxServer, AnswersAndStopsStraightAfterStart) {
    auto root = testsupport::sourceDir();
    sandbox::Server server(sandbox::loadSettings(root / "config" / "development.json"), sandbox::defaultDataDir(root));
    for (int round = 0; round < 20; ++round) {
        int port = server.start();
        EXPECT_TRUE(server.running());
        // Even rounds send a request at once, while odd rounds stop with no request at all, giving
        // ten rounds of each.
        if (round % 2 == 0) {
            httplib::Client client("127.0.0.1", port);
            auto res = client.Get("/ping");
            ASSERT_TRUE(res) << "round " << round;
            EXPECT_EQ(res->body, "pong");
        }
        server.stop();
        EXPECT_FALSE(server.running());
    }
}

}  // namespace sandboxtest
