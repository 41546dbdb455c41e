/*
 * Turns optional amount texts into Money, with a default Money for unreadable ones, and Money into
 * signed whole-unit texts.
 */
#include "mall/product/ProductTexts.h"

Money moneyOfText(const std::optional<std::string>& text) {
    if (!text) return Money();
    return Money::parse(*text).value_or(Money());
}

std::string wholeYuanText(const Money& amount, const char* sign) {
    return std::string(sign) + std::to_string(amount.roundedUnits());
}
