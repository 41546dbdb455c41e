/*
 * Reads a settings file into an ordered JSON object and, as a separate step, makes copies of such
 * a tree with its address placeholders filled in. Substitution recurses from the root through
 * objects and arrays to the texts, and the tree passed in stays unchanged, so it can be
 * substituted again with another base.
 */
#include "sandbox/lib/Settings.h"

#include <fstream>
#include <stdexcept>
#include <string_view>

namespace sandbox {

nlohmann::ordered_json loadSettings(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read settings " + path.string());
    try {
        auto settings = nlohmann::ordered_json::parse(in);
        if (!settings.is_object()) throw std::runtime_error("settings must be a JSON object");
        return settings;
    } catch (const nlohmann::json::exception& e) {
        // Rethrown with the path, so a caller has one exception type to catch for unreadable and
        // malformed files alike.
        throw std::runtime_error("settings " + path.string() + ": " + e.what());
    }
}

std::filesystem::path defaultDataDir(const std::filesystem::path& sourceRoot) {
    return sourceRoot / "sandbox" / "data";
}

namespace {

nlohmann::ordered_json substituted(const nlohmann::ordered_json& settings, const std::string& base,
                                   const std::string& host) {
    if (settings.is_string()) {
        std::string text = settings.get<std::string>();
        // Each search resumes after the inserted text, so an address that itself contained the
        // marker could not loop forever.
        for (const auto& [marker, by] : {std::pair<std::string_view, const std::string&>{"{sandbox}", base},
                                         std::pair<std::string_view, const std::string&>{"{sandboxHost}", host}})
            for (auto pos = text.find(marker); pos != std::string::npos; pos = text.find(marker, pos + by.size()))
                text.replace(pos, marker.size(), by);
        return text;
    }
    if (settings.is_object() || settings.is_array()) {
        auto copy = settings;
        for (auto& [key, value] : copy.items()) value = substituted(value, base, host);
        return copy;
    }
    return settings;
}

}  // namespace

nlohmann::ordered_json substituteBase(const nlohmann::ordered_json& settings, const std::string& base) {
    // The host once for the whole tree: a member's record goes through here on every request.
    const auto scheme = base.find("://");
    return substituted(settings, base, scheme == std::string::npos ? base : base.substr(scheme + 3));
}

}  // namespace sandbox
