/*
 * Lookups over a received request: headers and parts are scanned in the order sent and the first
 * match wins, while envelope fields go through jsonText to become plain text.
 */
#include "sandbox/lib/RecordedRequest.h"

namespace sandbox {

std::string jsonText(const Json& value) {
    // A string is returned bare, as dump() would add quotes and escapes.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    return value.dump();
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (equalsIgnoreCase(k, name)) return v;
    return std::nullopt;
}

std::string RecordedRequest::field(std::string_view name) const {
    auto it = envelope.find(std::string(name));
    if (it == envelope.end()) return {};
    return jsonText(*it);
}

bool RecordedRequest::hasField(std::string_view name) const { return envelope.contains(std::string(name)); }

// The pointer refers into parts, so it lasts only while that vector is unchanged.
const FilePart* RecordedRequest::part(std::string_view name) const {
    for (const auto& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace sandbox
