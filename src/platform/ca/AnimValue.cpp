/*
 * Blends and sums animation values of any type the variant holds. Both public functions compare
 * the variant indexes first; std::visit then picks the branch by the first operand's type, and
 * std::get on the second can't throw because the types already match.
 */
#include "platform/ca/AnimValue.h"

namespace ca {
namespace {
double mix(double a, double b, double t) { return a + (b - a) * t; }

// Blending matrix elements directly would shrink a turning layer: halfway through a quarter turn,
// cosine and sine would both be 0.5, a length of about 0.71 instead of 1. Only non-affine pairs,
// or pairs where just one side is mirrored, take the elementwise path.
gfx::Transform3D mixTransforms(const gfx::Transform3D& a, const gfx::Transform3D& b, double t) {
    if (a.isAffine() && b.isAffine()) {
        // Interpolate scale, rotation and translation so turns stay rigid.
        double ra = a.rotationZ(), rb = b.rotationZ();
        // A negative determinant means the matrix mirrors; the shared sign is put on the y scale
        // below.
        double sa = (a.m11 * a.m22 - a.m12 * a.m21) < 0 ? -1 : 1, sb = (b.m11 * b.m22 - b.m12 * b.m21) < 0 ? -1 : 1;
        if (sa == sb) {
            double sx = mix(a.scaleX(), b.scaleX(), t), sy = mix(a.scaleY(), b.scaleY(), t) * sa;
            return gfx::Transform3D::scaling(sx, sy)
                .concat(gfx::Transform3D::rotation(mix(ra, rb, t), 0, 0, 1))
                .concat(gfx::Transform3D::translation(mix(a.m41, b.m41, t), mix(a.m42, b.m42, t)));
        }
    }
    gfx::Transform3D r;
    // Walking from m11 relies on the transform's sixteen elements being consecutive doubles.
    double* pr = &r.m11;
    const double* pa = &a.m11;
    const double* pb = &b.m11;
    for (int i = 0; i < 16; ++i) pr[i] = mix(pa[i], pb[i], t);
    return r;
}
}  // namespace

// Values of different types can't blend, so the result switches from one to the other at t = 0.5.
// t is not clamped here: numbers 0 and 10 at t = 1.2 give 12.
AnimValue interpolate(const AnimValue& from, const AnimValue& to, double t) {
    if (from.index() != to.index()) return t < 0.5 ? from : to;
    return std::visit(
        [&](const auto& a) -> AnimValue {
            using T = std::decay_t<decltype(a)>;
            const T& b = std::get<T>(to);
            if constexpr (std::is_same_v<T, double>)
                return mix(a, b, t);
            else if constexpr (std::is_same_v<T, gfx::Point>)
                return gfx::Point{mix(a.x, b.x, t), mix(a.y, b.y, t)};
            else if constexpr (std::is_same_v<T, gfx::Size>)
                return gfx::Size{mix(a.width, b.width, t), mix(a.height, b.height, t)};
            else if constexpr (std::is_same_v<T, gfx::Rect>)
                return gfx::Rect{mix(a.x(), b.x(), t), mix(a.y(), b.y(), t), mix(a.width(), b.width(), t),
                                 mix(a.height(), b.height(), t)};
            else if constexpr (std::is_same_v<T, gfx::Color>)
                return gfx::Color::lerp(a, b, t);
            else
                return mixTransforms(a, b, t);
        },
        from);
}

// On a type mismatch the second value is ignored. Colour channels are summed without clamping, and
// for transforms the operand order matters because concatenation is not commutative.
AnimValue add(const AnimValue& x, const AnimValue& y) {
    if (x.index() != y.index()) return x;
    return std::visit(
        [&](const auto& a) -> AnimValue {
            using T = std::decay_t<decltype(a)>;
            const T& b = std::get<T>(y);
            if constexpr (std::is_same_v<T, double>)
                return a + b;
            else if constexpr (std::is_same_v<T, gfx::Point>)
                return gfx::Point{a.x + b.x, a.y + b.y};
            else if constexpr (std::is_same_v<T, gfx::Size>)
                return gfx::Size{a.width + b.width, a.height + b.height};
            else if constexpr (std::is_same_v<T, gfx::Rect>)
                return gfx::Rect{a.x() + b.x(), a.y() + b.y(), a.width() + b.width(), a.height() + b.height()};
            else if constexpr (std::is_same_v<T, gfx::Color>)
                return gfx::Color{a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
            else
                return b.concat(a);
        },
        x);
}

}  // namespace ca
