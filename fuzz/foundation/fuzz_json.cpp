// fuzz-libs: vt_foundation
// Both JSON readers on arbitrary bytes: they must never crash, whatever they
// accept must survive a write and a second read, and the ordinary reader must
// agree with nlohmann's own parser.
#include <cstdint>
#include <cstdlib>

#include "platform/foundation/Value.h"

static size_t fuzzJsonDepth(const fnd::Value& v) {
    size_t deepest = 0;
    if (v.is_array() || v.is_object())
        for (const auto& child : v) deepest = std::max(deepest, fuzzJsonDepth(child));
    return (v.is_array() || v.is_object()) ? deepest + 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    auto asText = fnd::json::parseNumbersAsText(text);
    auto ordinary = fnd::json::parse(text);
    // The reply reader accepts all the ordinary one does (and numbers beyond a
    // double's range besides, which it hands over as written).
    if (ordinary && !asText) std::abort();

    if (asText) {
        std::string written = fnd::json::write(*asText);
        auto again = fnd::json::parseNumbersAsText(written);
        if (!again || *again != *asText) std::abort();
        if (fnd::json::write(*again) != written) std::abort();
    }
    if (ordinary) {
        std::string written = fnd::json::write(*ordinary);
        if (!fnd::json::parse(written)) std::abort();
    }

    // nlohmann stops at a zero byte and has no depth limit; otherwise the same.
    fnd::Value reference = fnd::Value::parse(text.begin(), text.end(), nullptr, false);
    if (ordinary && (reference.is_discarded() || reference != *ordinary)) std::abort();
    if (!ordinary && !reference.is_discarded() && text.find('\0') == std::string_view::npos &&
        fuzzJsonDepth(reference) <= 512)
        std::abort();
    return 0;
}
