#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace sandbox {

// The settings file (config/development.json or one given with --config) as JSON.
// Throws std::runtime_error when it cannot be read or parsed.
nlohmann::ordered_json loadSettings(const std::filesystem::path& path);

// The fixture folder of a source tree: <sourceRoot>/sandbox/data.
std::filesystem::path defaultDataDir(const std::filesystem::path& sourceRoot);

// Every "{sandbox}" in the settings' texts replaced by the server's root address, and every
// "{sandboxHost}" by that address without its scheme (host and port).
nlohmann::ordered_json substituteBase(const nlohmann::ordered_json& settings, const std::string& base);

}  // namespace sandbox
