/*
 * Replaces the Chinese characters in UTF-8 text with readings looked up by code point, and derives
 * a name's index letter from the result. Both public converters only fill in options and pass them
 * to one byte loop, which appends to the caller's string and stops at the first stray or cut
 * sequence. The table accessors check the code point's range before indexing. quickConvert ties it
 * together: it bounds the name, checks its bytes, converts it with blanks and takes the first
 * letter.
 */
#include "core/PinYin.h"

#include <cstring>

#include "core/PinYinTable.h"
#include "platform/foundation/Text.h"

namespace {

enum class PinYinMode { Common, All };

struct PinYinOptions {
    PinYinMode mode = PinYinMode::Common;
    bool firstLetterOnly = false;
    bool polyphone = true;
    bool addBlank = false;
    bool convertDoubleChar = false;
};

// Bytes that follow a lead byte of this form; -1 for a byte that cannot lead.
int pinYinContinuationCount(unsigned char c) {
    if (c < 0x80) return 0;
    if ((c & 0xE0) == 0xC0) return 1;
    if ((c & 0xF0) == 0xE0) return 2;
    if ((c & 0xF8) == 0xF0) return 3;
    if ((c & 0xFC) == 0xF8) return 4;
    if ((c & 0xFE) == 0xFC) return 5;
    return -1;
}

// Readings arrive joined by "|". For "chong|zhong", first letters only gives "c|z", and without
// polyphone support just the part before the bar is used.
void pinYinAppendReading(std::string& out, std::string_view readings, const PinYinOptions& o) {
    if (!o.polyphone) readings = readings.substr(0, readings.find('|'));
    if (!o.firstLetterOnly) {
        out.append(readings);
        return;
    }
    bool atStart = true;
    for (char c : readings) {
        if (c == '|') {
            out += '|';
            atStart = true;
        } else if (atStart) {
            out += c;
            atStart = false;
        }
    }
}

// Needs zero-terminated input. Text converted before a bad byte stays in `out` when this returns
// false.
bool pinYinConvert(const char* in, std::string& out, std::string* overflow, const PinYinOptions& o) {
    const auto* p = reinterpret_cast<const unsigned char*>(in);
    size_t i = 0;
    while (p[i] != 0) {
        unsigned char c = p[i];
        int extra = pinYinContinuationCount(c);
        if (extra < 0 || (c & 0xC0) == 0x80) {  // a stray byte ends the conversion
            (overflow ? *overflow : out) += static_cast<char>(c);
            return false;
        }
        // Counting stops at the terminator, so a lead byte near the end never makes the loop read
        // past the text.
        size_t have = 0;
        while (have < static_cast<size_t>(extra) && p[i + 1 + have] != 0) ++have;
        if (have < static_cast<size_t>(extra)) {  // cut short by the end of the text
            if (overflow) overflow->append(reinterpret_cast<const char*>(p + i), have + 1);
            return false;
        }
        // The table's code points all take three bytes in UTF-8, so sequences of other lengths are
        // copied unchanged.
        if (extra != 2) {
            out.append(reinterpret_cast<const char*>(p + i), extra + 1);
            i += extra + 1;
            continue;
        }
        // Joins 4, 6 and 6 payload bits: E4 B8 AD gives 0x4000 | 0xE00 | 0x2D, which is U+4E2D.
        char32_t cp = (char32_t(c & 0x0F) << 12) | (char32_t(p[i + 1] & 0x3F) << 6) | char32_t(p[i + 2] & 0x3F);
        if (PinYin::hasReading(cp)) {
            // A blank goes in front only if the output does not already end in white space, and
            // one always follows, so neighbouring readings are parted by a single blank and the
            // last one leaves a trailing blank.
            if (o.addBlank && !out.empty()) {
                char last = out.back();
                if (last != ' ' && last != '\t' && last != '\n' && last != '\r') out += ' ';
            }
            // A character without a common reading falls back to its full list, which may contain
            // bars.
            if (o.mode == PinYinMode::Common && PinYin::readingCount(cp) > 0)
                out.append(PinYin::commonReading(cp, 0));
            else
                pinYinAppendReading(out, PinYin::allReadings(cp), o);
            if (o.addBlank) out += ' ';
        } else if (o.convertDoubleChar && cp >= 0xFF01 && cp <= 0xFF5E) {
            // Full-width forms lie 0xFEE0 above their ASCII counterparts: U+FF21 becomes 0x41,
            // "A".
            out += static_cast<char>(cp - 0xFEE0);
        } else if (o.convertDoubleChar && cp == 0x3000) {
            out += ' ';
        } else {
            out.append(reinterpret_cast<const char*>(p + i), 3);
        }
        i += 3;
    }
    return true;
}

}  // namespace

