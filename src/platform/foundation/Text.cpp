/*
 * Converts between UTF-8 and UTF-16, measures and cuts UTF-8 by UTF-16 units, and offers printf
 * formatting, trimming, replacing and ASCII lower-casing. The functions that read characters share
 * one decoder, which takes malformed input a byte at a time, so length, cutting and conversion
 * agree on how many units a damaged text has. The functions keep no state between calls, and those
 * returning text return a string of their own.
 */
#include "platform/foundation/Text.h"

#include <cstdio>
#include <vector>

namespace fnd {
namespace text_detail {

// decodeAt gives a length of at least 1, so loops that advance by it reach the end of the text.
struct Decoded {
    char32_t cp;
    size_t length;  // bytes taken
};

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the sequence at s[i]; a malformed byte reads as U+FFFD of length 1.
Decoded decodeAt(std::string_view s, size_t i) {
    // b does no bounds check: the caller must pass i below s.size(), and cont compares k with left
    // before it reads a byte.
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    size_t left = s.size() - i;
    unsigned char c = b(0);
    if (c < 0x80) return {c, 1};
    auto cont = [&](size_t k) { return k < left && (b(k) & 0xC0) == 0x80; };
    // Lead bytes C0 and C1 could only start overlong forms, so the range begins at C2. C3 A9 gives
    // (3 << 6) | 0x29 = U+00E9.
    if (c >= 0xC2 && c <= 0xDF && cont(1)) return {char32_t(((c & 0x1F) << 6) | (b(1) & 0x3F)), 2};
    if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
        char32_t cp = ((c & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        // Refuses overlong forms and surrogates. ED A0 80 would be U+D800; it falls through to the
        // last return, and since A0 and 80 cannot start a character either, it reads as three
        // U+FFFD.
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) return {cp, 3};
    }
    if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3)) {
        char32_t cp = ((c & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        if (cp >= 0x10000 && cp <= 0x10FFFF) return {cp, 4};
    }
    return {kReplacement, 1};
}

// The size of cp picks one to four bytes: U+20AC takes the third branch and becomes E2 82 AC.
// Surrogates are not checked here, so callers must replace them first, as fromU16 does.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// White space and line breaks as the platform's trimming set has them.
bool isTrimmable(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

}  // namespace text_detail

// Characters from U+10000 up need a surrogate pair and count 2, others 1, as does each malformed
// byte: "a" followed by U+1F600 has length 3.
size_t u16len(std::string_view utf8) {
    size_t n = 0;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            ++i;
            ++n;
            continue;
        }
        auto d = text_detail::decodeAt(utf8, i);
        n += d.cp >= 0x10000 ? 2 : 1;
        i += d.length;
    }
    return n;
}

std::string u16substr(std::string_view utf8, size_t start, size_t length) {
    // The default length is npos, so start + length would wrap around for any start above 0; the
    // sum is held at SIZE_MAX instead.
    size_t stop = length > SIZE_MAX - start ? SIZE_MAX : start + length;
    std::string out;
    size_t unit = 0;
    for (size_t i = 0; i < utf8.size() && unit < stop;) {
        auto d = text_detail::decodeAt(utf8, i);
        size_t units = d.cp >= 0x10000 ? 2 : 1;
        // A character belongs to the range only when all its units do, so a
        // cut surrogate pair drops that character instead of splitting bytes.
        if (unit >= start && unit + units <= stop) {
            // A genuine U+FFFD in the text decodes with length 3, so length 1 marks a malformed
            // byte. It is written out as a full U+FFFD, which keeps the result valid UTF-8 and its
            // unit count unchanged.
            if (d.cp == text_detail::kReplacement && d.length == 1 && static_cast<unsigned char>(utf8[i]) >= 0x80)
                text_detail::appendUtf8(out, d.cp);
            else
                out.append(utf8.substr(i, d.length));
        }
        unit += units;
        i += d.length;
    }
    return out;
}

