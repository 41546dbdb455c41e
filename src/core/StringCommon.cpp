/*
 * Answers questions about texts and rewrites them: emoji and number checks, trimming, size
 * display, and conversion to Latin capitals. Texts come in as UTF-8 and are turned into UTF-16
 * where characters must be told apart, so ranges count UTF-16 units, not bytes. The Latin
 * conversion uses the app's reading table first and the ICU library for what remains. That library
 * is looked up once per process, its transliterator is built once per thread, and the picture-name
 * table is built on first use.
 */
#include "core/StringCommon.h"

#include "core/AppInfo.h"

#include <dlfcn.h>
#include <sys/utsname.h>

#include <unicode/utrans.h>

#include <cctype>
#include <cstdlib>
#include <memory>

#include "core/Constants.h"
#include "core/PinYin.h"
#include "platform/foundation/Text.h"

namespace {

// Code points that belong to the character before them: combining marks, variation selectors, skin
// tones and tag characters. containsEmoji uses this to find where a composed character ends.
bool stringCommonIsCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) ||
           (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool stringCommonIsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool stringCommonIsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The code point at u[i] and the units it takes.
char32_t stringCommonAt(const std::u16string& u, size_t i, size_t& units) {
    // Both halves must be present. A lone surrogate is returned as it is with one unit, so loops
    // that add units always move forward.
    if (stringCommonIsHigh(u[i]) && i + 1 < u.size() && stringCommonIsLow(u[i + 1])) {
        units = 2;
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((char32_t(u[i]) - 0xD800) << 10) + (char32_t(u[i + 1]) - 0xDC00);
    }
    units = 1;
    return u[i];
}

// The first range is wide and takes in arrows and other symbols, so a plain "→" (U+2192) counts
// too.
bool stringCommonSingleUnitEmoji(char16_t c) {
    return (c >= 0x2100 && c <= 0x27FF) || (c >= 0x2B05 && c <= 0x2B07) || c == 0x2934 || c == 0x2935 ||
           (c >= 0x3297 && c <= 0x3299) || c == 0x303D || c == 0x3030 || c == 0x2B55 || c == 0x2B1C || c == 0x2B1B ||
           c == 0x2B50 || c == 0x00A9 || c == 0x00AE;
}

// Blanks within a line only. Line breaks are left out here and added by
// isWhitespaceAndNewlineCharacter.
bool stringCommonIsWhitespace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Reads what a number scanner reads at s[i]: optional sign, digits, and for a
// float a fraction and an exponent; false when no digit is there.
bool stringCommonScanNumber(std::string_view s, size_t& i, bool allowFloat) {
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Counts digits on both sides of the point, so ".5" and "5." are numbers and "." is not.
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (allowFloat && i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (allowFloat && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        size_t k = j;
        while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
        // The exponent is taken only if it has digits. In "2.5e-3" i goes from 3 to 6; in "2.5e"
        // it stays on the "e", and the leftover letter makes stringCommonIsPure fail.
        if (k > j) i = k;
    }
    return true;
}

// Judges the form only, not the size: a hundred digits pass as an integer, so a caller that
// converts the text must handle overflow itself. Unlike trimWhitespace, the skipping here also
// accepts line breaks.
bool stringCommonIsPure(std::string_view text, bool allowFloat) {
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    skipBlanks();
    if (!stringCommonScanNumber(text, i, allowFloat)) return false;
    skipBlanks();
    return i == text.size();
}

// The transliterator's library (ICU, the version built against) is opened on first use:
// loading it and its data at every start would cost more than most runs ever use it.
#define VT_ICU_STR2(x) #x
// The second macro step is needed so that the argument is expanded before it is quoted. ICU's
// headers normally rename its functions with a version suffix, and the lookup must ask for that
// name.
#define VT_ICU_STR(x) VT_ICU_STR2(x)
// Either all three pointers are set or none is, so testing open is enough.
struct Transliteration {
    decltype(&utrans_openU) open = nullptr;
    decltype(&utrans_transUChars) trans = nullptr;
    decltype(&utrans_close) close = nullptr;
};

const Transliteration& transliteration() {
    // Initialised once, even when several threads arrive together. A failed load is remembered and
    // not tried again. The library is never closed, because the pointers are used until the
    // program ends.
    static const Transliteration lib = [] {
        Transliteration t;
        void* h = dlopen("libicui18n.so." VT_ICU_STR(U_ICU_VERSION_MAJOR_NUM), RTLD_NOW | RTLD_LOCAL);
        if (!h) return t;
        t.open = reinterpret_cast<decltype(t.open)>(dlsym(h, VT_ICU_STR(utrans_openU)));
        t.trans = reinterpret_cast<decltype(t.trans)>(dlsym(h, VT_ICU_STR(utrans_transUChars)));
        t.close = reinterpret_cast<decltype(t.close)>(dlsym(h, VT_ICU_STR(utrans_close)));
        if (!t.open || !t.trans || !t.close) t = {};
        return t;
    }();
    return lib;
}

// Other scripts and full-width forms to plain Latin letters, diacritics folded away. One
// transliterator per thread: building it is costly and it is not shared across threads.
std::u16string stringCommonToLatin(const std::u16string& text) {
    const Transliteration& icu = transliteration();
    // Without the library the text stays as it is, so transformToPinyin still delivers the
    // readings from its own table.
    if (!icu.open) return text;
    struct Closer {
        decltype(&utrans_close) close;
        void operator()(UTransliterator* t) const { close(t); }
    };
    // Built on a thread's first call and closed when that thread ends. A failed build leaves it
    // empty, and that thread then gets its texts back unchanged.
    thread_local std::unique_ptr<UTransliterator, Closer> toLatin = [&icu] {
        // The order matters: full-width forms are narrowed first, other scripts become Latin next,
        // and accents are removed last because the middle step can produce them.
        static const std::u16string id = u"Fullwidth-Halfwidth; Any-Latin; Latin-ASCII";
        UErrorCode status = U_ZERO_ERROR;
        UTransliterator* t = icu.open(reinterpret_cast<const UChar*>(id.data()), static_cast<int32_t>(id.size()),
                                      UTRANS_FORWARD, nullptr, 0, nullptr, &status);
        if (U_FAILURE(status) && t) {
            icu.close(t);
            t = nullptr;
        }
        return std::unique_ptr<UTransliterator, Closer>(t, Closer{icu.close});
    }();
    if (!toLatin) return text;
    // Transliterated in place; a result longer than the room given is done again with the room it asked for.
    size_t room = text.size() * 2 + 16;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Started afresh from text on each attempt, since a failed one may have changed the
        // buffer.
        std::u16string buffer = text;
        buffer.resize(room);
        // length goes in as the size of the text and comes out as the size of the result. On
        // overflow it is the size needed: 100 makes the next room 116.
        int32_t length = static_cast<int32_t>(text.size()), limit = length;
        UErrorCode status = U_ZERO_ERROR;
        icu.trans(toLatin.get(), reinterpret_cast<UChar*>(buffer.data()), &length, static_cast<int32_t>(room), 0,
                  &limit, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR && length > 0) {
            room = static_cast<size_t>(length) + 16;
            continue;
        }
        if (U_FAILURE(status)) return text;
        buffer.resize(static_cast<size_t>(length));
        return buffer;
    }
    return text;
}

}  // namespace

