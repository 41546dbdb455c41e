/*
 * Splits dotted version texts into parts and compares them pairwise, and hands out the app's own
 * version. The built-in version gives way to an override held in one static slot, so storing an
 * empty optional there brings the built-in one back.
 */
#include "core/AppInfo.h"

#include <cctype>
#include <vector>

namespace {

struct Part {
    unsigned long long number = 0;
    std::string rest;
};

std::vector<Part> split(std::string_view v) {
    std::vector<Part> parts;
    size_t i = 0;
    // The bound includes the end, so an empty text or a trailing dot still yields a part of 0 with
    // no text.
    while (i <= v.size()) {
        size_t end = v.find('.', i);
        if (end == std::string_view::npos) end = v.size();
        std::string_view segment = v.substr(i, end - i);
        Part p;
        size_t k = 0;
        while (k < segment.size() && std::isdigit(static_cast<unsigned char>(segment[k]))) {
            p.number = p.number * 10 + static_cast<unsigned>(segment[k] - '0');
            // Caps the number so that a long run of digits cannot overflow; numbers above the cap
            // count as equal.
            if (p.number > 1000000000000ULL) p.number = 1000000000000ULL;
            ++k;
        }
        for (; k < segment.size(); ++k)
            p.rest += static_cast<char>(std::tolower(static_cast<unsigned char>(segment[k])));
        parts.push_back(p);
        i = end + 1;
    }
    return parts;
}

std::optional<std::string>& overridden() {
    static std::optional<std::string> v;
    return v;
}

}  // namespace

int compareVersions(std::string_view a, std::string_view b) {
    auto pa = split(a), pb = split(b);
    size_t n = std::max(pa.size(), pb.size());
    for (size_t i = 0; i < n; ++i) {
        Part x = i < pa.size() ? pa[i] : Part{};
        Part y = i < pb.size() ? pb[i] : Part{};
        if (x.number != y.number) return x.number < y.number ? -1 : 1;
        if (int c = x.rest.compare(y.rest); c != 0) return c < 0 ? -1 : 1;
    }
    return 0;
}

std::string AppInfo::shortVersion() { return overridden().value_or(VT_APP_VERSION); }
std::string AppInfo::buildNumber() { return VT_APP_BUILD; }
void AppInfo::overrideShortVersion(std::optional<std::string> version) { overridden() = std::move(version); }
