#pragma once
#include <functional>

// The falling "like" picture played over the key window after a praise.
class KXProductPraiseAnimation {
public:
    // Both arguments are ignored.
    static void showAnimationWithPoints(int points, std::function<void()> callback = nullptr);
    // Penner's bounce-out curve over 0..1.
    static double bounceOut(double t);
};
