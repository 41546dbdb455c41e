#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

// The figures of a reply the app computes with, checked once for every reply before any model
// reads it: a reply with an amount the app cannot read exactly, a negative price, or a count that
// is not a whole number in range is a bad reply, never a figure on screen.
namespace reply_figures {

// The largest count or quantity a reply may carry (a stepper or a counter adds to it).
inline constexpr int64_t kMaxCount = 999'999'999;

enum class Kind { Other, Amount, Price, Count };

// What a key holds, by its last word: "…Price" / "price" a price, "…Amount", "…Money", "…Fee",
// "…Total", "…Balance" an amount, "…Count", "…Quantity", "…Stock", "…Points" a count ("total_fee"
// and "favorCount" alike; "discount" and "account" are other words); and the cart line's
// "amountAfterSpare" (an amount) and "pointAterSpare" (a count).
Kind kindOfKey(std::string_view key);

// Whether a value (a text, as replies are read with numbers as text) is fit for its kind; an
// empty text is no figure and passes.
bool fits(Kind kind, const std::string& text);

// Whether replies to this address carry an amount their screen checks itself and names in its own
// message (the card purchase and the upgrade hand their order to the cashier only when its amount
// reads): those replies are left to it.
bool screenReadsTheAmount(std::string_view url);

// The first key in the reply (its path, "data.list[2].salePrice") whose value does not fit, or
// nothing when every figure is readable.
std::optional<std::string> firstUnfitFigure(const fnd::Value& reply);

}  // namespace reply_figures
