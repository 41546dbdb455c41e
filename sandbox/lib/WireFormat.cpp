/*
 * Decodes and encodes percent-escaped text and splits form or query text into name/value pairs. A
 * request target is cut down to its query, which is split on '&' and '=' and only then decoded, so
 * an escaped separator stays part of its value. Malformed input is never an error: it is kept as
 * literal text. The functions share no state.
 */
#include "sandbox/lib/WireFormat.h"

namespace sandbox {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string percentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Both digits must lie inside the text; otherwise the '%' is copied as it is, so "100%"
        // and "%zz" come out unchanged. "%41" gives 4 * 16 + 1 = 65, 'A'.
        if (c == '%' && i + 2 < text.size()) {
            int hi = hexValue(text[i + 1]);
            int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        // An escaped plus, "%2B", took the branch above and so stays a plus.
        out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return out;
}

std::string percentEncode(std::string_view text, bool strict) {
    static const char digits[] = "0123456789ABCDEF";
    static const std::string_view unsafe = "\"#%<>[\\]^`{|}";
    std::string out;
    // Unsigned, so that bytes from 0x80 up give valid indexes into digits: 0xC3 becomes "%C3".
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        // '%' is escaped in both modes, so text already encoded is encoded twice: "%20" becomes
        // "%2520".
        bool keep =
            strict ? unreserved : (c > 0x20 && c < 0x7f && unsafe.find(static_cast<char>(c)) == std::string_view::npos);
        if (keep) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 0x0f]);
        }
    }
    return out;
}

Fields parseFormText(std::string_view text) {
    Fields fields;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t amp = text.find('&', pos);
        if (amp == std::string_view::npos) amp = text.size();
        std::string_view pair = text.substr(pos, amp - pos);
        if (!pair.empty()) {
            // The first '=' splits: "a=b=c" is "a" with "b=c".
            std::size_t eq = pair.find('=');
            if (eq == std::string_view::npos)
                fields.emplace_back(percentDecode(pair), std::string());
            else
                fields.emplace_back(percentDecode(pair.substr(0, eq)), percentDecode(pair.substr(eq + 1)));
        }
        pos = amp + 1;
    }
    return fields;
}

Fields parseQueryOfTarget(std::string_view target) {
    std::size_t q = target.find('?');
    if (q == std::string_view::npos) return {};
    std::string_view query = target.substr(q + 1);
    if (std::size_t hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    return parseFormText(query);
}

// Names are compared with case. The pointer is into `fields` and lasts only while that vector is
// unchanged.
const std::string* findField(const Fields& fields, std::string_view name) {
    for (const auto& [k, v] : fields)
        if (k == name) return &v;
    return nullptr;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

}  // namespace sandbox
