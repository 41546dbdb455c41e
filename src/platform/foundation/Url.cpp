/*
 * Splits absolute URLs into parts, joins them again, and escapes or decodes their text. Parsing
 * cuts from the left, scheme then authority, and then takes fragment and query off the remainder,
 * leaving the path. The parts stay escaped until queryItems decodes them, so delimiters hidden in
 * escapes cannot shift the cuts. The escaping functions work on bytes, while decoding checks that
 * the finished result is UTF-8.
 */
#include "platform/foundation/Url.h"

#include "platform/foundation/Text.h"

namespace fnd {
namespace url_detail {

constexpr char kUpperHex[] = "0123456789ABCDEF";

// Bytes that may not appear in a URL at all.
bool mustEscapeInUrl(unsigned char c) {
    // Covers control characters, the blank, DEL and the bytes of non-ASCII UTF-8 characters. "%"
    // is not refused, so texts that are already escaped pass.
    if (c <= 0x20 || c >= 0x7F) return true;
    switch (c) {
        case '"':
        case '<':
        case '>':
        case '\\':
        case '^':
        case '`':
        case '{':
        case '|':
        case '}':
            return true;
        default:
            return false;
    }
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// c must be unsigned: a negative char shifted right would index before the digit table. 0xE4 gives
// "%E4".
void appendEscape(std::string& out, unsigned char c) {
    out += '%';
    out += kUpperHex[c >> 4];
    out += kUpperHex[c & 0xF];
}

// The -1 for other characters is what lets percentDecode refuse a malformed escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isSchemeChar(char c, bool first) {
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (first) return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

}  // namespace url_detail

// Each refusal returns before u is handed out, so a caller gets either a whole Url or nothing.
std::optional<Url> Url::parse(std::string_view text) {
    using namespace url_detail;
    for (char c : text)
        if (mustEscapeInUrl(static_cast<unsigned char>(c))) return std::nullopt;
    size_t colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    for (size_t i = 0; i < colon; ++i)
        if (!isSchemeChar(text[i], i == 0)) return std::nullopt;
    Url u;
    u.scheme = std::string(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 3);

    size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    rest = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    // No field keeps user information, and dropping it silently would change
    // where the URL leads, so such URLs are refused.
    if (authority.find('@') != std::string_view::npos) return std::nullopt;
    std::string_view portText;
    // The bracketed form comes first because an IPv6 literal has colons of its own, and the plain
    // branch would take the first of them for the start of a port.
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        u.host = std::string(authority.substr(0, close + 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return std::nullopt;
            portText = after.substr(1);
            if (portText.empty()) return std::nullopt;
        }
    } else {
        size_t portColon = authority.find(':');
        u.host = std::string(authority.substr(0, portColon));
        if (portColon != std::string_view::npos) {
            portText = authority.substr(portColon + 1);
            // A colon with nothing behind it is refused here and in the bracket branch, so an
            // empty portText further down can only mean that no port was given.
            if (portText.empty()) return std::nullopt;
        }
    }
    // Brackets only enclose a whole IPv6 literal.
    bool literal = !u.host.empty() && u.host.front() == '[';
    // A literal host was cut through its closing bracket, so it has at least two characters and
    // size - 2 cannot wrap.
    std::string_view inner = literal ? std::string_view(u.host).substr(1, u.host.size() - 2) : std::string_view(u.host);
    if (inner.find_first_of("[]") != std::string_view::npos) return std::nullopt;
    if (!portText.empty()) {
        // Five digits reach at most 99999, so the sum below fits in an int. Leading zeros are
        // accepted: "00080" is port 80.
        if (portText.size() > 5) return std::nullopt;
        int port = 0;
        for (char c : portText) {
            if (c < '0' || c > '9') return std::nullopt;
            port = port * 10 + (c - '0');
        }
        // Port 0 is refused, as 0 in the field stands for no port.
        if (port < 1 || port > 65535) return std::nullopt;
        u.port = port;
    }

    // The fragment must go first because it may contain "?": "/p#a?b" has the path "/p", the
    // fragment "a?b" and no query.
    size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        u.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        u.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    u.path = std::string(rest);
    return u;
}

std::string Url::toString() const {
    std::string s;
    s.append(scheme).append("://").append(host);
    if (port > 0) s.append(":").append(std::to_string(port));
    s.append(path);
    if (!query.empty()) s.append("?").append(query);
    if (!fragment.empty()) s.append("#").append(fragment);
    return s;
}

std::vector<std::pair<std::string, std::string>> Url::queryItems() const {
    std::vector<std::pair<std::string, std::string>> items;
    std::string_view q = query;
    while (!q.empty()) {
        size_t amp = q.find('&');
        std::string_view field = q.substr(0, amp);
        q = amp == std::string_view::npos ? std::string_view() : q.substr(amp + 1);
        // Doubled or trailing "&" leaves empty fields, which yield no item.
        if (field.empty()) continue;
        // Only the first "=" splits: "a=b=c" is "a" with "b=c", and "flag" alone gets an empty
        // value.
        size_t eq = field.find('=');
        std::string_view name = field.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? std::string_view() : field.substr(eq + 1);
        // A field that does not decode is kept as written rather than lost.
        auto decodedName = url::decode(name);
        // Name and value are decoded after the split, so "%26" and "%3D" become plain characters
        // and not delimiters. Each falls back to its written form on its own.
        auto decodedValue = url::decode(value);
        items.emplace_back(decodedName ? *decodedName : std::string(name),
                           decodedValue ? *decodedValue : std::string(value));
    }
    return items;
}

namespace url {

std::string escapeForUrl(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (url_detail::mustEscapeInUrl(c))
            url_detail::appendEscape(out, c);
        else
            out += ch;
    }
    return out;
}

std::string escapeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEscapedComponent(out, text);
    return out;
}

// "ab&c" appends "ab", then "%26", then "c". A non-ASCII character gets one escape per byte. text
// must not point into out, whose storage may move while it grows.
void appendEscapedComponent(std::string& out, std::string_view text) {
    // Runs of characters kept as they are go in whole.
    size_t i = 0;
    while (i < text.size()) {
        size_t run = i;
        while (run < text.size() && url_detail::isUnreserved(static_cast<unsigned char>(text[run]))) ++run;
        out.append(text.data() + i, run - i);
        if (run == text.size()) break;
        url_detail::appendEscape(out, static_cast<unsigned char>(text[run]));
        i = run + 1;
    }
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must exist: in "a%41" i is 1 and i + 2 = 3 is the last index, so it passes;
        // "%4" is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = url_detail::hexValue(text[i + 1]);
        int lo = url_detail::hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += char(hi * 16 + lo);
        i += 2;
    }
    // Checked only at the end, since one character may be spread over several escapes, as in
    // "%E4%BD%A0".
    if (!isValidUtf8(out)) return std::nullopt;
    return out;
}

std::optional<std::string> decode(std::string_view text) {
    std::string plusAsBlank(text);
    // Must happen before the escapes are decoded, so that "%2B" still gives a plus: "a+b%2Bc"
    // becomes "a b+c".
    for (char& c : plusAsBlank)
        if (c == '+') c = ' ';
    return percentDecode(plusAsBlank);
}

}  // namespace url
}  // namespace fnd
