#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

// The flight city list on disk: "flight_city.plist" in Documents, an XML property list of one
// array of dictionaries (texts, numbers and truth values; nested arrays and dictionaries too).
namespace flightcityfile {

std::filesystem::path path();
// The property-list text of a value; nothing for a value a property list cannot hold (null).
std::optional<std::string> write(const fnd::Value& value);
// The value of a property-list text; nothing when it is not one.
std::optional<fnd::Value> read(std::string_view text);

}  // namespace flightcityfile
