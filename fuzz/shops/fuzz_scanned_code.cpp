// fuzz-libs: vt_net
// fuzz-sources: src/shops/ScannedCode.cpp
// Scanned texts as the QR reader reads them: the club's codes (plain or in Base64) and a sight
// link's query. Checks: a club code is read only from a text with a whole "vantoria" or "billiards"
// piece, no key or value holds a separator, a code reads the same in Base64 as in plain text, and
// a sight link is taken only from the travel host.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "shops/ScannedCode.h"

namespace {

void checkPairs(const scanned::Code& code, char sep) {
    for (const auto& [key, value] : code)
        if (key.find(sep) != std::string::npos || value.find(sep) != std::string::npos ||
            value.find('=') != std::string::npos || key.find('=') != std::string::npos)
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const auto decoded = scanned::base64Text(text);
    if (decoded && !fnd::isValidUtf8(*decoded)) std::abort();
    const scanned::Code code = scanned::clubCode(text);
    checkPairs(code, '&');
    if (!code.empty()) {
        bool club = false;
        for (const auto& piece : scanned::split(decoded.value_or(text), '&'))
            club = club || piece == "vantoria" || piece == "billiards";
        if (!club) std::abort();
    }
    // The same code handed over in Base64 reads the same.
    if (!decoded && fnd::isValidUtf8(text) && !text.empty() &&
        scanned::clubCode(fnd::crypto::base64Encode(text)) != code)
        std::abort();

    // A sight link is read only from the travel host itself, at or below its base path.
    if (const auto query = scanned::travelLinkQuery(text, "http://127.0.0.1:18080/travel")) {
        const auto link = fnd::Url::parse(text);
        if (!link || link->host != "127.0.0.1" || link->port != 18080 || link->path.rfind("/travel", 0) != 0)
            std::abort();
        checkPairs(scanned::pairs(scanned::split(*query, '&')), '&');
    }
    return 0;
}