std::string userAgentStr(double mainScreenScale) {
    struct utsname u {};
    // If the system call fails, the machine and release come out empty instead of undefined.
    if (uname(&u) != 0) u = {};
    // Written as a negation so that NaN is replaced as well as zero and negative values.
    if (!(mainScreenScale > 0)) mainScreenScale = 1;
    // The executable's name and the build number.
    return fnd::format("%s/%s (%s; iOS %s; Scale/%0.2f)", "vantoria", AppInfo::buildNumber().c_str(), u.machine,
                       u.release, mainScreenScale);
}

// Splits the text into composed characters and tests how each one begins. Absent or empty text has
// none.
bool containsEmoji(const std::optional<std::string>& text) {
    if (!text || text->empty()) return false;
    const std::u16string u = fnd::toU16(*text);
    for (size_t i = 0; i < u.size();) {
        // One composed character: a base and the marks and joined parts after it.
        size_t start = i, units = 0;
        stringCommonAt(u, i, units);
        i += units;
        while (i < u.size()) {
            char32_t next = stringCommonAt(u, i, units);
            if (stringCommonIsCombining(next)) {
                // The mark is part of the current character, so it is not tested as a base of its
                // own.
                i += units;
            } else if (next == 0x200D && i + 1 < u.size()) {
                // A joiner (U+200D) binds the next code point too, which is why both are consumed.
                // A joiner that ends the text has nothing to bind and is handled as a character by
                // itself.
                i += 1;
                stringCommonAt(u, i, units);
                i += units;
            } else {
                break;
            }
        }
        const size_t length = i - start;
        const char16_t hs = u[start];
        if (stringCommonIsHigh(hs)) {
            if (length > 1 && stringCommonIsLow(u[start + 1])) {
                // The pair is combined before the range test, so U+1F600 is found through its
                // value and not through its halves.
                char32_t cp = 0x10000 + ((char32_t(hs) - 0xD800) << 10) + (char32_t(u[start + 1]) - 0xDC00);
                if (cp >= 0x1D000 && cp <= 0x1F77F) return true;
            }
        } else if (length > 1) {
            // A key cap: a base such as "1" directly followed by the enclosing mark U+20E3.
            if (u[start + 1] == 0x20E3) return true;
        } else if (stringCommonSingleUnitEmoji(hs)) {
            return true;
        }
    }
    return false;
}

