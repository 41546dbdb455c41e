#include "sandbox/lib/Settings.h"

#include <fstream>
#include <stdexcept>

namespace sandbox {

nlohmann::ordered_json loadSettings(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read settings " + path.string());
    try {
        auto settings = nlohmann::ordered_json::parse(in);
        if (!settings.is_object()) throw std::runtime_error("settings must be a JSON object");
        return settings;
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("settings " + path.string() + ": " + e.what());
    }
}

std::filesystem::path defaultDataDir(const std::filesystem::path& sourceRoot) {
    return sourceRoot / "sandbox" / "data";
}

nlohmann::ordered_json substituteBase(const nlohmann::ordered_json& settings, const std::string& base) {
    if (settings.is_string()) {
        const auto scheme = base.find("://");
        const std::string host = scheme == std::string::npos ? base : base.substr(scheme + 3);
        std::string text = settings.get<std::string>();
        for (const auto& [marker, by] : {std::pair<std::string, const std::string&>{"{sandbox}", base},
                                         std::pair<std::string, const std::string&>{"{sandboxHost}", host}})
            for (auto pos = text.find(marker); pos != std::string::npos; pos = text.find(marker, pos + by.size()))
                text.replace(pos, marker.size(), by);
        return text;
    }
    if (settings.is_object() || settings.is_array()) {
        auto copy = settings;
        for (auto& [key, value] : copy.items()) value = substituteBase(value, base);
        return copy;
    }
    return settings;
}

}  // namespace sandbox
