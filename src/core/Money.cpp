/*
 * Turns text into exact whole cents and cents back into text, using integer arithmetic except
 * where fromYuan takes a double. The three readers differ in strictness: leading takes whatever
 * amount a text starts with and falls back to zero, parse demands that the whole text be an amount
 * but rounds extra decimals, and fromServer refuses them unless they are zeros. The text writers
 * share one formatter. The checked operations report overflow as nothing, and the operators are
 * built on them, replacing that nothing with the nearer end of the range.
 */
#include "core/Money.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

bool moneyDigit(char c) { return c >= '0' && c <= '9'; }

// Negating after the cast to unsigned also works for the lowest int64_t, whose positive
// counterpart does not fit the signed type.
uint64_t moneyMagnitude(int64_t cents) {
    return cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
}

// The sign is printed apart from the magnitude, because -5 cents has zero whole units and would
// otherwise lose its minus; it comes out as "-0.05". Places past the second are plain zeros.
std::string moneyText(int64_t cents, int decimals) {
    uint64_t magnitude = moneyMagnitude(cents);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu", cents < 0 ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 100), static_cast<unsigned long long>(magnitude % 100));
    std::string out = buf;
    for (int i = 2; i < decimals; ++i) out += '0';
    return out;
}

constexpr int kMaxWholeDigits = Money::kMaxWholeDigits;

int64_t saturated(bool positive) {
    return positive ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

bool moneyBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Reads an amount at the start of `text` (after blanks); zero when no amount begins there.
int64_t leadingCents(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && moneyBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t whole = 0;
    int wholeDigits = 0;
    bool any = false;
    for (; i < text.size() && moneyDigit(text[i]); ++i) {
        any = true;
        // Leading zeros make the text an amount but do not use up the digit limit, so "000012"
        // counts as two digits.
        if (whole == 0 && text[i] == '0') continue;
        // Digits past the limit are counted but not added, which keeps `whole` from overflowing
        // before the length is checked.
        if (wholeDigits < kMaxWholeDigits) whole = whole * 10 + (text[i] - '0');
        ++wholeDigits;
    }
    // A figure too long to be money is not read at all rather than cut to its first digits.
    if (wholeDigits > kMaxWholeDigits) return 0;
    int64_t fraction = 0;  // in cents
    bool roundUp = false;
    if (i < text.size() && text[i] == '.') {
        size_t start = ++i;
        for (; i < text.size() && moneyDigit(text[i]); ++i) {
            any = true;
            size_t place = i - start;
            // The third decimal alone decides the rounding: "2.345" gives 34 and a round up, so
            // 235 cents, while "2.3449" stays at 234.
            if (place == 0) fraction += (text[i] - '0') * 10;
            if (place == 1) fraction += text[i] - '0';
            if (place == 2) roundUp = text[i] >= '5';
        }
    }
    if (!any) return 0;
    int64_t cents = whole * 100 + fraction + (roundUp ? 1 : 0);
    return negative ? -cents : cents;
}

}  // namespace

std::optional<Money> Money::parse(std::string_view text) {
    size_t i = 0, n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    while (n > i && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // A `whole` within this limit can take the next digit, and later the step to cents, without
    // overflowing.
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
    // Everything between the blanks must have been consumed, with a digit on at least one side of
    // the point: "12." and ".5" pass, "." and "1 2" do not.
    if (i != n || digits == 0) return std::nullopt;
    // A lone decimal means tens of cents: "7.5" reads 5, which becomes 50, for 750 cents in total.
    for (int k = fractionDigits; k < 2; ++k) fraction *= 10;
    int64_t cents = whole * 100 + fraction + (roundUp ? 1 : 0);
    return Money(negative ? -cents : cents);
}

std::optional<Money> Money::fromServer(std::string_view text) {
    size_t i = 0, n = text.size();
    while (i < n && moneyBlank(text[i])) ++i;
    while (n > i && moneyBlank(text[n - 1])) --n;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t whole = 0;
    int wholeDigits = 0;
    for (; i < n && moneyDigit(text[i]); ++i) {
        // Leading zeros count towards the limit here, unlike in leadingCents.
        if (++wholeDigits > kMaxWholeDigits) return std::nullopt;
        whole = whole * 10 + (text[i] - '0');
    }
    int64_t fraction = 0;
    int places = 0;
    if (i < n && text[i] == '.') {
        ++i;
        for (; i < n && moneyDigit(text[i]); ++i, ++places) {
            if (places < 2)
                fraction = fraction * 10 + (text[i] - '0');
            else if (text[i] != '0')
                return std::nullopt;  // a part of a cent cannot be shown or paid
        }
        // A point needs a decimal after it, so "12." is refused here although parse accepts it.
        if (places == 0) return std::nullopt;
    }
    if (i != n || wholeDigits + places == 0) return std::nullopt;
    for (int k = places; k < 2; ++k) fraction *= 10;
    int64_t cents = whole * 100 + fraction;
    return Money(negative ? -cents : cents);
}

Money Money::leading(std::string_view text) { return Money(leadingCents(text)); }

std::optional<Money> Money::plus(Money o) const {
    int64_t out;
    if (__builtin_add_overflow(cents_, o.cents_, &out)) return std::nullopt;
    return Money(out);
}

std::optional<Money> Money::minus(Money o) const {
    int64_t out;
    if (__builtin_sub_overflow(cents_, o.cents_, &out)) return std::nullopt;
    return Money(out);
}

std::optional<Money> Money::times(int64_t n) const {
    int64_t out;
    if (__builtin_mul_overflow(cents_, n, &out)) return std::nullopt;
    return Money(out);
}

Money Money::operator+(Money o) const {
    if (auto sum = plus(o)) return *sum;
    // A sum overflows only when both amounts have the same sign, so the sign of `o` tells which
    // end was passed.
    return Money(saturated(o.cents_ > 0));
}

Money Money::operator-(Money o) const {
    if (auto difference = minus(o)) return *difference;
    // A difference passes the upper end only when `o` is negative.
    return Money(saturated(o.cents_ < 0));
}

Money Money::operator*(int64_t n) const {
    if (auto product = times(n)) return *product;
    // Neither factor can be zero once the product has overflowed, so matching signs mean the upper
    // end.
    return Money(saturated((cents_ > 0) == (n > 0)));
}

Money Money::fromYuan(double yuan) {
    // The bound keeps the product at 1e17 or less, well inside int64_t; NaN, infinities and larger
    // figures become zero.
    if (!std::isfinite(yuan) || std::fabs(yuan) > 1e15) return Money();
    return Money(static_cast<int64_t>(std::llround(yuan * 100.0)));
}

std::string Money::text() const { return moneyText(cents_, 2); }
std::string Money::sixDecimals() const { return moneyText(cents_, 6); }

// The formatted text has a point, which stops the stripping of zeros: "240.00" becomes "240." and
// then "240", not "24".
std::string Money::plainText() const {
    std::string out = moneyText(cents_, 2);
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out == "-0" ? "0" : out;
}

int64_t Money::roundedUnits() const {
    uint64_t magnitude = moneyMagnitude(cents_);
    uint64_t units = magnitude / 100, rest = magnitude % 100;
    // Works on the magnitude, so both signs round alike: 250 cents gives 2, 350 gives 4 and -350
    // gives -4.
    if (rest > 50 || (rest == 50 && units % 2 == 1)) ++units;
    return cents_ < 0 ? -static_cast<int64_t>(units) : static_cast<int64_t>(units);
}
