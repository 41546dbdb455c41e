/*
 * Converts between whole cents and yuan text with integer arithmetic only. Printing splits the
 * magnitude by 100 and puts the sign back last; reading strips an optional minus, splits at the
 * first dot and builds yuan and cents separately. Unreadable input gives nullopt, not an
 * exception.
 */
#include "sandbox/lib/Money.h"

namespace sandbox {

namespace {

constexpr Cents kMoneyLimit = 100'000'000'000'000;  // a trillion yuan, in cents

}  // namespace

std::string moneyText(Cents cents) {
    // Work on the magnitude as unsigned so the most negative value still prints.
    const bool negative = cents < 0;
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(cents) + 1 : static_cast<std::uint64_t>(cents);
    std::string text = std::to_string(magnitude / 100);
    const auto fraction = static_cast<unsigned>(magnitude % 100);
    text += '.';
    // The two digits are written singly so a leading zero survives: 5905 cents gives "59.05".
    text += static_cast<char>('0' + fraction / 10);
    text += static_cast<char>('0' + fraction % 10);
    return negative ? "-" + text : text;
}

std::optional<Cents> parseMoney(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    const auto dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if (dot != std::string_view::npos && fraction.empty() && whole.empty()) return std::nullopt;
    if (fraction.size() > 2) return std::nullopt;

    Cents yuan = 0;
    for (char c : whole) {
        if (c < '0' || c > '9') return std::nullopt;
        yuan = yuan * 10 + (c - '0');
        // Checked after each digit, so yuan is at most a trillion before the next multiplication
        // and neither product can overflow, however long the input.
        if (yuan * 100 > kMoneyLimit) return std::nullopt;
    }
    Cents cents = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        // Missing decimals count as zeros: "59.9" reads 9, then 0, which makes 90 cents.
        char c = i < fraction.size() ? fraction[i] : '0';
        if (c < '0' || c > '9') return std::nullopt;
        cents = cents * 10 + (c - '0');
    }
    Cents total = yuan * 100 + cents;
    return negative ? -total : total;
}

}  // namespace sandbox
