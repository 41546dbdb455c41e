/*
 * Turns scanned text into key and value pairs or into a link's query, without any screen state.
 * clubCode chains the helpers: base64Text tries to decode, split cuts at "&", and pairs cuts each
 * piece at "=".
 */
#include "shops/ScannedCode.h"

#include <cctype>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/net/HttpClient.h"

namespace scanned {

// Empty pieces are kept: "a&&b" gives "a", "" and "b", and an empty text gives one empty piece, so
// the result is never empty.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

Code pairs(const std::vector<std::string>& pieces) {
    Code out;
    for (const auto& piece : pieces) {
        auto kv = split(piece, '=');
        if (kv.size() >= 2) out[kv[0]] = kv[1];
    }
    return out;
}

std::optional<std::string> base64Text(const std::string& text) {
    std::string compact;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) compact.push_back(c);
    if (compact.empty() || compact.size() % 4 != 0) return std::nullopt;
    auto bytes = fnd::crypto::base64Decode(compact);
    if (!bytes || !fnd::isValidUtf8(*bytes)) return std::nullopt;
    return bytes;
}

std::string value(const Code& code, const char* key) {
    auto it = code.find(key);
    // An absent key and a key with an empty value look the same to the caller.
    return it == code.end() ? std::string() : it->second;
}

Code clubCode(const std::string& text) {
    // Text that does not decode is taken as it stands, so both forms share the steps below.
    const std::string plain = base64Text(text).value_or(text);
    auto pieces = split(plain, '&');
    bool club = false;
    for (const auto& p : pieces) club = club || p == "vantoria" || p == "billiards";
    return club ? pairs(pieces) : Code{};
}

std::optional<std::string> travelLinkQuery(const std::string& text, const std::string& travelBase) {
    auto base = fnd::Url::parse(travelBase);
    auto link = fnd::Url::parse(text);
    if (!base || !link || !net::HttpClient::sameOrigin(text, travelBase)) return std::nullopt;
    // Without its trailing slashes the base "/travel/" becomes "/travel", which admits "/travel"
    // and "/travel/a" but not "/travels". A base of "/" becomes empty and admits any path.
    std::string basePath = base->path;
    while (!basePath.empty() && basePath.back() == '/') basePath.pop_back();
    if (!basePath.empty() && link->path != basePath && link->path.rfind(basePath + "/", 0) != 0) return std::nullopt;
    // Without "?" there is nothing to read.
    if (text.find('?') == std::string::npos) return std::nullopt;
    return link->query;
}

}  // namespace scanned
