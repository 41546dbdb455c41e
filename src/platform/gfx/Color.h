#pragma once
#include <string>
#include <string_view>

namespace gfx {

// Straight (not premultiplied) RGBA, each 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 0;

    constexpr Color() = default;
    constexpr Color(double r_, double g_, double b_, double a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color rgb255(int r, int g, int b, double a = 1) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
    static constexpr Color whiteLevel(double w, double a = 1) { return {w, w, w, a}; }
    // "#RRGGBB", "RRGGBB", "#RRGGBBAA", "0xRRGGBB" (also 3-digit "#RGB").
    // The text's alpha, if any, is multiplied by alpha. Clear when unreadable.
    static Color fromHex(std::string_view hex, double alpha = 1);
    static constexpr Color fromHex(unsigned rgb, double alpha = 1) {
        return rgb255((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, alpha);
    }
    // "#RRGGBB" or "#RRGGBBAA" when not opaque.
    std::string toHex() const;

    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static constexpr Color lightGray() { return {2 / 3.0, 2 / 3.0, 2 / 3.0, 1}; }
    static constexpr Color darkGray() { return {1 / 3.0, 1 / 3.0, 1 / 3.0, 1}; }
    // Light text on dark backgrounds (white at 0.6).
    static constexpr Color lightText() { return {1, 1, 1, 0.6}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 1, 0, 1}; }
    static constexpr Color orange() { return {1, 0.5, 0, 1}; }
    static constexpr Color purple() { return {0.5, 0, 0.5, 1}; }
    static constexpr Color brown() { return {0.6, 0.4, 0.2, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }

    constexpr Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    constexpr bool isClear() const { return a <= 0; }
    constexpr bool isOpaque() const { return a >= 1; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
    // Equal within one 8-bit step per channel.
    bool approxEquals(const Color& o, double eps = 1.0 / 255) const;
    // Componentwise blend, t in 0..1.
    static Color lerp(const Color& from, const Color& to, double t);
};

}  // namespace gfx
