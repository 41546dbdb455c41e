#pragma once
#include <functional>

namespace fnd {

// Dispatch queues: main() runs work on the main run loop; global() runs work
// on a background thread and hands `done` back to the main loop.
class Queue {
public:
    static Queue& main();
    static Queue& global();

    void async(std::function<void()> work);
    // global(): work runs in the background, done on the main loop afterwards.
    void async(std::function<void()> work, std::function<void()> done);
    // main(): runs work after the given seconds of the loop's clock.
    void after(double seconds, std::function<void()> work);
    // global(): blocks until every queued background task has finished (tests).
    void waitIdle();

private:
    explicit Queue(bool isMain) : main_(isMain) {}
    bool main_;
};

}  // namespace fnd
