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
    // An amount exactly as a server writes one: blanks around, an optional sign, at most
    // kMaxWholeDigits whole digits, and decimals past the cents only when they are zeros. Nothing
    // for anything else ("abc25.00", "12.345", "1e3", a 20-digit figure).
    static std::optional<Money> fromServer(std::string_view text);
    // Whole yuan beyond which a figure is no longer money (ten trillion yuan).
    static constexpr int kMaxWholeDigits = 13;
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
    // Whole yuan as "%0.0f" rounds: to the nearest, halves to the even one (198.50 is 198, 199.50 is 200).
    int64_t roundedUnits() const;

    // Checked arithmetic: nothing when the result leaves the range of cents.
    std::optional<Money> plus(Money o) const;
    std::optional<Money> minus(Money o) const;
    std::optional<Money> times(int64_t n) const;
    // The operators never wrap: a result beyond the range stops at its nearer end (a figure no
    // reply can bring, since readers refuse amounts and counts that large).
    Money operator+(Money o) const;
    Money operator-(Money o) const;
    Money operator*(int64_t n) const;
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(int64_t cents) : cents_(cents) {}
    int64_t cents_ = 0;
};
