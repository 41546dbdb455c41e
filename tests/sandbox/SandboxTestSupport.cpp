#include "SandboxTestSupport.h"

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>

namespace sandboxtest {

std::string md5(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
    EVP_DigestUpdate(ctx, text.data(), text.size());
    EVP_DigestFinal_ex(ctx, digest, &len);
    EVP_MD_CTX_free(ctx);
    std::string hex;
    char buf[3];
    for (unsigned int i = 0; i < len; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", digest[i]);
        hex += buf;
    }
    return hex;
}

std::string percentEncode(const std::string& text) {
    std::string out;
    char buf[4];
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string formBody(const Fields& fields) {
    std::string body;
    for (const auto& [k, v] : fields) {
        if (!body.empty()) body += '&';
        body += percentEncode(k) + "=" + percentEncode(v);
    }
    return body;
}

std::string queryOf(const Fields& fields) { return formBody(fields); }

Fields signedEnvelope(const Json& settings, const std::string& token, const std::string& data, const std::string& imei,
                      std::string timestamp) {
    const std::string version = "1.0.0", clientType = "IPHONE";
    std::vector<std::string> signedValues{version, clientType};
    Fields f{{"version", version},
             {"clientType", clientType},
             {"clientVersion", "4.2.0"},
             {"businessType", "01"},
             {"imei", imei}};
    if (!token.empty()) {
        f.emplace_back("token", token);
        f.emplace_back("userId", "100862");  // what a client claims; the server must not believe it
        signedValues.push_back(token);
    }
    std::sort(signedValues.begin(), signedValues.end());
    if (timestamp.empty()) timestamp = nowMillis();
    std::string text = settings.at("envelopeSigningKey").get<std::string>();
    for (const auto& v : signedValues) text += v;
    text += timestamp;
    f.emplace_back("timestamp", timestamp);
    f.emplace_back("signature", md5(text));
    f.emplace_back("data", data);
    return f;
}

std::string fieldOf(const Fields& fields, const std::string& name) {
    for (const auto& [k, v] : fields)
        if (k == name) return v;
    return {};
}

void setField(Fields& fields, const std::string& name, const std::string& value) {
    for (auto& [k, v] : fields)
        if (k == name) {
            v = value;
            return;
        }
    fields.emplace_back(name, value);
}

std::string nowMillis() {
    return std::to_string(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
}

httplib::Headers installationHeaders(const Json& settings, const std::string& appKey, std::string timestamp) {
    if (timestamp.empty()) timestamp = nowMillis();
    return {{"app-key", appKey},
            {"timestamp", timestamp},
            {"signature", md5(settings.at("requestSigningSecret").get<std::string>() + appKey + timestamp)},
            {"app-from", "ios"},
            {"imei", ""},
            {"internal_version", "20150408001"},
            {"User-Agent", "iOS"},
            {"Accept-Charset", "UTF-8"}};
}

Json parse(const httplib::Result& res) {
    if (!res) return Json();
    return Json::parse(res->body, nullptr, false);
}

void SandboxTest::SetUp() {
    auto root = testsupport::sourceDir();
    settings = sandbox::loadSettings(root / "config" / "development.json");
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
    change(settings);
    server = std::make_unique<sandbox::Server>(settings, sandbox::defaultDataDir(testsupport::sourceDir()));
    port = server->start();
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_read_timeout(20, 0);
}

void SandboxTest::restartOver(const std::filesystem::path& state) {
    client.reset();
    server->stop();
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
    if (headers.empty()) headers = installationHeaders(settings);
    return client->Post(path, headers, formBody(fields), "application/x-www-form-urlencoded");
}

httplib::Result SandboxTest::postSigned(const std::string& path, const std::string& token, const std::string& data) {
    return postForm(path, signedEnvelope(settings, token, data));
}

std::string SandboxTest::proxyPath(const std::string& serviceUrl) const {
    // The app puts the service address into the query as it is, without escaping it.
    return "/common/getRemoteService.action?httpUrl=" + serviceUrl;
}

}  // namespace sandboxtest
