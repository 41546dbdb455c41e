#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"

namespace fnd {

class Timer;

// The one main-thread loop. Each iteration: fire due timers in fire-date
// order, run tasks posted before the iteration, wait for and drive I/O (the
// network layer's poller), then run the observers (animation steps, layout).
class RunLoop {
public:
    static RunLoop& main();
    // Drops timers and pending tasks and returns to the real clock (tests).
    static void resetMain();

    // The loop's I/O wait. Only one poller drives the wait at a time.
    class Poller {
    public:
        virtual ~Poller() = default;
        // Waits up to maxWait seconds for I/O and delivers what completed.
        virtual void poll(double maxWait) = 0;
        // Interrupts poll() from any thread.
        virtual void wake() = 0;
    };

    void setClock(std::shared_ptr<Clock> clock);
    const std::shared_ptr<Clock>& clock() const { return clock_; }
    // The manual clock when one is installed, else nullptr.
    std::shared_ptr<ManualClock> manualClock() const;
    double now() const { return clock_->now(); }

    // Thread-safe: runs task on the main loop in a later iteration, FIFO.
    void post(std::function<void()> task);

    // One iteration; waits at most maxWait real seconds for I/O when idle.
    void runOnce(double maxWait = 0);
    // Runs until done() is true or realTimeout real seconds pass; returns done().
    bool runUntil(const std::function<bool()>& done, double realTimeout = 10);
    // Nested run until the loop's clock reaches date (advances a manual clock).
    void runUntilDate(double date);
    // Runs until stop().
    void run();
    void stop() {
        stopped_ = true;
        wake();
    }

    // Manual clock only: moves time forward, firing what falls due in order.
    void advance(double seconds);

    // Work outside the loop that will post back to it: a reply in flight, a
    // background job. Thread-safe counts; every begin has one end.
    void beginOutsideWork() { outsideWork_.fetch_add(1); }
    void endOutsideWork();
    int outsideWork() const { return outsideWork_.load(); }
    // Nothing queued and nothing awaited from outside: only timers can bring work.
    bool isIdle();
    // Manual clock only: runs until done() holds. While the loop is busy it waits
    // for I/O in real time (at most realTimeout seconds in all); when it is idle,
    // time jumps to the next timer, up to appTimeout seconds of clock time.
    // Returns done().
    bool runVirtualUntil(const std::function<bool()>& done, double appTimeout, double realTimeout = 120);

    void setPoller(Poller* poller);
    Poller* poller() const { return poller_; }

    // Called after every iteration, in ascending order; returns a handle.
    int addObserver(int order, std::function<void()> fn);
    void removeObserver(int handle);

    // Timers are kept by the loop while valid.
    void addTimer(const std::shared_ptr<Timer>& t);
    void removeTimer(const Timer* t);
    size_t timerCount() const { return timers_.size(); }
    // The earliest fire date of a running timer, or +infinity.
    double nextFireDate() const;
    // The running timer that fires next (leaving decorative ones out unless asked), or nullptr.
    std::shared_ptr<Timer> nextTimer(bool includeDecorative = true) const;
    bool hasPendingTasks();

private:
    RunLoop();
    void wake();
    void fireDueTimers();
    void fireTimer(const std::shared_ptr<Timer>& t);
    bool runTasks();
    void runObservers();
    void waitForIo(double maxWait);
    void runIteration(double maxWait, const std::function<bool()>* done);

    std::shared_ptr<Clock> clock_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::mutex taskMutex_;
    std::condition_variable taskCv_;
    std::deque<std::function<void()>> tasks_;
    Poller* poller_ = nullptr;
    struct Observer {
        int order;
        int handle;
        std::function<void()> fn;
    };
    std::vector<Observer> observers_;
    int nextHandle_ = 1;
    std::atomic<bool> stopped_{false};
    std::atomic<int> outsideWork_{0};
    // The thread in the loop's latest iteration. A wake from it needs no signal through the
    // poller: it is not waiting, and its next wait is made not to block instead.
    std::atomic<std::thread::id> loopThread_{};
    std::atomic<bool> wakePending_{false};
    uint64_t timerSeq_ = 0;
    friend class Timer;
};

}  // namespace fnd
