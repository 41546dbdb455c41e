/*
 * Turns a hexadecimal colour string into a gfx::Color by reading three two-digit pairs and
 * dividing each by 255, so "FF8000" gives 1, about 0.502 and 0.
 */
#include "core/views/ColorHex.h"

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // -1 marks a non-digit, since 0 is a digit's value.
    return -1;
}

int readHexPair(std::string_view hex, size_t at) {
    int value = 0;
    for (size_t i = at; i < at + 2 && i < hex.size(); ++i) {
        int d = hexDigit(hex[i]);
        if (d < 0) break;
        value = value * 16 + d;
    }
    return value;
}
}  // namespace

gfx::Color colorWithHexColorAlpha(std::string_view hex, double alpha) {
    return {readHexPair(hex, 0) / 255.0, readHexPair(hex, 2) / 255.0, readHexPair(hex, 4) / 255.0, alpha};
}
