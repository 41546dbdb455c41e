/*
 * Finds the charset declared in a Content-Type value and converts reply bytes from it to UTF-8
 * through iconv. The name from charsetOf is meant to be passed to decodeToUtf8, where an empty
 * name counts as UTF-8. Decoding reports no errors: an unknown charset returns the bytes
 * unchanged, and unconvertible bytes are replaced one at a time.
 */
#include "platform/net/Charset.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace net {

namespace {

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool isUtf8Name(const std::string& cs) { return cs.empty() || cs == "utf-8" || cs == "utf8"; }

// The GB family are all decoded with GB18030, their common superset.
std::string iconvName(const std::string& cs) {
    if (cs == "gbk" || cs == "gb2312" || cs == "gb18030" || cs == "x-gbk" || cs == "cp936") return "GB18030";
    return cs;
}

}  // namespace

std::string charsetOf(std::string_view contentType) {
    size_t pos = 0;
    while (pos < contentType.size()) {
        size_t semi = contentType.find(';', pos);
        std::string_view param =
            contentType.substr(pos, semi == std::string_view::npos ? std::string_view::npos : semi - pos);
        pos = semi == std::string_view::npos ? contentType.size() : semi + 1;
        size_t eq = param.find('=');
        // The media type itself has no '=', so it is skipped here: "text/html; Charset=\"GBK\""
        // gives "gbk" from its second piece. The first charset parameter wins.
        if (eq == std::string_view::npos) continue;
        if (lowerAscii(trimmed(param.substr(0, eq))) != "charset") continue;
        std::string_view value = trimmed(param.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return lowerAscii(trimmed(value));
    }
    return {};
}

std::string decodeToUtf8(std::string_view bytes, std::string_view charset) {
    std::string cs = lowerAscii(charset);
    // These bytes are not validated, so malformed UTF-8 reaches the caller as it came.
    if (isUtf8Name(cs)) return std::string(bytes);
    iconv_t cd = iconv_open("UTF-8", iconvName(cs).c_str());
    if (cd == iconv_t(-1)) return std::string(bytes);  // unknown charset: leave the text as sent

    std::string out;
    out.reserve(bytes.size() * 3 / 2 + 16);
    char buf[4096];
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof buf;
        // iconv advances in and inLeft past what it converted, even when it fails, so the output
        // so far is kept before the result is examined.
        size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buf, size_t(o - buf));
        if (r != size_t(-1)) break;
        // The buffer is merely full; the next round resumes at the same input position with an
        // empty one.
        if (errno == E2BIG) continue;
        // Invalid or truncated input: mark it and go on with the next byte.
        out += "\xEF\xBF\xBD";
        ++in;
        --inLeft;
        // Returns the converter to its initial state, so the skipped byte does not affect how the
        // next one is read.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* o = buf;
    size_t oLeft = sizeof buf;
    // Flushes output that the converter may still hold back after the last input.
    iconv(cd, nullptr, nullptr, &o, &oLeft);
    out.append(buf, size_t(o - buf));
    iconv_close(cd);
    return out;
}

}  // namespace net
