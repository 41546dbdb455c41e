#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace fnd {

// Keyed archives: a dictionary of keys to values, stored as JSON bytes.
namespace archiver {
std::string archive(const Value& keyed);                 // bytes; empty when a text is not UTF-8
std::optional<Value> unarchive(std::string_view bytes);  // nothing when not an archive
}  // namespace archiver

}  // namespace fnd
