#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/Object.h"
#include "platform/foundation/Timer.h"

// A one-second counter on the main run loop: down to zero (then it stops itself) or up without end.
// Every tick reports the new count and whether it just finished.
class CCCountTimer : public fnd::Object {
    FND_CREATE(CCCountTimer)
public:
    using CountCallback = std::function<void(int64_t count, bool finished)>;

    static std::shared_ptr<CCCountTimer> initWithCount(int64_t count);
    static std::shared_ptr<CCCountTimer> initWithCountIncrease(int64_t count);
    ~CCCountTimer() override;

    bool increase = false;
    int64_t beginCount = 0;
    int64_t count = 0;
    std::shared_ptr<fnd::Timer> timer;
    CountCallback countCallback;
    void setCountCallback(CountCallback cb) { countCallback = std::move(cb); }

    // Starts from beginCount, first tick a second later. A running timer is stopped first; a
    // down-counter with nothing to count reports finished at once and starts no timer.
    void start();
    void stop();
    void pause();
    void resume();
    bool isRunning() const { return timer && timer->isValid(); }

private:
    void timerAction();
};