// A name's place in the list is its picture number: the first becomes "coding_emoji_01". The null
// holds place 37, which has no entry; removing it would shift every later name by one.
const fnd::Value& emotion_monkey_dict() {
    static const fnd::Value dict = [] {
        static const char* const names[] = {
            "哈哈",   "吐",     "压力山大", "忧伤",   "坏人",     "酷",       "哼",       "你咬我啊", "内急",
            "32个赞", "加油",   "闭嘴",     "wow",    "泪流成河", "NO!",      "疑问",     "耶",       "生日快乐",
            "求包养", "吹泡泡", "睡觉",     "惊讶",   "Hi",       "打发点咯", "呵呵",     "喷血",     "Bug",
            "听音乐", "垒码",   "我打你哦", "顶足球", "放毒气",   "表白",     "抓瓢虫",   "下班",     "冒泡",
            nullptr,  "2015",   "拜年",     "发红包", "放鞭炮",   "求红包",   "新年快乐",
        };
        fnd::Value d = fnd::Value::object();
        for (int n = 1; n <= 43; ++n)
            if (names[n - 1]) d[fnd::format("coding_emoji_%02d", n)] = names[n - 1];
        return d;
    }();
    return dict;
}

std::optional<std::string> emotionMonkeyName(std::string_view pictureName) {
    const fnd::Value& dict = emotion_monkey_dict();
    return fnd::stringOrNothing(dict, pictureName);
}

// Moves up a unit at each 1024: 1536 gives "1.50 KB" and 1048576 gives "1.00 M". G is the last
// unit, so larger sizes just show a larger number.
std::string sizeDisplayWithByte(double bytes) {
    if (bytes < 1024) return fnd::format("%.2f bytes", bytes);
    bytes /= 1024;
    if (bytes < 1024) return fnd::format("%.2f KB", bytes);
    bytes /= 1024;
    if (bytes < 1024) return fnd::format("%.2f M", bytes);
    bytes /= 1024;
    return fnd::format("%.2f G", bytes);
}

std::string trimWhitespace(std::string_view text) {
    StringRange left = rangeByTrimmingLeftCharactersInSet(text, stringCommonIsWhitespace);
    std::string rest = fnd::u16substr(text, left.location, left.length);
    // Measured on the already shortened rest, so the second cut must use rest as well; its
    // positions do not apply to text. A text of blanks only is empty by now and stays empty.
    StringRange right = rangeByTrimmingRightCharactersInSet(rest, stringCommonIsWhitespace);
    return fnd::u16substr(rest, right.location, right.length);
}

bool isEmpty(std::string_view text) { return trimWhitespace(text).empty(); }

// A byte search is enough, because in UTF-8 a whole character's sequence cannot match inside
// another character.
bool hasListenChar(std::string_view text) { return text.find("\xEF\xBF\xBC") != std::string_view::npos; }

bool isEmptyOrListening(std::string_view text) { return isEmpty(text) || hasListenChar(text); }

bool isPureInt(std::string_view text) { return stringCommonIsPure(text, false); }
bool isPureFloat(std::string_view text) { return stringCommonIsPure(text, true); }

