/*
 * Builds signed requests for the sandbox tests and manages the servers and clients they run
 * against. Envelopes and headers come from the sandboxclient functions and are turned into what
 * httplib takes. SandboxTest holds one server, its port and a client, which are replaced together
 * on a restart; openOver and close do the same for a StateSandbox. Each path configures the server
 * first, starts it, and only then makes the client from the returned port.
 */
#include "SandboxTestSupport.h"

#include <algorithm>
#include <chrono>

namespace sandboxtest {

std::string queryOf(const Fields& fields) { return formBody(fields); }

// Each envelope claims userId 100862, whatever the token. With a session of 100861 the claim and
// the session disagree, which shows which of them the server follows.
Fields signedEnvelope(const Json& settings, const std::string& token, const std::string& data, const std::string& imei,
                      std::string timestamp) {
    // What a client claims; the server must not believe it.
    return sandboxclient::signedEnvelope(settings, token, data, imei, std::move(timestamp), {{"userId", "100862"}});
}

// Returns the first match. A missing field and an empty one both give an empty string.
std::string fieldOf(const Fields& fields, const std::string& name) {
    for (const auto& [k, v] : fields)
        if (k == name) return v;
    return {};
}

httplib::Headers installationHeaders(const Json& settings, const std::string& appKey, std::string timestamp) {
    httplib::Headers headers;
    for (auto& [name, value] : sandboxclient::installationHeaders(settings, appKey, std::move(timestamp)))
        headers.emplace(name, value);
    return headers;
}

// Does not throw: a request without a response gives null, and a body that is not JSON gives a
// discarded value. A status read from null then fails its comparison in the test.
Json parse(const httplib::Result& res) {
    if (!res) return Json();
    return Json::parse(res->body, nullptr, false);
}

// Every value is text, coordinates and codes included.
Json taxiCallData() {
    return {{"cityCode", "340"},
            {"ruleCode", "301"},
            {"ruleName", "快车"},
            {"carTypeCode", "600"},
            {"callCarType", "0"},
            {"startLatitude", "22.543099"},
            {"startLongitude", "114.057868"},
            {"startAddressName", "市民中心"},
            {"endLatitude", "22.609725"},
            {"endLongitude", "114.029113"},
            {"endAddressName", "深圳北站"}};
}

StateSandbox openOver(const Json& settings, const std::filesystem::path& state, std::function<double()> clock, int port,
                      const std::filesystem::path& data) {
    StateSandbox s;
    s.server = std::make_unique<sandbox::Server>(
        settings, data.empty() ? sandbox::defaultDataDir(testsupport::sourceDir()) : data);
    // The clock and the state folder are set before start(), so the first request already meets
    // both.
    s.server->setClock(std::move(clock));
    s.server->keepStateIn(state);
    s.client = std::make_unique<httplib::Client>("127.0.0.1", s.server->start(port));
    s.client->set_read_timeout(20, 0);
    return s;
}

// The client goes first, which closes its connection before the server stops. Call it once for
// each openOver, as the server pointer is null afterwards.
void close(StateSandbox& s) {
    s.client.reset();
    s.server->stop();
    s.server.reset();
}

void SandboxTest::SetUp() {
    auto root = testsupport::sourceDir();
    settings = sandbox::loadSettings(root / "config" / "development.json");
    // Must be set before the server is constructed from these settings. It survives the restarts
    // too, since they reuse the same member.
    settings["sandbox"]["passwordIterations"] = 1000;
    server = std::make_unique<sandbox::Server>(settings, sandbox::defaultDataDir(root));
    // The catalogue every sandbox of the process shares is read here, before any request whose
    // answer a test waits for: on a busy machine reading it takes most of a request's patience.
    server->catalogue();
    port = server->start();
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_read_timeout(20, 0);
}

void SandboxTest::restartWith(const std::function<void(Json&)>& change) {
    client.reset();
    server->stop();
    // Edits the fixture's settings in place, so changes add up over several calls and later
    // envelopes are signed with the changed values. An address taken from the old server may no
    // longer be valid, because the port is assigned anew.
    change(settings);
    server = std::make_unique<sandbox::Server>(settings, sandbox::defaultDataDir(testsupport::sourceDir()));
    port = server->start();
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_read_timeout(20, 0);
}

void SandboxTest::restartOver(const std::filesystem::path& state) {
    client.reset();
    server->stop();
    // Destroyed before its successor is built, so two servers never hold the same state folder at
    // once.
    server.reset();
    server = std::make_unique<sandbox::Server>(settings, sandbox::defaultDataDir(testsupport::sourceDir()));
    server->keepStateIn(state);
    port = server->start();
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_read_timeout(20, 0);
}

void SandboxTest::TearDown() {
    client.reset();
    server->stop();
}

httplib::Result SandboxTest::postForm(const std::string& path, const Fields& fields, httplib::Headers headers) {
    // Empty headers mean the default ones, so a request without installation headers cannot be
    // sent through this method.
    if (headers.empty()) headers = installationHeaders(settings);
    return client->Post(path, headers, formBody(fields), "application/x-www-form-urlencoded");
}

// Leaves the timestamp empty, so each call is signed at the current time.
httplib::Result SandboxTest::postSigned(const std::string& path, const std::string& token, const std::string& data) {
    return postForm(path, signedEnvelope(settings, token, data));
}

// Any '&' in serviceUrl stands in the outer query as a raw separator.
std::string SandboxTest::proxyPath(const std::string& serviceUrl) const {
    // The app puts the service address into the query as it is, without escaping it.
    return "/common/getRemoteService.action?httpUrl=" + serviceUrl;
}

}  // namespace sandboxtest
