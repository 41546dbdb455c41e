#pragma once
#include <memory>

#include "platform/ui/GestureRecognizer.h"

namespace fnd {
class Timer;
}

namespace ui {

// Recognizes numberOfTapsRequired quick taps that stay within a small area.
class TapGestureRecognizer : public GestureRecognizer {
    FND_CREATE(TapGestureRecognizer)
public:
    using GestureRecognizer::GestureRecognizer;
    ~TapGestureRecognizer() override;

    int numberOfTapsRequired = 1;
    int numberOfTouchesRequired = 1;
    // Longest pause between taps and furthest a finger may wander.
    static constexpr double kMaxTapInterval = 0.35;
    static constexpr double kAllowableMovement = 10;

    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void reset() override;
    bool isWaitingForMoreTouches() const override;
    bool yieldsToControls() const override { return true; }

private:
    void fail();
    int taps_ = 0;
    gfx::Point start_;
    std::shared_ptr<fnd::Timer> timer_;
};

}  // namespace ui
