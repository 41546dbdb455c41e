#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

// Reading rules of the older snake_case product detail: a field takes a value only when it comes
// as text; numbers are read from that text, 0 otherwise.
namespace olderdetail {
std::optional<std::string> text(const fnd::Value& dict, std::string_view key);
int64_t integer(const fnd::Value& dict, std::string_view key);
// Read exactly as a double: a price never passes through single precision.
double decimal(const fnd::Value& dict, std::string_view key);
bool boolean(const fnd::Value& dict, std::string_view key);
}  // namespace olderdetail
