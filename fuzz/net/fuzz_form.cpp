// fuzz-libs: vt_net
// Form fields through the URL-encoded body a POST carries: each name and value comes back whole
// when the body is split at "&" and "=" and decoded, and nothing but letters, digits, "-._~",
// "%XX", "=" and "&" is sent. Input: fields split by 0x1E, each a name and a value split at the
// first 0x1F.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/HttpClient.h"

namespace {

// Percent escapes decoded to bytes, whatever they are; nothing for a malformed escape.
std::optional<std::string> unescape(const std::string& text) {
    auto hex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || hex(text[i + 1]) < 0 || hex(text[i + 2]) < 0) return std::nullopt;
        out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
        i += 2;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string in(reinterpret_cast<const char*>(data), size);
    std::vector<std::pair<std::string, std::string>> fields;
    for (size_t at = 0; at < in.size();) {
        size_t end = in.find('\x1e', at);
        if (end == std::string::npos) end = in.size();
        std::string record = in.substr(at, end - at);
        at = end + 1;
        size_t cut = record.find('\x1f');
        fields.emplace_back(record.substr(0, cut), cut == std::string::npos ? "" : record.substr(cut + 1));
    }
    auto body = net::HttpClient::encodeForm(fields);
    if (!body) std::abort();  // no field of a fuzz input is near the limit
    for (char c : *body) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '%' || c == '=' || c == '&';
        if (!plain) std::abort();
    }
    std::vector<std::pair<std::string, std::string>> back;
    for (size_t at = 0; !body->empty() && at <= body->size();) {
        size_t end = body->find('&', at);
        if (end == std::string::npos) end = body->size();
        std::string pair = body->substr(at, end - at);
        at = end + 1;
        size_t eq = pair.find('=');
        if (eq == std::string::npos) std::abort();
        auto name = unescape(pair.substr(0, eq));
        auto value = unescape(pair.substr(eq + 1));
        if (!name || !value) std::abort();
        back.emplace_back(*name, *value);
    }
    if (back != fields) std::abort();
    return 0;
}
