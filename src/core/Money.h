#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An amount of money (or of cash coupons) in hundredths, read from text and
// summed exactly; never passes through a binary fraction on its way.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(int64_t cents) { return Money(cents); }
    // The decimal text of an amount ("12", "12.5", "-0.30", blanks around allowed); more than two
    // decimals are rounded half away from zero. Nothing for anything else.
    static std::optional<Money> parse(std::string_view text);
    // An amount an opener holds as a double (yuan), rounded to the nearest hundredth.
    static Money fromYuan(double yuan);

    constexpr int64_t cents() const { return cents_; }
    double yuan() const { return static_cast<double>(cents_) / 100.0; }
    constexpr bool isZero() const { return cents_ == 0; }
    constexpr bool isPositive() const { return cents_ > 0; }

    // "12.50": two decimals, as "%.2f" shows an amount.
    std::string text() const;
    // "12.500000": six decimals, as "%lf" writes an amount.
    std::string sixDecimals() const;
    // The whole units, fractions cut off ("%d" of the amount).
    constexpr int64_t wholeUnits() const { return cents_ / 100; }

    constexpr Money operator+(Money o) const { return Money(cents_ + o.cents_); }
    constexpr Money operator-(Money o) const { return Money(cents_ - o.cents_); }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(int64_t cents) : cents_(cents) {}
    int64_t cents_ = 0;
};