std::u16string toU16(std::string_view utf8) {
    std::u16string out;
    // No character has more UTF-16 units than UTF-8 bytes, so this capacity is enough.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        auto d = text_detail::decodeAt(utf8, i);
        if (d.cp >= 0x10000) {
            // For U+1F600 v is 0xF600; its upper bits, 0x3D, give D83D and its low ten bits,
            // 0x200, give DE00.
            char32_t v = d.cp - 0x10000;
            out += char16_t(0xD800 + (v >> 10));
            out += char16_t(0xDC00 + (v & 0x3FF));
        } else {
            out += char16_t(d.cp);
        }
        i += d.length;
    }
    return out;
}

std::string fromU16(std::u16string_view u16) {
    std::string out;
    out.reserve(u16.size());
    for (size_t i = 0; i < u16.size(); ++i) {
        char32_t c = u16[i];
        // A high unit counts only with a low one right behind it: D83D DE00 gives 0x10000 + (0x3D
        // << 10) + 0x200 = U+1F600. The extra ++i then skips the low unit.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u16.size() && u16[i + 1] >= 0xDC00 && u16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (u16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = text_detail::kReplacement;  // lone surrogate
        }
        text_detail::appendUtf8(out, c);
    }
    return out;
}

bool isValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        auto d = text_detail::decodeAt(s, i);
        // Both tests are needed: a properly encoded U+FFFD has length 3 and is valid.
        if (d.cp == text_detail::kReplacement && d.length == 1) return false;
        i += d.length;
    }
    return true;
}

std::string vformat(const char* fmt, va_list ap) {
    if (!fmt) return {};
    // "%@" carries a C string here; "%%@" stays a percent sign and "@".
    std::string f;
    for (const char* p = fmt; *p; ++p) {
        f += *p;
        if (*p != '%') continue;
        if (p[1] == '%') {
            f += *++p;
        } else if (p[1] == '@') {
            f += 's';
            ++p;
        }
    }
    va_list copy;
    // Formatting uses up an argument list, so the first try works on a copy and ap stays fresh for
    // a second pass.
    va_copy(copy, ap);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, f.c_str(), copy);
    va_end(copy);
    if (n < 0) return {};
    // n leaves out the closing zero: 255 characters still fit in small, while 256 need the vector
    // of n + 1 bytes.
    if (size_t(n) < sizeof small) return std::string(small, size_t(n));
    std::vector<char> buf(size_t(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), f.c_str(), ap);
    return std::string(buf.data(), size_t(n));
}

std::string format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    return s;
}

std::string trim(std::string_view s) {
    size_t begin = 0;
    while (begin < s.size()) {
        auto d = text_detail::decodeAt(s, begin);
        if (!text_detail::isTrimmable(d.cp)) break;
        begin += d.length;
    }
    size_t end = s.size();
    while (end > begin) {
        // Step back to the start of the last character.
        size_t k = end - 1;
        while (k > begin && end - k < 4 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;
        // The step back covers at most the four bytes a character can have, and the decoded length
        // must then land exactly on end. For a trailing U+3000 (E3 80 80) k moves back to E3,
        // length 3 fits, and the blank is dropped whole.
        auto d = text_detail::decodeAt(s, k);
        if (k + d.length != end) {
            // Malformed tail: not a blank, stop.
            break;
        }
        if (!text_detail::isTrimmable(d.cp)) break;
        end = k;
    }
    return std::string(s.substr(begin, end - begin));
}

// substr clamps to the text, so a prefix longer than s compares unequal rather than reading past
// the end.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    // An empty pattern matches everywhere without moving pos, so the loop below would never end.
    if (from.empty()) return s;
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t hit = s.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(s, pos, hit - pos);
        out.append(to);
        pos = hit + from.size();
    }
    // Each hit moves pos forward by at least one, so 0 means there was none and s goes back as it
    // came.
    if (pos == 0) return s;
    out.append(s, pos, std::string::npos);
    return out;
}

std::string toLower(std::string_view s) {
    std::string out(s);
    // Bytes of multi-byte UTF-8 characters are outside A to Z, so they pass through whole.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

}  // namespace fnd
