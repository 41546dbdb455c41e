/*
 * Converts colours to and from hex text, and compares and blends them channel by channel.
 * Unreadable text gives the clear colour, so callers get no separate error.
 */
#include "platform/gfx/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gfx {
namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color Color::fromHex(std::string_view s, double alpha) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (!s.empty() && s.front() == '#')
        s.remove_prefix(1);
    else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        s.remove_prefix(2);
    int v[8];
    // This check also keeps the loop below within the eight entries of v.
    if (s.size() != 3 && s.size() != 6 && s.size() != 8) return clear();
    for (size_t i = 0; i < s.size(); ++i)
        if ((v[i] = hexDigit(s[i])) < 0) return clear();
    // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88, and F becomes 255.
    if (s.size() == 3) return rgb255(v[0] * 17, v[1] * 17, v[2] * 17, alpha);
    Color c = rgb255(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5], alpha);
    if (s.size() == 8) c.a = alpha * (v[6] * 16 + v[7]) / 255.0;
    return c;
}

std::string Color::toHex() const {
    // Clamping first keeps each channel to two hex digits; 0.5 becomes 127.5 and rounds to 128,
    // written 80.
    auto byte = [](double x) { return (int)std::lround(std::clamp(x, 0.0, 1.0) * 255); };
    char buf[16];
    // Tests alpha before rounding, so 0.999 still writes eight digits, ending in FF.
    if (a >= 1)
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(r), byte(g), byte(b));
    else
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

bool Color::approxEquals(const Color& o, double eps) const {
    return std::abs(r - o.r) <= eps && std::abs(g - o.g) <= eps && std::abs(b - o.b) <= eps && std::abs(a - o.a) <= eps;
}

Color Color::lerp(const Color& f, const Color& t, double k) {
    // k is not clamped, so values outside 0..1 extrapolate past the two colours.
    return {f.r + (t.r - f.r) * k, f.g + (t.g - f.g) * k, f.b + (t.b - f.b) * k, f.a + (t.a - f.a) * k};
}

}  // namespace gfx
