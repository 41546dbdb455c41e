#pragma once
#include <string_view>

#include "platform/gfx/Color.h"

// "RRGGBB" (either case, no leading mark) with an alpha. Each pair is read
// as far as its hexadecimal digits go ("1G" reads 1); missing pairs read 0.
gfx::Color colorWithHexColorAlpha(std::string_view hex, double alpha);
