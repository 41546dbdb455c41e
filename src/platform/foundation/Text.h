#pragma once
#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace fnd {

// Lengths and indexes in UTF-16 code units, as the app counts text.
size_t u16len(std::string_view utf8);
// The UTF-8 text of UTF-16 units [start, start+length), clamped to the text.
std::string u16substr(std::string_view utf8, size_t start, size_t length = std::string::npos);
std::u16string toU16(std::string_view utf8);
std::string fromU16(std::u16string_view u16);
bool isValidUtf8(std::string_view s);

// printf-style formatting ("%@" is taken as "%s" for a C string).
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* fmt, va_list ap);

std::string trim(std::string_view s);  // blanks and line breaks at both ends
bool startsWith(std::string_view s, std::string_view prefix);
bool endsWith(std::string_view s, std::string_view suffix);
std::string replaceAll(std::string s, std::string_view from, std::string_view to);
std::string toLower(std::string_view s);  // ASCII only

}  // namespace fnd
