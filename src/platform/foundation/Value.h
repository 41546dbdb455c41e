#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/foundation/ValueAllocator.h"

namespace fnd {

// Every JSON-like value of the app: reply dictionaries, envelopes, settings.
// Members keep their order; nodes and containers come from the value pool.
using Value = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t,
                                   double, ValueAllocator>;

// Lenient number reading from text: leading blanks, an optional sign, then the
// leading digits; anything else reads as 0 (false for boolValue).
int intValue(std::string_view s);
int64_t longLongValue(std::string_view s);
double doubleValue(std::string_view s);
// "YES"/"true"/"y"/"t" (any case) or a leading non-zero digit is true: after
// blanks, a sign and leading zeros, the first character is Y, T or 1-9.
bool boolValue(std::string_view s);

// Reads from a dictionary value. Missing keys and non-dictionaries give nothing.
std::optional<std::string> stringOrNothing(const Value& dict, std::string_view key);
// The text under key, or "" when it is missing or not a text.
std::string stringValue(const Value& dict, std::string_view key);
// Lenient numbers under key: a text is read as above, a JSON number as itself
// (a JSON boolean as 1 or 0), otherwise 0.
int64_t longLongValue(const Value& dict, std::string_view key);
int intValue(const Value& dict, std::string_view key);
double doubleValue(const Value& dict, std::string_view key);
bool boolValue(const Value& dict, std::string_view key);
const Value* child(const Value& dict, std::string_view key);  // nullptr when missing
bool isDictionary(const Value* v);
bool isArray(const Value* v);

bool hasLength(const std::optional<std::string>& s);

namespace json {

// Reads reply text; every number arrives as its decimal text (integers as
// their digits, other numbers as the shortest text of their double value).
// Returns nothing when the text is not JSON (trailing text, nesting deeper
// than 512 levels and strings that are not UTF-8 included). A number too
// large for a double keeps the digits as written.
std::optional<Value> parseNumbersAsText(std::string_view text);
// Ordinary reading (numbers stay numbers); nothing when not JSON or nested
// deeper than 512 levels.
std::optional<Value> parse(std::string_view text);
// Compact text: no blanks; quotes, backslashes and control characters
// escaped; "/" and non-ASCII written as they are (UTF-8).
std::string write(const Value& v);

}  // namespace json
}  // namespace fnd
