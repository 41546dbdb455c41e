/*
 * Converts addresses between the form served now and a stored form that does not depend on the
 * server's port. keepAddresses and serveAddresses walk a whole JSON record through eachText, which
 * passes matching texts to keptAddress or servedAddress. A text that fits neither form is left as
 * it is.
 */
#include "sandbox/lib/KeptAddress.h"

#include <initializer_list>
#include <string_view>

namespace sandbox {

namespace {
constexpr std::string_view kMark = "{sandbox}";
constexpr std::string_view kLoopback = "http://127.0.0.1:";

// Rewrites, in place, the texts of the value that begin with one of `starts`: most hold no address.
template <class F>
void eachText(nlohmann::ordered_json& value, std::initializer_list<std::string_view> starts, const F& change) {
    // Descends through arrays and objects at any depth; an object's values are changed, its keys
    // are not.
    if (value.is_string()) {
        std::string& text = value.get_ref<std::string&>();
        for (std::string_view start : starts)
            if (!start.empty() && text.compare(0, start.size(), start) == 0) {
                text = change(text);
                return;
            }
    } else if (value.is_structured()) {
        for (auto& item : value) eachText(item, starts, change);
    }
}
}  // namespace

std::string keptAddress(const std::string& address, const std::string& base) {
    if (!base.empty() && address.compare(0, base.size(), base) == 0 &&
        (address.size() == base.size() || address[base.size()] == '/'))
        return std::string(kMark) + address.substr(base.size());
    return address;
}

std::string servedAddress(const std::string& kept, const std::string& base) {
    if (kept.compare(0, kMark.size(), kMark) == 0) return base + kept.substr(kMark.size());
    if (kept.compare(0, kLoopback.size(), kLoopback) == 0) {
        std::size_t end = kLoopback.size();
        while (end < kept.size() && kept[end] >= '0' && kept[end] <= '9') ++end;
        if (end > kLoopback.size() && (end == kept.size() || kept[end] == '/')) return base + kept.substr(end);
    }
    return kept;
}

void keepAddresses(nlohmann::ordered_json& record, const std::string& base) {
    eachText(record, {base}, [&](const std::string& text) { return keptAddress(text, base); });
}

void serveAddresses(nlohmann::ordered_json& record, const std::string& base) {
    eachText(record, {kMark, kLoopback}, [&](const std::string& text) { return servedAddress(text, base); });
}

}  // namespace sandbox
