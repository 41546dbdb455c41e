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
    // The amount a text begins with ("59.9", "12.5元"), zero when it begins with none: servers send
    // prices as text, sometimes with a unit after them.
    static Money leading(std::string_view text);
    static Money leading(const std::string& text) { return leading(std::string_view(text)); }
    static Money leading(const char* text) { return leading(std::string_view(text)); }
    static Money leading(const std::optional<std::string>& text) {
        return text ? leading(std::string_view(*text)) : Money();
    }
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
    // "240", "99.9", "12.35": the plain decimal text, without trailing zeros.
    std::string plainText() const;
    // Whole yuan, the cents cut off.
    constexpr int64_t wholeUnits() const { return cents_ / 100; }
    // Whole yuan, rounded half away from zero.
    int64_t roundedUnits() const;

    constexpr Money operator+(Money o) const { return Money(cents_ + o.cents_); }
    constexpr Money operator-(Money o) const { return Money(cents_ - o.cents_); }
    constexpr Money operator*(int64_t times) const { return Money(cents_ * times); }
    Money& operator+=(Money o) {
        cents_ += o.cents_;
        return *this;
    }
    Money& operator-=(Money o) {
        cents_ -= o.cents_;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(int64_t cents) : cents_(cents) {}
    int64_t cents_ = 0;
};
