#pragma once
#include "sandbox/client/ClientRequests.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sandboxtest {

using Json = sandboxclient::Json;
using Fields = sandboxclient::Fields;

// Computed apart from the server, so the tests do not check the server against itself.
using sandboxclient::formBody;
using sandboxclient::md5;
using sandboxclient::nowMillis;
using sandboxclient::percentEncode;
std::string queryOf(const Fields& fields);

// The envelope the app sends: version, client fields, imei, token when given, timestamp, signature, data.
// `timestamp` is milliseconds as text, now when empty.
Fields signedEnvelope(const Json& settings, const std::string& token = "", const std::string& data = "{}",
                      const std::string& imei = "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39", std::string timestamp = "");
std::string fieldOf(const Fields& fields, const std::string& name);
using sandboxclient::setField;

// Installation headers signed at `timestamp` (milliseconds as text; now when empty).
httplib::Headers installationHeaders(const Json& settings,
                                     const std::string& appKey = "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39",
                                     std::string timestamp = "");

Json parse(const httplib::Result& res);

// A 快车 in 深圳 from 市民中心 to 深圳北站 (35.35) as the app's call sends it, without the member.
Json taxiCallData();

// A sandbox keeping its state in a folder: the tests of a restart open one after another over it.
struct StateSandbox {
    std::unique_ptr<sandbox::Server> server;
    std::unique_ptr<httplib::Client> client;
    std::string token;  // the fixture's member's session, where it asks for one
};
// Started on `port` (0 takes any free port; a restart as `make run` makes it serves on the port it
// had) at the time `clock` tells, over the fixtures of `data` (the sandbox's own when empty).
StateSandbox openOver(const Json& settings, const std::filesystem::path& state, std::function<double()> clock,
                      int port = 0, const std::filesystem::path& data = {});
void close(StateSandbox& s);

class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A form POST signed as the app signs it, with installation headers.
    httplib::Result postForm(const std::string& path, const Fields& fields, httplib::Headers headers = {});
    httplib::Result postSigned(const std::string& path, const std::string& token = "", const std::string& data = "{}");
    // Stops the server and starts a fresh one with changed settings.
    void restartWith(const std::function<void(Json&)>& change);
    // Ends the server and starts a new one keeping its state in `state`, as a restart over one folder.
    void restartOver(const std::filesystem::path& state);
    std::string proxyPath(const std::string& serviceUrl) const;

    Json settings;
    std::unique_ptr<sandbox::Server> server;
    int port = 0;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace sandboxtest
