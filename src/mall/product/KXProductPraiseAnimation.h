#pragma once
#include <functional>

#include "platform/gfx/Geometry.h"

// The falling "like" picture played over the key window after a praise.
class KXProductPraiseAnimation {
public:
    // Both arguments are ignored.
    static void showAnimationWithPoints(int points, std::function<void()> callback = nullptr);
    // Penner's bounce-out curve over 0..1.
    static double bounceOut(double t);
    // A perspective seen from distance disZ in front of center: move center to the origin, apply
    // m34 = -1/disZ, move back.
    static gfx::Transform3D CATransform3DMakePerspective(gfx::Point center, double disZ);
    // t, then that perspective.
    static gfx::Transform3D CATransform3DPerspect(const gfx::Transform3D& t, gfx::Point center, double disZ);
};
