/*
 * Checks and measures text typed into forms: mobile numbers, resident ID numbers with the birth
 * date inside them, and length for input limits. The ID check trims and upper-cases the text,
 * expands it to a 17-digit body kept in one static string, then tests birth date, area code and
 * check character. matchesNum fills that string and matchesEndNum and getBirthdayForIDCard read
 * it, so the order of steps matters and two validations must not overlap.
 */
#include "core/StringValidation.h"

#include <array>
#include <cctype>
#include <utility>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Text.h"

namespace {

// The class-level body the validation fills and the birth-date reader uses.
std::string& idCardBodyStore() {
    static std::string body;
    return body;
}

// The declared size has to equal the number of rows: with fewer, the rest would be null pointers
// that provinceNameForIDCardCode compares as text.
constexpr std::array<std::pair<const char*, const char*>, 35> kIDCardProvinces{{
    {"11", "北京"},   {"12", "天津"}, {"13", "河北"}, {"14", "山西"}, {"15", "内蒙古"}, {"21", "辽宁"}, {"22", "吉林"},
    {"23", "黑龙江"}, {"31", "上海"}, {"32", "江苏"}, {"33", "浙江"}, {"34", "安徽"},   {"35", "福建"}, {"36", "江西"},
    {"37", "山东"},   {"41", "河南"}, {"42", "湖北"}, {"43", "湖南"}, {"44", "广东"},   {"45", "广西"}, {"46", "海南"},
    {"50", "重庆"},   {"51", "四川"}, {"52", "贵州"}, {"53", "云南"}, {"54", "西藏"},   {"61", "陕西"}, {"62", "甘肃"},
    {"63", "青海"},   {"64", "宁夏"}, {"65", "新疆"}, {"71", "台湾"}, {"81", "香港"},   {"82", "澳门"}, {"91", "国外"},
}};

bool idCardAllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

int idCardNumberAt(std::string_view s, size_t pos, size_t len) {
    int v = 0;
    for (size_t i = pos; i < pos + len && i < s.size(); ++i) v = v * 10 + (s[i] - '0');
    return v;
}

// Reads 1..maxDigits digits at s[i]; -1 when there are none.
int idCardReadDigits(std::string_view s, size_t& i, size_t maxDigits) {
    size_t start = i;
    int v = 0;
    while (i < s.size() && i - start < maxDigits && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
    return i == start ? -1 : v;
}

// The no-break space (0xA0) and the ideographic space (0x3000) lie above ASCII, so they are listed
// to count as narrow in both length functions.
bool idCardValidationIsBlank(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0xA0 || cp == 0x3000; }

}  // namespace

bool checkPhoneNumberValid(const std::optional<std::string>& text) {
    if (!text || text->size() != 11 || !idCardAllDigits(*text)) return false;
    static const char* const prefixes[] = {
        "134", "135", "136", "137", "138", "139", "147", "150", "151", "152",
        "154", "157", "158", "159", "182", "183", "184", "187", "188", "178",  // first pattern
        "130", "131", "132", "145", "185", "186", "156", "155", "170", "176",  // second
        "133", "153", "180", "181", "189", "177",                              // third
    };
    std::string_view head(text->data(), 3);
    for (const char* p : prefixes)
        if (head == p) return true;
    return false;
}

std::string filterInvalidStringToMobile(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    // Thirteen digits lose the first two whatever their value: "+86 138 0000 0000" gives
    // 8613800000000 and then 13800000000.
    if (digits.size() == 13) digits.erase(0, 2);
    return digits;
}

const std::string& normalisedIDCardBody() { return idCardBodyStore(); }

std::optional<std::string> provinceNameForIDCardCode(std::string_view code) {
    for (const auto& [c, name] : kIDCardProvinces)
        if (code == c) return std::string(name);
    return std::nullopt;
}

bool matchesLenght(std::string_view normalised) {
    size_t n = fnd::u16len(normalised);
    return n == 15 || n == 18;
}

bool isNumeric(std::string_view text) { return idCardAllDigits(text); }

bool matchesNum(std::string_view normalised) {
    std::string body;
    // An 18-character number drops its check character; a 15-character one has a two-digit year,
    // so "19" goes in after the six area digits: 6 + 2 + 9 = 17.
    if (fnd::u16len(normalised) == 18)
        body = fnd::u16substr(normalised, 0, 17);
    else
        body = fnd::u16substr(normalised, 0, 6) + "19" + fnd::u16substr(normalised, 6, 9);
    // Stored before it is tested, so normalisedIDCardBody can also return a refused body. The size
    // test counts bytes, so a character outside ASCII fails even when the UTF-16 length was right.
    idCardBodyStore() = body;
    return body.size() == 17 && isNumeric(body);
}

bool isDate(std::string_view text) {
    size_t i = 0;
    int year = -1;
    if (text.size() >= 4) {
        size_t j = 0;
        year = idCardReadDigits(text, j, 4);
        if (j != 4) return false;
        i = j;
    } else {
        return false;
    }
    auto separator = [&](size_t& k) {
        if (k < text.size() && (text[k] == '-' || text[k] == '/' || text[k] == ' ')) {
            ++k;
            return true;
        }
        return false;
    };
    if (!separator(i)) return false;
    int month = idCardReadDigits(text, i, 2);
    if (!separator(i)) return false;
    int day = idCardReadDigits(text, i, 2);
    // A missing month or day was read as -1 and fails here, and daysInMonth is reached only with a
    // month from 1 to 12.
    if (month < 1 || month > 12 || day < 1) return false;
    // Real Gregorian days: no 29 February in 1900 or 2100.
    if (day > fnd::Calendar::daysInMonth(year, month)) return false;
    if (i == text.size()) return true;
    // An optional time part: " H:mm" or " H:mm:ss".
    if (text[i] != ' ') return false;
    ++i;
    int hour = idCardReadDigits(text, i, 2);
    if (hour < 0 || hour > 23 || i >= text.size() || text[i] != ':') return false;
    ++i;
    size_t m0 = i;
    int minute = idCardReadDigits(text, i, 2);
    // Minutes and seconds need both digits, while month, day and hour may have one: "2020-1-5
    // 9:05" passes, "2020-1-5 9:5" does not.
    if (minute < 0 || minute > 59 || i - m0 != 2) return false;
    if (i == text.size()) return true;
    if (text[i] != ':') return false;
    ++i;
    size_t s0 = i;
    int second = idCardReadDigits(text, i, 2);
    return second >= 0 && second <= 59 && i - s0 == 2 && i == text.size();
}

bool matchesBirth(std::string_view body) {
    // Fourteen digits cover the area code (0-5), year (6-9), month (10-11) and day (12-13), which
    // keeps the substr calls below within the text.
    if (body.size() < 14 || !idCardAllDigits(body.substr(0, 14))) return false;
    std::string date = fnd::format("%s-%s-%s", std::string(body.substr(6, 4)).c_str(),
                                   std::string(body.substr(10, 2)).c_str(), std::string(body.substr(12, 2)).c_str());
    if (!isDate(date)) return false;
    int day = idCardNumberAt(body, 12, 2);
    return day >= 1 && day <= 31;
}

bool matchesAreaCode(std::string_view body) {
    return body.size() >= 2 && provinceNameForIDCardCode(body.substr(0, 2)).has_value();
}

bool matchesEndNum(std::string_view normalised) {
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char checks[] = "10X98765432";
    std::string& body = idCardBodyStore();
    if (body.size() < 17) return false;
    // Cutting back to 17 drops a check character appended by an earlier call, so repeating this
    // step gives the same result.
    body.resize(17);
    int sum = 0;
    for (int i = 0; i < 17; ++i) sum += (body[i] - '0') * weights[i];
    // The remainder runs from 0 to 10 and picks one of 11 characters: a weighted sum of 167 leaves
    // 2, which gives X.
    body += checks[sum % 11];
    // A 15-character number carries no check character to compare; its body just gains the
    // calculated one.
    if (fnd::u16len(normalised) == 18) return normalised == body;
    return true;
}

bool validateIDCardNumber(std::string_view text) {
    std::string n = fnd::trim(text);
    // Upper case lets a typed "x" match the X that matchesEndNum appends; the cast keeps negative
    // values, which are undefined for toupper, away from it.
    for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Cleared first so that a text of the wrong length does not leave the previous number's body
    // behind.
    idCardBodyStore().clear();
    if (!matchesLenght(n)) return false;
    if (!matchesNum(n)) return false;
    const std::string body = idCardBodyStore();
    if (!matchesBirth(body)) return false;
    if (!matchesAreaCode(body)) return false;
    return matchesEndNum(n);
}

std::optional<std::string> getBirthdayForIDCard(std::string_view text) {
    if (!validateIDCardNumber(text)) return std::nullopt;
    // The validation just run left the expanded body here, so a 15-character number also gives a
    // four-digit year.
    const std::string& body = idCardBodyStore();
    return fnd::format("%s-%s-%s", body.substr(6, 4).c_str(), body.substr(10, 2).c_str(), body.substr(12, 2).c_str());
}

int calculateCountWord(std::string_view text) {
    std::u16string u = fnd::toU16(text);
    int wide = 0, narrow = 0;
    bool onlyBlanks = true;
    for (char16_t c : u) {
        bool blank = idCardValidationIsBlank(c);
        if (!blank) onlyBlanks = false;
        if (c < 0x80 || blank)
            ++narrow;
        else
            ++wide;
    }
    if (onlyBlanks) return 0;
    // For "ab 中" there are one wide and three narrow units: 1 + (3 + 1) / 2 = 3.
    return wide + (narrow + 1) / 2;
}

// Works on UTF-16 units, so an emoji stored as a surrogate pair adds 4; "ab 中" gives 3 + 2 = 5.
int calculateUnicharCount(std::string_view text) {
    std::u16string u = fnd::toU16(text);
    int n = 0;
    for (char16_t c : u) n += (c < 0x80 || idCardValidationIsBlank(c)) ? 1 : 2;
    return n;
}
