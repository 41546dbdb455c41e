#pragma once
#include <optional>
#include <string>
#include <string_view>

// Version texts compared number by number: "4.10.0" is newer than "4.9.0";
// missing parts count as 0 and text after a part's digits is compared
// without regard to letter case. Negative, zero or positive like strcmp.
int compareVersions(std::string_view a, std::string_view b);

// The installed short version ("CFBundleShortVersionString"); the simulator
// and tests may pretend another one is installed, and every reader of the
// version (the request envelope's "clientVersion" too) then sees that one.
struct AppInfo {
    static std::string shortVersion();
    // The build number ("CFBundleVersion").
    static std::string buildNumber();
    static void overrideShortVersion(std::optional<std::string> version);
};
