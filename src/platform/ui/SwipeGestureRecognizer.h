/*
 * Declares the swipe recognizer, its settings and the limits a stroke must meet.
 */
#pragma once
#include "platform/ui/GestureRecognizer.h"

namespace ui {

namespace SwipeDirection {
// Separate bits, so directions combine: Right | Left is 3 and accepts both.
inline constexpr int Right = 1, Left = 2, Up = 4, Down = 8;
}

// Recognizes a quick, mostly straight stroke in one of the allowed directions.
class SwipeGestureRecognizer : public GestureRecognizer {
    FND_CREATE(SwipeGestureRecognizer)
public:
    using GestureRecognizer::GestureRecognizer;

    int direction = SwipeDirection::Right;
    int numberOfTouchesRequired = 1;
    static constexpr double kMinimumDistance = 30;
    // Measured from the last touchesBegan() in the units of the event timestamp; a move after this
    // limit fails the gesture.
    static constexpr double kMaximumDuration = 0.5;

    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;

private:
    gfx::Point start_;
    double startTime_ = 0;
};

}  // namespace ui
