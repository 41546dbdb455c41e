#pragma once
#include <string_view>

#include "core/views/ColorHex.h"

// The colour package's reader: six hexadecimal digits, with or without a "0x" or "#" in front.
inline gfx::Color colorFromHexText(std::string_view hex, double alpha = 1) {
    if (hex.size() >= 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X'))
        hex.remove_prefix(2);
    else if (!hex.empty() && hex[0] == '#')
        hex.remove_prefix(1);
    return colorWithHexColorAlpha(hex, alpha);
}