int PinYin::readingCount(char32_t cp) { return hasReading(cp) ? kPinYinCommonCount[cp - kPinYinFirstCodePoint] : 0; }

std::string_view PinYin::commonReading(char32_t cp, int index) {
    if (index < 0 || index >= readingCount(cp)) return {};
    // Offsets count two-byte codes, hence the doubling.
    size_t at = (size_t(kPinYinCommonOffset[cp - kPinYinFirstCodePoint]) + size_t(index)) * 2;
    int first = kPinYinCommonCodes[at];
    // Slots from 255 up need the second byte: 255 followed by 3 is slot 258. Slot 0 holds no
    // syllable and is turned away below.
    int slot = first < 255 ? first : 255 + kPinYinCommonCodes[at + 1];
    if (slot <= 0 || slot >= kPinYinSyllableCount) return {};
    return kPinYinSyllables[slot];
}

std::string_view PinYin::allReadings(char32_t cp) {
    return hasReading(cp) ? std::string_view(kPinYinAllReadings[cp - kPinYinFirstCodePoint]) : std::string_view();
}

char PinYin::firstLetter(char32_t cp) {
    return hasReading(cp) ? kPinYinFirstLetters[cp - kPinYinFirstCodePoint] : '\0';
}

bool PinYin::is_utf8_string(const char* text) {
    if (!text) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t n = 0;
    while (n < 20 && p[n] != 0) ++n;
    for (size_t i = 0; i < n;) {
        int extra = pinYinContinuationCount(p[i]);
        if (extra < 0 || (p[i] & 0xC0) == 0x80) return false;
        ++i;
        // A sequence cut off by the 20-byte window or the end of the text still passes; for seven
        // three-byte characters, the last is checked on two bytes only.
        for (int k = 0; k < extra && i < n; ++k, ++i)
            if ((p[i] & 0xC0) != 0x80) return false;
    }
    return true;
}

bool PinYin::utf8_to_pinyinOutBufAdd_blankConvert_double_charOverage_buff(const char* in, std::string& outBuf,
                                                                          bool add_blank, bool convert_double_char,
                                                                          std::string* overage_buff) {
    PinYinOptions o;
    o.addBlank = add_blank;
    o.convertDoubleChar = convert_double_char;
    return pinYinConvert(in ? in : "", outBuf, overage_buff, o);
}

bool PinYin::utf8_to_pinyinOutBufFirst_letter_onlyPolyphone_supportAdd_blankConvert_double_charOverage_buff(
    const char* in, std::string& outBuf, bool first_letter_only, bool polyphone_support, bool add_blank,
    bool convert_double_char, std::string* overage_buff) {
    PinYinOptions o;
    o.mode = PinYinMode::All;
    o.firstLetterOnly = first_letter_only;
    o.polyphone = polyphone_support;
    o.addBlank = add_blank;
    o.convertDoubleChar = convert_double_char;
    return pinYinConvert(in ? in : "", outBuf, overage_buff, o);
}

std::shared_ptr<DVChineseNameInfo> PinYin::quickConvert(std::string_view name) {
    auto info = DVChineseNameInfo::create();
    if (name.empty()) return info;
    // The name goes through a 64-byte buffer; a longer one is taken as empty.
    char buffer[64] = {};
    // The last buffer byte stays zero as terminator, so 21 three-byte characters fit and 22 do
    // not. A name with a zero byte inside is left out too, since the converter would stop there.
    if (name.size() <= 63 && std::memchr(name.data(), 0, name.size()) == nullptr)
        std::memcpy(buffer, name.data(), name.size());
    std::string out;
    if (is_utf8_string(buffer)) {
        // Collects a stray or cut tail so that it stays out of `out`; what was converted before it
        // is still used.
        std::string overflow;
        utf8_to_pinyinOutBufAdd_blankConvert_double_charOverage_buff(buffer, out, true, false, &overflow);
    }
    // The earlier check saw at most 20 bytes, so malformed bytes further on can still have been
    // copied into the output.
    if (!fnd::isValidUtf8(out)) return info;
    info->pinyinLong = out;
    unsigned char first = out.empty() ? 0 : static_cast<unsigned char>(out[0]);
    // Lower-case letters move up by 32, so 'l' (108) gives 'L' (76). Any other start, such as a
    // digit, keeps the default "#".
    if ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))
        info->pinyinIndex = std::string(1, static_cast<char>(first >= 'a' ? first - 32 : first));
    return info;
}
