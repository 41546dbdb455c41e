/*
 * Builds the fields, headers and JSON of signed requests. Each of the three signing functions
 * joins a secret and the signed values without separators and takes the MD5, so the order of the
 * values decides the signature. A signature is computed once, from the values passed in: a field
 * changed later through setField keeps the old one, and formBody writes whatever it is given.
 */
#include "sandbox/client/ClientRequests.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>

namespace sandboxclient {

std::string md5(std::string_view text) {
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

std::string percentEncode(std::string_view text) {
    std::string out;
    char buf[4];
    for (unsigned char c : text) {
        // The unsigned char keeps bytes above 127 within what isalnum accepts. A space becomes
        // %20, not "+".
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

void setField(Fields& fields, const std::string& name, const std::string& value) {
    // Only the first field of that name changes; later duplicates stay as they are.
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

Fields signedEnvelope(const Json& settings, const std::string& token, const std::string& data, const std::string& imei,
                      std::string timestamp, const Fields& claims) {
    const std::string version = "1.0.0", clientType = "IPHONE";
    // Only version, client type and token are signed along with the timestamp; claims, imei and
    // data can change without affecting the signature.
    std::vector<std::string> signedValues{version, clientType};
    Fields f{{"version", version},
             {"clientType", clientType},
             {"clientVersion", "4.2.0"},
             {"businessType", "01"},
             {"imei", imei}};
    if (!token.empty()) {
        f.emplace_back("token", token);
        f.insert(f.end(), claims.begin(), claims.end());
        signedValues.push_back(token);
    }
    // Sorting is by byte value, so token "abc" gives key + "1.0.0" + "IPHONE" + "abc" + timestamp,
    // while token "2x" would stand before "IPHONE". The timestamp stays out of the sort and comes
    // last.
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

Fields installationHeaders(const Json& settings, const std::string& appKey, std::string timestamp) {
    // Filled in once, before use, so that the header and the signature carry the same time.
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

Json localEnvelope(const std::string& appKey, const std::string& secret, const std::string& action,
                   const std::string& data, const std::string& timestamp, const std::string& platform) {
    // Already in name order.
    Json env = {{"action", action},     {"app_key", appKey},    {"data", data},           {"format", "json"},
                {"platform", platform}, {"sign_method", "md5"}, {"timestamp", timestamp}, {"version", "1.0"}};
    std::string input = secret;
    // The ordered JSON type yields names as inserted, so a new field must be placed in name order
    // above. "sign" is added only after this loop, or it would sign itself.
    for (const auto& [key, value] : env.items()) input += key + value.get<std::string>();
    env["sign"] = md5(input + secret);
    return env;
}

}  // namespace sandboxclient
