#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fnd {

// A parsed absolute URL: scheme://host[:port]/path?query#fragment. Parts are
// kept as written (still escaped). parse gives nothing for text without
// "scheme://", with characters a URL may not hold (see escapeForUrl), with
// user information before the host, or with a bad port.
struct Url {
    std::string scheme, host, path, query, fragment;
    int port = 0;  // 0 when not given
    static std::optional<Url> parse(std::string_view text);
    std::string toString() const;
    // The query's fields in order; values decoded ("+" as blank).
    std::vector<std::pair<std::string, std::string>> queryItems() const;
};

namespace url {

// Escapes only what may not appear in a URL at all (blanks, non-ASCII,
// quotes, <>, \, ^, `, {|}); delimiters such as & = ? / : # % stay.
std::string escapeForUrl(std::string_view text);
// Escapes every character but letters, digits and "-._~" (so "&", "=", "/",
// "+", "%" and friends are escaped too); upper-case hex digits.
std::string escapeComponent(std::string_view text);
// escapeComponent's text appended to out.
void appendEscapedComponent(std::string& out, std::string_view text);
// "+" becomes a blank, then percent escapes are decoded; nothing when an
// escape is malformed or the result is not UTF-8.
std::optional<std::string> decode(std::string_view text);
// As decode but "+" stays "+".
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace url
}  // namespace fnd
