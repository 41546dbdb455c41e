/*
 * Turns a received request into checked data and holds the small validators for its texts and
 * files. parseEnvelope must run before verifySignatures, which reads the version, token, timestamp
 * and signature out of the envelope it fills. Results are written into the request itself, and
 * malformed input leaves flags false or gives an empty or false result. proxiedPathOf works from
 * the raw query alone.
 */
#include "sandbox/lib/RequestParsing.h"

#include "sandbox/lib/Signing.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace sandbox {

namespace {

bool parsingStartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool hasDotSegment(std::string_view path) {
    std::size_t pos = 0;
    // The bound is inclusive so that what follows a final slash is looked at too; after the last
    // segment pos becomes size + 1 and the loop ends.
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view seg = path.substr(pos, slash - pos);
        if (seg == "." || seg == "..") return true;
        pos = slash + 1;
    }
    return false;
}

void parseEnvelope(RecordedRequest& r) {
    if (r.method == "GET") {
        // The first of several fields with the same name is kept; later ones are ignored.
        for (const auto& [k, v] : r.query)
            if (!r.envelope.contains(k)) r.envelope[k] = v;
    } else if (r.contentType.find("application/json") != std::string::npos) {
        // With exceptions turned off, bad JSON comes back as a discarded value, which is no
        // object, so the envelope stays as it was.
        auto parsed = Json::parse(r.body, nullptr, false);
        if (parsed.is_object()) r.envelope = std::move(parsed);
    } else {
        for (const auto& [k, v] : r.form)
            if (!r.envelope.contains(k)) r.envelope[k] = v;
    }
    if (auto it = r.envelope.find("data"); it != r.envelope.end()) {
        // Form and query fields always arrive as strings, so "data" is parsed a second time here;
        // a JSON body may also nest it directly as a value. Text that does not parse leaves data
        // null and dataIsJson false.
        if (it->is_string()) {
            auto parsed = Json::parse(it->get<std::string>(), nullptr, false);
            r.dataIsJson = !parsed.is_discarded();
            if (r.dataIsJson) r.data = std::move(parsed);
        } else {
            r.data = *it;
            r.dataIsJson = true;
        }
    }
}

void verifySignatures(RecordedRequest& r, const SigningKeys& keys) {
    r.envelopeSigned = r.hasField("signature");
    if (r.envelopeSigned && !keys.envelope.empty()) {
        std::vector<std::string> values{r.field("version"), r.field("clientType")};
        // The token joins the signed values whenever the field is present, even if empty, so its
        // presence alone changes the list.
        if (r.hasField("token")) values.push_back(r.field("token"));
        r.signatureValid =
            sameSecret(r.field("signature"), envelopeSignature(keys.envelope, values, r.field("timestamp")));
    }

    auto appKey = r.header("app-key");
    auto signature = r.header("signature");
    auto timestamp = r.header("timestamp");
    // The order of these branches decides the variant: a request with "app-key" is judged as
    // Installation even if it also carries "Sign".
    if (appKey) {
        r.variant = HeaderVariant::Installation;
        r.headerSignatureValid = signature && timestamp && !keys.request.empty() &&
                                 sameSecret(*signature, installationSignature(keys.request, *appKey, *timestamp));
    } else if (r.header("Aid") || r.header("AName") || r.header("Sign")) {
        r.variant = HeaderVariant::Member;
        auto sign = r.header("Sign");
        // httplib hands header values over percent-decoded, so the name is escaped again the ways a
        // client escapes it; the decoded text itself never verifies, as the client signs the escaped form.
        std::string aid = r.header("Aid").value_or("");
        std::string aname = r.header("AName").value_or("");
        for (const auto& escaped : {percentEncode(aname, false), percentEncode(aname, true)})
            if (sign && !keys.member.empty() && sameSecret(*sign, memberSignature(keys.member, aid, escaped)))
                r.headerSignatureValid = true;
    } else if (signature) {
        r.variant = HeaderVariant::Plain;
        // The installation key travels in the envelope; without it nothing can verify the signature.
        std::string imei = r.field("imei");
        r.headerSignatureValid = timestamp && !imei.empty() && !keys.request.empty() &&
                                 sameSecret(*signature, installationSignature(keys.request, imei, *timestamp));
    }
}

std::string proxiedPathOf(const RecordedRequest& r, const std::string& root, const std::vector<std::string>& bases) {
    const std::string* target = r.queryField("httpUrl");
    if (!target) return {};
    for (const std::string& base : bases) {
        // Only the sandbox's own services are reachable; nothing outside is ever fetched.
        if (!parsingStartsWith(base, root + "/") || !parsingStartsWith(*target, base + "/")) continue;
        // With root R, base R/mall and target R/mall/list?id=1, this gives /mall/list?id=1, and
        // the next line cuts it to /mall/list. The slash added in the check above keeps R/mallet
        // from passing as R/mall.
        std::string path = base.substr(root.size()) + target->substr(base.size());
        path = path.substr(0, path.find_first_of("?#"));
        // Tested after the query is cut off, so dots in a parameter do no harm, while a path such
        // as /mall/../x is refused.
        if (hasDotSegment(path)) return {};
        return path;
    }
    return {};
}

std::size_t memberCharacters(const std::string& text) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), one per character: a
    // Chinese character of three bytes counts once. Malformed text is not detected here.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t more = 0;
        // cp collects the code point, and least is the smallest value that needs this many bytes.
        std::uint32_t cp = 0, least = 0;
        if ((c & 0xE0) == 0xC0) {
            more = 1, cp = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, cp = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, cp = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // The last continuation byte sits at i + more, so a sequence cut off by the end of the
        // text is refused before it is read.
        if (i + more >= text.size()) return false;
        for (std::size_t k = 1; k <= more; ++k) {
            auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Bytes C0 80 decode to 0, below the least of 0x80 for two bytes, so this overlong form is
        // refused.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += more + 1;
    }
    return true;
}

bool textsAreUtf8(const RecordedRequest& r) {
    for (const auto* list : {&r.query, &r.form})
        for (const auto& [name, value] : *list)
            if (!isUtf8(name) || !isUtf8(value)) return false;
    return true;
}

bool isPostcode(const std::string& text) {
    return text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isWebLink(const std::string& text) {
    if (text.size() > 1000) return false;
    std::string lower;
    for (char c : text.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t scheme = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    // Text that ends right after the scheme is refused here, which also keeps text[scheme] below
    // within bounds.
    if (scheme == 0 || text.size() == scheme) return false;
    // No blanks or control characters anywhere, and a host before any path.
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return text[scheme] != '/' && text[scheme] != '?' && text[scheme] != '#';
}

bool isJpegBytes(const std::string& bytes) {
    // The size test comes first so that both index reads are within bounds.
    return bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8;
}

}  // namespace sandbox