// The literal text "null" counts as absent, in exactly this spelling. An empty text does not, so
// use isEmpty for that.
bool isNil(const std::optional<std::string>& text) { return !text || *text == "null"; }
bool isNil(const fnd::Value* value) {
    if (!value || value->is_null()) return true;
    return value->is_string() && value->get<std::string>() == "null";
}

bool isWhitespaceAndNewlineCharacter(char32_t c) {
    return stringCommonIsWhitespace(c) || c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 ||
           c == 0x2028 || c == 0x2029;
}

// Gives what remains, in UTF-16 units: "  ab" with blanks yields location 2 and length 2. An empty
// set function trims nothing, and a text wholly in the set yields length 0 at its end.
StringRange rangeByTrimmingLeftCharactersInSet(std::string_view text, const StringCharacterSet& set) {
    const std::u16string u = fnd::toU16(text);
    size_t i = 0, units = 0;
    while (i < u.size()) {
        char32_t c = stringCommonAt(u, i, units);
        if (!set || !set(c)) break;
        i += units;
    }
    return {i, u.size() - i};
}

StringRange rangeByTrimmingRightCharactersInSet(std::string_view text, const StringCharacterSet& set) {
    const std::u16string u = fnd::toU16(text);
    size_t end = u.size();
    while (end > 0) {
        size_t start = end - 1;
        // Walking backwards lands on the second half of a pair first. Stepping to its first half
        // lets the set see the whole code point and keeps the cut from splitting it.
        if (start > 0 && stringCommonIsLow(u[start]) && stringCommonIsHigh(u[start - 1])) --start;
        size_t units = 0;
        char32_t c = stringCommonAt(u, start, units);
        if (!set || !set(c)) break;
        end = start;
    }
    return {0, end};
}

std::string stringByTrimmingLeftCharactersInSet(std::string_view text, const StringCharacterSet& set) {
    StringRange r = rangeByTrimmingLeftCharactersInSet(text, set);
    return fnd::u16substr(text, r.location, r.length);
}

std::string stringByTrimmingRightCharactersInSet(std::string_view text, const StringCharacterSet& set) {
    StringRange r = rangeByTrimmingRightCharactersInSet(text, set);
    return fnd::u16substr(text, r.location, r.length);
}

// Yields upper-case Latin without blanks: "a1 b" becomes "A1B". Characters that neither the table
// nor ICU can turn into ASCII are kept.
std::string transformToPinyin(std::string_view text) {
    if (text.empty()) return std::string(text);
    const std::u16string u = fnd::toU16(text);
    // Chinese by the app's own reading table (the common reading first), the rest by ICU.
    std::u16string latin;
    for (size_t i = 0, units = 0; i < u.size(); i += units) {
        char32_t c = stringCommonAt(u, i, units);
        if (PinYin::hasReading(c)) {
            std::string_view reading = PinYin::commonReading(c, 0);
            if (reading.empty()) {
                // Without a common reading, the first of the "|"-separated readings is used; a
                // list with no "|" is taken whole.
                reading = PinYin::allReadings(c);
                reading = reading.substr(0, reading.find('|'));
            }
            for (char r : reading) latin += static_cast<char16_t>(r);
            continue;
        }
        latin += u.substr(i, units);
    }
    // Runs after the table, because ICU would otherwise give Chinese characters its own readings
    // before the app's preferred ones were tried.
    latin = stringCommonToLatin(latin);
    std::u16string out;
    for (size_t i = 0, units = 0; i < latin.size(); i += units) {
        char32_t c = stringCommonAt(latin, i, units);
        // Drops the blanks of the input and also those the transliteration puts between syllables.
        if (isWhitespaceAndNewlineCharacter(c)) continue;
        // toupper is called for ASCII only, since larger values may lie outside the range it
        // accepts.
        if (c < 0x80)
            out += static_cast<char16_t>(std::toupper(static_cast<int>(c)));
        else
            out += latin.substr(i, units);
    }
    return fnd::fromU16(out);
}

std::optional<std::string> urlImageWithCodePathResize(std::string_view, double) { return std::nullopt; }
std::optional<std::string> urlImageWithCodePathResizeCrop(std::string_view, double, bool) { return std::nullopt; }
std::optional<std::string> urlImageWithCodePathResizeToView(std::string_view, double) { return std::nullopt; }
