#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An amount of money in whole cents (fen). Amounts travel as decimal texts in yuan; they are
// read into this type and summed exactly, never through floating point.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(int64_t cents) { return Money(cents); }
    static constexpr Money fromYuan(int64_t yuan) { return Money(yuan * 100); }

    // The leading amount of a text: blanks, an optional sign, digits and an optional fraction;
    // a text that does not begin with an amount reads as 0. A fraction finer than a cent is
    // rounded half away from zero ("12.345" is 12.35).
    static Money leading(std::string_view text);
    static Money leading(const std::string& text) { return leading(std::string_view(text)); }
    static Money leading(const char* text) { return leading(std::string_view(text)); }
    static Money leading(const std::optional<std::string>& text) {
        return text ? leading(std::string_view(*text)) : Money();
    }
    // The whole text as an amount (blanks around allowed), else nothing.
    static std::optional<Money> parse(std::string_view text);

    constexpr int64_t cents() const { return cents_; }
    // The whole yuan, the fraction dropped (towards zero).
    constexpr int64_t wholeYuan() const { return cents_ / 100; }
    // "199.00", "-0.50": yuan with two decimals, as "%0.2f" writes them.
    std::string text() const;
    // For hand-over to an interface that takes floating-point yuan; never summed.
    double yuan() const { return static_cast<double>(cents_) / 100.0; }
    constexpr bool isZero() const { return cents_ == 0; }

    constexpr Money operator+(Money o) const { return Money(cents_ + o.cents_); }
    constexpr Money operator-(Money o) const { return Money(cents_ - o.cents_); }
    constexpr Money operator*(int64_t n) const { return Money(cents_ * n); }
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
