#include "core/Money.h"

#include <cstdio>
#include <limits>

std::optional<Money> Money::parse(std::string_view text) {
    size_t i = 0, n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    while (n > i && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t whole = 0;
    size_t digits = 0;
    constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 1000;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        if (whole > kLimit) return std::nullopt;
        whole = whole * 10 + (text[i] - '0');
    }
    int64_t fraction = 0;
    size_t fractionDigits = 0;
    bool roundUp = false;
    if (i < n && text[i] == '.') {
        ++i;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i, ++fractionDigits) {
            if (fractionDigits < 2)
                fraction = fraction * 10 + (text[i] - '0');
            else if (fractionDigits == 2)
                roundUp = text[i] >= '5';
        }
    }
    if (i != n || digits + fractionDigits == 0) return std::nullopt;
    if (fractionDigits == 1) fraction *= 10;
    int64_t cents = whole * 100 + fraction + (roundUp ? 1 : 0);
    return Money(negative ? -cents : cents);
}

std::string Money::text() const {
    int64_t c = cents_ < 0 ? -cents_ : cents_;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld", cents_ < 0 ? "-" : "", static_cast<long long>(c / 100),
                  static_cast<long long>(c % 100));
    return buf;
}

int64_t Money::roundedYuan() const {
    int64_t c = cents_ < 0 ? -cents_ : cents_;
    int64_t yuan = c / 100, rest = c % 100;
    if (rest > 50 || (rest == 50 && yuan % 2 == 1)) ++yuan;
    return cents_ < 0 ? -yuan : yuan;
}
