#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An amount of money in exact cents, read from the server's decimal text and
// shown in the formats the screens use; never held in floating point.
class Money {
public:
    Money() = default;
    static Money fromCents(int64_t cents) { return Money(cents); }
    // Decimal text as servers send it ("59.9", "-3.00", " 12 "); nothing for
    // other text. Digits past the cents are rounded half away from zero.
    static std::optional<Money> parse(std::string_view text);

    int64_t cents() const { return cents_; }
    // "%0.2f": "59.90".
    std::string text() const;
    // Whole yuan rounded as "%0.0f" rounds: to nearest, halves to even.
    int64_t roundedYuan() const;
    // Whole yuan cut toward zero, as the integer value of the text reads it.
    int64_t wholeYuan() const { return cents_ / 100; }

    Money operator+(Money o) const { return Money(cents_ + o.cents_); }
    Money operator-(Money o) const { return Money(cents_ - o.cents_); }
    auto operator<=>(const Money&) const = default;

private:
    explicit Money(int64_t cents) : cents_(cents) {}
    int64_t cents_ = 0;
};
