#include "core/Money.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Beyond this many whole digits an amount is no longer money (a trillion yuan and more).
constexpr int kMaxWholeDigits = 13;

bool moneyBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool moneyDigit(char c) { return c >= '0' && c <= '9'; }

// Reads an amount at the start of `text` (after blanks); `used` receives how much was read, 0
// when no amount begins there.
Money readAmount(std::string_view text, size_t& used) {
    size_t i = 0;
    while (i < text.size() && moneyBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t whole = 0;
    int wholeDigits = 0;
    bool any = false;
    for (; i < text.size() && moneyDigit(text[i]); ++i) {
        any = true;
        if (whole == 0 && text[i] == '0') continue;
        if (wholeDigits < kMaxWholeDigits) whole = whole * 10 + (text[i] - '0');
        ++wholeDigits;
    }
    int64_t fraction = 0;  // in cents
    bool roundUp = false;
    if (i < text.size() && text[i] == '.') {
        size_t start = ++i;
        for (; i < text.size() && moneyDigit(text[i]); ++i) {
            any = true;
            size_t place = i - start;
            if (place == 0) fraction += (text[i] - '0') * 10;
            if (place == 1) fraction += text[i] - '0';
            if (place == 2) roundUp = text[i] >= '5';
        }
        if (i == start && !any) i = start - 1;  // a lone "." is not an amount
    }
    if (!any) {
        used = 0;
        return Money();
    }
    used = i;
    int64_t cents = whole * 100 + fraction + (roundUp ? 1 : 0);
    return Money::fromCents(negative ? -cents : cents);
}

}  // namespace

Money Money::leading(std::string_view text) {
    size_t used = 0;
    return readAmount(text, used);
}

std::optional<Money> Money::parse(std::string_view text) {
    size_t used = 0;
    Money m = readAmount(text, used);
    if (used == 0) return std::nullopt;
    while (used < text.size() && moneyBlank(text[used])) ++used;
    if (used != text.size()) return std::nullopt;
    return m;
}

std::string Money::text() const {
    int64_t c = cents_ < 0 ? -cents_ : cents_;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld", cents_ < 0 ? "-" : "", static_cast<long long>(c / 100),
                  static_cast<long long>(c % 100));
    return buf;
}
