#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sandbox {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Percent-decoding as a servlet container does it; '+' is a space in form and query text.
std::string percentDecode(std::string_view text, bool plusIsSpace = true);

// Upper-case percent-escaping of UTF-8 text: every byte but letters, digits and "-._~" when
// `strict`, otherwise only what may not appear in a URL (non-ASCII, controls, space, "\"#%<>[\\]^`{|}").
std::string percentEncode(std::string_view text, bool strict);

// "a=1&b=2" into its fields, in the order sent.
Fields parseFormText(std::string_view text);

// The query part of a request target ("/path?a=1"), in the order sent.
Fields parseQueryOfTarget(std::string_view target);

// The first value of a field, or nullptr.
const std::string* findField(const Fields& fields, std::string_view name);

// Case-insensitive ASCII comparison, for header names.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace sandbox
