#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/Object.h"

namespace fnd {

// A timer on the main run loop. The loop keeps it alive while it is valid;
// the block should capture its owner weakly.
class Timer : public Object {
public:
    using Block = std::function<void(Timer&)>;

    // Schedules on the main loop: first fire after interval seconds.
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Block block);

    Timer(double interval, bool repeats, Block block);

    void invalidate();
    bool isValid() const { return valid_; }
    double fireDate() const { return fireDate_; }
    void setFireDate(double date);
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }

    // Pausing keeps the time left; resuming continues from now.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Fires now; a non-repeating timer is invalidated, a repeating one keeps its schedule.
    void fire();

    // An endless decoration (a spinner, a flip-book picture) rather than work
    // under way: it does not keep a test from seeing the app as settled.
    bool decorative = false;

private:
    friend class RunLoop;
    double interval_;
    bool repeats_;
    Block block_;
    double fireDate_ = 0;
    double remaining_ = 0;
    bool valid_ = true;
    bool paused_ = false;
    uint64_t seq_ = 0;
};

}  // namespace fnd
