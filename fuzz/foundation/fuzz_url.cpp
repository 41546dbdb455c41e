// fuzz-libs: vt_foundation
// URL parsing and the escaping rules on arbitrary bytes.
#include <cstdint>
#include <cstdlib>

#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"

// Aborts when a round trip breaks: a parsed URL must keep its parts through toString and a second
// parse, and an escaped component must decode to the same text. Input that fails to parse is no
// error.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    if (auto u = fnd::Url::parse(text)) {
        (void)u->queryItems();
        auto again = fnd::Url::parse(u->toString());
        if (!again || again->scheme != u->scheme || again->host != u->host || again->port != u->port ||
            again->path != u->path || again->query != u->query || again->fragment != u->fragment)
            std::abort();
    }

    // The whole-URL escape leaves nothing a URL may not hold.
    std::string escaped = fnd::url::escapeForUrl(text);
    for (char c : escaped) {
        auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b >= 0x7F) std::abort();
    }
    if (auto u = fnd::Url::parse(escaped)) (void)u->toString();

    std::string component = fnd::url::escapeComponent(text);
    auto decoded = fnd::url::decode(component);
    auto percentDecoded = fnd::url::percentDecode(component);
    if (fnd::isValidUtf8(text)) {
        if (!decoded || *decoded != text) std::abort();
        if (!percentDecoded || *percentDecoded != text) std::abort();
    } else if (decoded || percentDecoded) {
        // Escaping a component can't report bad UTF-8, so both decoders must refuse it; one
        // accepting is a failure too.
        std::abort();
    }

    // Here the input brings its own escapes: "%FF" is plain ASCII but stands for a lone 0xFF byte,
    // which may not come out as text.
    if (auto d = fnd::url::decode(text)) {
        if (!fnd::isValidUtf8(*d)) std::abort();
    }
    return 0;
}
