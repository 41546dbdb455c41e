#include "platform/foundation/DateFormatter.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/foundation/Calendar.h"

namespace fnd {

namespace {

struct DateFormatterToken {
    char letter = 0;  // 0 for literal text
    int count = 0;
    std::string literal;
};

bool dfIsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::vector<DateFormatterToken> dfTokenize(std::string_view p) {
    std::vector<DateFormatterToken> out;
    auto addLiteral = [&](std::string_view s) {
        if (out.empty() || out.back().letter != 0) out.push_back({});
        out.back().literal.append(s);
    };
    size_t i = 0;
    while (i < p.size()) {
        char c = p[i];
        if (c == '\'') {
            if (i + 1 < p.size() && p[i + 1] == '\'') {
                addLiteral("'");
                i += 2;
                continue;
            }
            // Quoted text up to the closing quote; '' inside stands for a quote.
            ++i;
            std::string text;
            while (i < p.size()) {
                if (p[i] == '\'') {
                    if (i + 1 < p.size() && p[i + 1] == '\'') {
                        text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += p[i++];
            }
            addLiteral(text);
        } else if (dfIsAsciiLetter(c)) {
            size_t j = i;
            while (j < p.size() && p[j] == c) ++j;
            out.push_back({c, static_cast<int>(j - i), {}});
            i = j;
        } else {
            addLiteral(p.substr(i, 1));
            ++i;
        }
    }
    return out;
}

bool dfIsNumeric(const DateFormatterToken& t) {
    switch (t.letter) {
        case 'y':
        case 'd':
        case 'D':
        case 'H':
        case 'h':
        case 'k':
        case 'K':
        case 'm':
        case 's':
        case 'S':
            return true;
        case 'M':
        case 'L':
            return t.count <= 2;
        default:
            return false;
    }
}

struct DateFormatterNames {
    std::vector<std::string> weekdays, shortWeekdays, narrowWeekdays, months, shortMonths, narrowMonths;
    std::string am, pm, era;
};

const DateFormatterNames& dfNames(bool english) {
    static const DateFormatterNames zh{
        {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"},
        {"周日", "周一", "周二", "周三", "周四", "周五", "周六"},
        {"日", "一", "二", "三", "四", "五", "六"},
        {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"},
        {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
        {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
        "上午",
        "下午",
        "公元"};
    static const DateFormatterNames en{
        {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
        {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
        {"S", "M", "T", "W", "T", "F", "S"},
        {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
         "December"},
        {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
        {"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"},
        "AM",
        "PM",
        "AD"};
    return english ? en : zh;
}

std::string dfPad(int64_t v, int width) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}

std::string dfOffsetText(int offset, bool colon, bool zForZero) {
    if (offset == 0 && zForZero) return "Z";
    int a = std::abs(offset);
    std::string s = offset < 0 ? "-" : "+";
    s += dfPad(a / 3600, 2);
    if (colon) s += ':';
    s += dfPad(a / 60 % 60, 2);
    return s;
}

int64_t dfFloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

bool DateFormatter::english() const { return locale.rfind("en", 0) == 0; }

std::string DateFormatter::stringFromDate(Date d) const {
    const double t = d.timeIntervalSince1970();
    if (!std::isfinite(t) || std::fabs(t) > 1e14) return {};
    // Whole milliseconds first, so 0.123 s never prints as 122.
    auto ms = static_cast<int64_t>(std::floor(t * 1000.0 + 1e-3));
    int64_t secs = dfFloorDiv(ms, 1000);
    int msPart = static_cast<int>(ms - secs * 1000);
    Calendar cal(timeZone);
    DateComponents c = cal.components(Date(static_cast<double>(secs)));
    const DateFormatterNames& names = dfNames(english());

    std::string out;
    for (const DateFormatterToken& tok : dfTokenize(dateFormat)) {
        const int n = tok.count;
        switch (tok.letter) {
            case 0:
                out += tok.literal;
                break;
            case 'y':
                out += n == 2 ? dfPad(((c.year % 100) + 100) % 100, 2) : dfPad(c.year, n);
                break;
            case 'M':
            case 'L':
                if (n <= 2)
                    out += dfPad(c.month, n);
                else if (n == 3)
                    out += names.shortMonths[c.month - 1];
                else if (n == 4)
                    out += names.months[c.month - 1];
                else
                    out += names.narrowMonths[c.month - 1];
                break;
            case 'd':
                out += dfPad(c.day, n);
                break;
            case 'D':
                out += dfPad(c.dayOfYear, n);
                break;
            case 'H':
                out += dfPad(c.hour, n);
                break;
            case 'h':
                out += dfPad(c.hour % 12 == 0 ? 12 : c.hour % 12, n);
                break;
            case 'k':
                out += dfPad(c.hour == 0 ? 24 : c.hour, n);
                break;
            case 'K':
                out += dfPad(c.hour % 12, n);
                break;
            case 'm':
                out += dfPad(c.minute, n);
                break;
            case 's':
                out += dfPad(c.second, n);
                break;
            case 'S': {
                std::string frac = dfPad(msPart, 3);
                if (n <= 3)
                    out += frac.substr(0, static_cast<size_t>(n));
                else
                    out += frac + std::string(static_cast<size_t>(n - 3), '0');
                break;
            }
            case 'E':
                if (n == 4)
                    out += names.weekdays[c.weekday - 1];
                else if (n == 5)
                    out += names.narrowWeekdays[c.weekday - 1];
                else
                    out += names.shortWeekdays[c.weekday - 1];
                break;
            case 'a':
                out += c.hour < 12 ? names.am : names.pm;
                break;
            case 'G':
                out += names.era;
                break;
            case 'Z':
                if (n <= 3)
                    out += dfOffsetText(timeZone.secondsFromGMT(), false, false);
                else if (n == 4)
                    out += "GMT" + dfOffsetText(timeZone.secondsFromGMT(), true, false);
                else
                    out += dfOffsetText(timeZone.secondsFromGMT(), true, true);
                break;
            case 'z': {
                int off = timeZone.secondsFromGMT();
                if (n == 4) {
                    out += "GMT" + dfOffsetText(off, true, false);
                } else {
                    out += "GMT";
                    if (off != 0) {
                        int a = std::abs(off);
                        out += (off < 0 ? "-" : "+") + std::to_string(a / 3600);
                        if (a / 60 % 60) out += ":" + dfPad(a / 60 % 60, 2);
                    }
                }
                break;
            }
            default:
                // Unsupported letters are kept as written rather than silently dropped.
                out.append(static_cast<size_t>(n), tok.letter);
                break;
        }
    }
    return out;
}

namespace {

struct DateFormatterFields {
    std::optional<int64_t> year;
    bool twoDigitYear = false;
    std::optional<int> month, day, dayOfYear, hour24, hour12, hour1to24, hour0to11, minute, second;
    std::optional<bool> pm;
    int fractionMs = 0;
    double fraction = 0;
    std::optional<int> offset;
};

class DateFormatterScanner {
public:
    explicit DateFormatterScanner(std::string_view text) : s_(text) {}
    bool atEnd() const { return pos_ >= s_.size(); }

    bool literal(std::string_view lit) {
        if (s_.substr(pos_, lit.size()) != lit) return false;
        pos_ += lit.size();
        return true;
    }

    // Between minDigits and maxDigits ASCII digits; nothing when fewer.
    std::optional<std::pair<int64_t, int>> digits(int minDigits, int maxDigits) {
        size_t start = pos_;
        int64_t v = 0;
        int n = 0;
        while (pos_ < s_.size() && n < maxDigits && s_[pos_] >= '0' && s_[pos_] <= '9') {
            v = v * 10 + (s_[pos_] - '0');
            ++pos_;
            ++n;
        }
        if (n < minDigits) {
            pos_ = start;
            return std::nullopt;
        }
        return std::make_pair(v, n);
    }

    // The longest of the names that the text continues with; its index.
    std::optional<int> oneOf(const std::vector<const std::vector<std::string>*>& lists) {
        int best = -1;
        size_t bestLen = 0;
        for (const auto* list : lists) {
            for (size_t i = 0; i < list->size(); ++i) {
                const std::string& name = (*list)[i];
                if (name.size() > bestLen && s_.substr(pos_, name.size()) == name) {
                    best = static_cast<int>(i);
                    bestLen = name.size();
                }
            }
        }
        if (best < 0) return std::nullopt;
        pos_ += bestLen;
        return best;
    }

    std::optional<int> offset() {
        if (literal("Z")) return 0;
        if (!literal("GMT")) literal("UTC");
        if (pos_ >= s_.size() || (s_[pos_] != '+' && s_[pos_] != '-')) return std::nullopt;
        int sign = s_[pos_] == '-' ? -1 : 1;
        ++pos_;
        auto h = digits(1, 2);
        if (!h) return std::nullopt;
        int64_t minutes = 0;
        if (literal(":")) {
            auto m = digits(2, 2);
            if (!m) return std::nullopt;
            minutes = m->first;
        } else if (h->second == 2) {
            if (auto m = digits(2, 2)) minutes = m->first;
        }
        if (h->first > 18 || minutes > 59) return std::nullopt;
        return sign * static_cast<int>(h->first * 3600 + minutes * 60);
    }

private:
    std::string_view s_;
    size_t pos_ = 0;
};

}  // namespace

std::optional<Date> DateFormatter::dateFromString(std::string_view text) const {
    const std::vector<DateFormatterToken> tokens = dfTokenize(dateFormat);
    const DateFormatterNames& names = dfNames(english());
    DateFormatterScanner sc(text);
    DateFormatterFields f;

    for (size_t i = 0; i < tokens.size(); ++i) {
        const DateFormatterToken& tok = tokens[i];
        if (tok.letter == 0) {
            if (!sc.literal(tok.literal)) return std::nullopt;
            continue;
        }
        const int n = tok.count;
        if (dfIsNumeric(tok)) {
            // Numbers that touch another number (yyyyMMdd) have exactly their pattern's width.
            bool abutting =
                (i + 1 < tokens.size() && dfIsNumeric(tokens[i + 1])) || (i > 0 && dfIsNumeric(tokens[i - 1]));
            int minDigits = abutting ? n : 1;
            int maxDigits = abutting ? n : 2;
            if (tok.letter == 'y') maxDigits = abutting ? n : std::max(4, n);
            if (tok.letter == 'D') maxDigits = abutting ? n : 3;
            if (tok.letter == 'S') maxDigits = abutting ? n : 9;
            auto v = sc.digits(minDigits, maxDigits);
            if (!v) return std::nullopt;
            const int value = static_cast<int>(v->first);
            switch (tok.letter) {
                case 'y':
                    f.year = v->first;
                    f.twoDigitYear = n == 2 && v->second == 2;
                    break;
                case 'M':
                case 'L':
                    f.month = value;
                    break;
                case 'd':
                    f.day = value;
                    break;
                case 'D':
                    f.dayOfYear = value;
                    break;
                case 'H':
                    f.hour24 = value;
                    break;
                case 'h':
                    f.hour12 = value;
                    break;
                case 'k':
                    f.hour1to24 = value;
                    break;
                case 'K':
                    f.hour0to11 = value;
                    break;
                case 'm':
                    f.minute = value;
                    break;
                case 's':
                    f.second = value;
                    break;
                case 'S': {
                    double scale = std::pow(10.0, v->second);
                    f.fraction = static_cast<double>(v->first) / scale;
                    break;
                }
                default:
                    break;
            }
            continue;
        }
        switch (tok.letter) {
            case 'M':
            case 'L': {
                auto m = sc.oneOf({&names.months, &names.shortMonths});
                if (!m) return std::nullopt;
                f.month = *m + 1;
                break;
            }
            case 'E':
                // The weekday is read but, as on the platform, the date decides.
                if (!sc.oneOf({&names.weekdays, &names.shortWeekdays, &names.narrowWeekdays})) return std::nullopt;
                break;
            case 'a': {
                std::vector<std::string> ampm{names.am, names.pm};
                auto v = sc.oneOf({&ampm});
                if (!v) return std::nullopt;
                f.pm = *v == 1;
                break;
            }
            case 'G':
                if (!sc.literal(names.era)) return std::nullopt;
                break;
            case 'Z':
            case 'z': {
                auto off = sc.offset();
                if (!off) return std::nullopt;
                f.offset = *off;
                break;
            }
            default: {
                std::string letters(static_cast<size_t>(n), tok.letter);
                if (!sc.literal(letters)) return std::nullopt;
                break;
            }
        }
    }
    if (!sc.atEnd()) return std::nullopt;

    DateComponents c;
    if (f.year) {
        int64_t y = *f.year;
        if (f.twoDigitYear) {
            int now = Calendar(timeZone).components(Date::now()).year;
            int64_t candidate = (now / 100) * 100 + y;
            if (candidate >= now + 20)
                candidate -= 100;
            else if (candidate < now - 80)
                candidate += 100;
            y = candidate;
        }
        if (y > 1000000) return std::nullopt;
        c.year = static_cast<int>(y);
    }
    if (f.month) c.month = *f.month;
    if (f.day) c.day = *f.day;
    if (f.dayOfYear && !f.month && !f.day) {
        int length = Calendar::isLeapYear(c.year) ? 366 : 365;
        if (*f.dayOfYear < 1 || *f.dayOfYear > length) return std::nullopt;
        int64_t days = Calendar::daysFromCivil(c.year, 1, 1) + *f.dayOfYear - 1;
        int64_t y = 0;
        Calendar::civilFromDays(days, y, c.month, c.day);
    }
    if (f.hour24) {
        c.hour = *f.hour24;
    } else if (f.hour1to24) {
        if (*f.hour1to24 < 1 || *f.hour1to24 > 24) return std::nullopt;
        c.hour = *f.hour1to24 % 24;
    } else if (f.hour12 || f.hour0to11) {
        int h = f.hour12 ? *f.hour12 : *f.hour0to11;
        if (f.hour12 && (h < 1 || h > 12)) return std::nullopt;
        if (f.hour0to11 && h > 11) return std::nullopt;
        c.hour = h % 12 + (f.pm.value_or(false) ? 12 : 0);
    } else if (f.pm && *f.pm) {
        c.hour = 12;
    }
    if (f.minute) c.minute = *f.minute;
    if (f.second) c.second = *f.second;
    c.fraction = f.fraction;
    if (!Calendar::isValid(c)) return std::nullopt;

    TimeZone zone = f.offset ? TimeZone("GMT", *f.offset) : timeZone;
    return Calendar(zone).date(c);
}

std::string DateFormatter::format(Date d, std::string_view pattern, const TimeZone& zone) {
    return DateFormatter(std::string(pattern), zone).stringFromDate(d);
}

std::optional<Date> DateFormatter::parse(std::string_view text, std::string_view pattern, const TimeZone& zone) {
    return DateFormatter(std::string(pattern), zone).dateFromString(text);
}

std::vector<std::string> DateFormatter::weekdaySymbols() const { return dfNames(english()).weekdays; }
std::vector<std::string> DateFormatter::shortWeekdaySymbols() const { return dfNames(english()).shortWeekdays; }
std::vector<std::string> DateFormatter::veryShortWeekdaySymbols() const { return dfNames(english()).narrowWeekdays; }
std::vector<std::string> DateFormatter::monthSymbols() const { return dfNames(english()).months; }
std::vector<std::string> DateFormatter::shortMonthSymbols() const { return dfNames(english()).shortMonths; }
std::string DateFormatter::amSymbol() const { return dfNames(english()).am; }
std::string DateFormatter::pmSymbol() const { return dfNames(english()).pm; }

}  // namespace fnd
