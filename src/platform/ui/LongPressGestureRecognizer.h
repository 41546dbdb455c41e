#pragma once
#include <memory>

#include "platform/ui/GestureRecognizer.h"

namespace fnd {
class Timer;
}

namespace ui {

// Begins once a finger has stayed down minimumPressDuration seconds of the
// loop clock without wandering; reports changes until it lifts.
class LongPressGestureRecognizer : public GestureRecognizer {
    FND_CREATE(LongPressGestureRecognizer)
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration = 0.5;
    double allowableMovement = 10;

    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;
    void reset() override;

private:
    gfx::Point start_;
    std::shared_ptr<fnd::Timer> timer_;
};

}  // namespace ui
