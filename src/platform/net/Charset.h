#pragma once
#include <string>
#include <string_view>

namespace net {

// The charset parameter of a Content-Type value, lower-cased; empty when none.
std::string charsetOf(std::string_view contentType);

// Reply bytes as UTF-8 by the declared charset. UTF-8 and a missing charset
// pass through; GBK, GB2312 and GB18030 (and anything iconv knows) are
// converted; bytes that cannot be converted become U+FFFD.
std::string decodeToUtf8(std::string_view bytes, std::string_view charset);

}  // namespace net
