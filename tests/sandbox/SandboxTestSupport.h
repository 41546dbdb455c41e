#pragma once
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

using Json = nlohmann::ordered_json;
using Fields = std::vector<std::pair<std::string, std::string>>;

// MD5 computed here on its own, so the tests do not check the server against itself.
std::string md5(const std::string& text);
std::string percentEncode(const std::string& text);
std::string formBody(const Fields& fields);
std::string queryOf(const Fields& fields);

// The envelope the app sends: version, client fields, imei, token when given, timestamp, signature, data.
// `timestamp` is milliseconds as text, now when empty.
Fields signedEnvelope(const Json& settings, const std::string& token = "", const std::string& data = "{}",
                      const std::string& imei = "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39", std::string timestamp = "");
std::string fieldOf(const Fields& fields, const std::string& name);
void setField(Fields& fields, const std::string& name, const std::string& value);

// Installation headers signed at `timestamp` (milliseconds as text; now when empty).
httplib::Headers installationHeaders(const Json& settings,
                                     const std::string& appKey = "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39",
                                     std::string timestamp = "");
// The system clock in milliseconds, as the app writes its time stamps.
std::string nowMillis();

Json parse(const httplib::Result& res);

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
