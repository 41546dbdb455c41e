#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/Image.h"

namespace testing {

// Our own drawings of printed codes, black bars on white with a quiet zone, for the code
// scanner's camera stand-in: a label as a parcel or a product carries it.
// EAN-13 from 12 digits (the check digit is added) or 13 (taken as given).
std::optional<gfx::Image> ean13Image(std::string_view digits);
// EAN-8 from 7 digits (check digit added) or 8.
std::optional<gfx::Image> ean8Image(std::string_view digits);
// Code 128 (code set B): printable ASCII.
std::optional<gfx::Image> code128Image(std::string_view text);
// The check digit EAN adds to the first 12 (or 7) digits.
char eanCheckDigit(std::string_view digits);

}  // namespace testing
