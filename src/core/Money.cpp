#include "core/Money.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

bool moneyDigit(char c) { return c >= '0' && c <= '9'; }

std::string moneyText(int64_t cents, int decimals) {
    bool negative = cents < 0;
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 100), static_cast<unsigned long long>(magnitude % 100));
    std::string out = buf;
    for (int i = 2; i < decimals; ++i) out += '0';
    return out;
}

}  // namespace

std::optional<Money> Money::parse(std::string_view text) {
    size_t i = 0, n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    while (n > i && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 1000;
    int64_t whole = 0;
    size_t digits = 0;
    while (i < n && moneyDigit(text[i])) {
        whole = whole * 10 + (text[i++] - '0');
        if (whole > kLimit) return std::nullopt;
        ++digits;
    }
    int64_t fraction = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && moneyDigit(text[i])) {
            if (fractionDigits < 2)
                fraction = fraction * 10 + (text[i] - '0');
            else if (fractionDigits == 2)
                roundUp = text[i] >= '5';
            ++fractionDigits;
            ++digits;
            ++i;
        }
    }
    if (i != n || digits == 0) return std::nullopt;
    for (int k = fractionDigits; k < 2; ++k) fraction *= 10;
    int64_t cents = whole * 100 + fraction + (roundUp ? 1 : 0);
    return Money(negative ? -cents : cents);
}

Money Money::fromYuan(double yuan) {
    if (!std::isfinite(yuan) || std::fabs(yuan) > 1e15) return Money();
    return Money(static_cast<int64_t>(std::llround(yuan * 100.0)));
}

std::string Money::text() const { return moneyText(cents_, 2); }
std::string Money::sixDecimals() const { return moneyText(cents_, 6); }
