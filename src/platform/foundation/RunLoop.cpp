/*
 * Runs timers, posted tasks, I/O and observers in turns on one thread, on either a real clock or
 * one moved by hand. The plain runs repeat runIteration(); advance() steps a manual clock from one
 * fire date to the next, and runVirtualUntil() chooses between waiting in real time and jumping
 * ahead. Other threads reach the loop through the task queue, which has a mutex, and through
 * atomic flags and counts. Timers and observers have no lock and belong to the loop's thread.
 */
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/foundation/LoopWork.h"
#include "platform/foundation/Timer.h"

namespace fnd {

namespace {
std::uint64_t loopWork = 0;  // main thread only
}  // namespace

std::uint64_t loopWorkCount() { return loopWork; }

double RealClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

RunLoop::RunLoop() : clock_(std::make_shared<RealClock>()) {}

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

void RunLoop::resetMain() {
    RunLoop& l = main();
    auto timers = std::move(l.timers_);
    l.timers_.clear();
    // Code may still hold these timers; marked invalid, they are passed over if they sit in a
    // batch being fired.
    for (auto& t : timers) t->valid_ = false;
    // Dropped outside the lock: a dropped hand-back ends its job's count as it goes.
    decltype(l.tasks_) dropped;
    {
        std::lock_guard<std::mutex> g(l.taskMutex_);
        dropped.swap(l.tasks_);
    }
    dropped.clear();
    l.clock_ = std::make_shared<RealClock>();
    l.stopped_ = false;
}

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    double before = clock_->now();
    clock_ = std::move(clock);
    // Keep running timers at the same distance from now on the new clock.
    double shift = clock_->now() - before;
    // If the old clock reads 100 and the new one 3, the shift is -97, and a timer due at 105
    // becomes due at 8, still 5 seconds away.
    for (auto& t : timers_) t->fireDate_ += shift;
}

std::shared_ptr<ManualClock> RunLoop::manualClock() const {
    return clock_->isManual() ? std::static_pointer_cast<ManualClock>(clock_) : nullptr;
}

void RunLoop::post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> g(taskMutex_);
        tasks_.push_back(std::move(task));
    }
    wake();
}

void RunLoop::wake() {
    if (poller_) {
        if (std::this_thread::get_id() == loopThread_.load(std::memory_order_relaxed))
            wakePending_.store(true, std::memory_order_relaxed);
        else
            poller_->wake();
    }
    taskCv_.notify_all();
}

bool RunLoop::hasPendingTasks() {
    std::lock_guard<std::mutex> g(taskMutex_);
    return !tasks_.empty();
}

void RunLoop::addTimer(const std::shared_ptr<Timer>& t) {
    // Adding a timer twice changes nothing. The sequence number given below decides the order of
    // timers due at the same moment.
    if (std::find(timers_.begin(), timers_.end(), t) != timers_.end()) return;
    t->seq_ = ++timerSeq_;
    timers_.push_back(t);
}

void RunLoop::removeTimer(const Timer* t) {
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [t](const std::shared_ptr<Timer>& x) { return x.get() == t; }),
        timers_.end());
}

double RunLoop::nextFireDate() const {
    // Infinity lets callers compare the result directly when no timer is running.
    double d = std::numeric_limits<double>::infinity();
    for (auto& t : timers_)
        if (t->valid_ && !t->paused_) d = std::min(d, t->fireDate_);
    return d;
}

std::shared_ptr<Timer> RunLoop::nextTimer(bool includeDecorative) const {
    std::shared_ptr<Timer> best;
    for (auto& t : timers_)
        if (t->valid_ && !t->paused_ && (includeDecorative || !t->decorative) &&
            (!best || t->fireDate_ < best->fireDate_))
            best = t;
    return best;
}

void RunLoop::fireTimer(const std::shared_ptr<Timer>& t) {
    // Checked again here because an earlier timer in the same batch may have invalidated or paused
    // this one.
    if (!t->valid_ || t->paused_) return;
    if (t->repeats_) {
        // The floor keeps a zero interval from dividing by zero below, or from leaving the fire
        // date in place and trapping advance() in its loop.
        double step = std::max(t->interval_, 1e-4);
        t->fireDate_ += step;
        double now = clock_->now();
        // A real clock that fell behind skips the missed ticks.
        if (t->fireDate_ <= now) t->fireDate_ += std::ceil((now - t->fireDate_) / step + 1e-9) * step;
    } else {
        t->valid_ = false;
        removeTimer(t.get());
    }
    ++loopWork;
    auto block = t->block_;  // the block may invalidate or release the timer
    if (block) block(*t);
}

void RunLoop::fireDueTimers() {
    double now = clock_->now();
    // A snapshot, since blocks change timers_ as they run. A timer added by a block waits for a
    // later pass even if it is already due.
    std::vector<std::shared_ptr<Timer>> due;
    for (auto& t : timers_)
        if (t->valid_ && !t->paused_ && t->fireDate_ <= now) due.push_back(t);
    std::sort(due.begin(), due.end(), [](auto& a, auto& b) {
        return a->fireDate_ != b->fireDate_ ? a->fireDate_ < b->fireDate_ : a->seq_ < b->seq_;
    });
    for (auto& t : due) fireTimer(t);
}

bool RunLoop::runTasks() {
    std::unique_lock<std::mutex> g(taskMutex_);
    if (tasks_.empty()) return false;  // most iterations: no queue made and dropped
    std::deque<std::function<void()>> batch;
    // Taking the whole queue and unlocking lets tasks post more without deadlock; what they post
    // waits for the next call.
    batch.swap(tasks_);
    g.unlock();
    loopWork += batch.size();
    for (auto& task : batch) task();
    return !batch.empty();
}

void RunLoop::runObservers() {
    // Observers may add or remove others while running: new ones wait for the next round, and
    // removed ones are skipped by handle.
    auto copy = observers_;
    for (auto& o : copy) {
        bool still =
            std::any_of(observers_.begin(), observers_.end(), [&](const Observer& x) { return x.handle == o.handle; });
        if (still) o.fn();
    }
}

void RunLoop::waitForIo(double maxWait) {
    if (maxWait > 0) {
        if (hasPendingTasks()) maxWait = 0;
        if (!clock_->isManual()) {
            double next = nextFireDate() - clock_->now();
            // Asked to wait 1 second with a timer due in 0.2, the loop waits 0.2.
            if (next < maxWait) maxWait = std::max(0.0, next);
        } else if (nextFireDate() <= clock_->now()) {
            // A manual clock stands still during the wait, so only a timer that is already due
            // shortens it.
            maxWait = 0;
        }
    }
    if (poller_) {
        if (wakePending_.exchange(false, std::memory_order_relaxed)) maxWait = 0;
        // Polls even with a wait of zero, so finished I/O is delivered while the loop is busy.
        poller_->poll(std::max(0.0, maxWait));
        return;
    }
    if (maxWait <= 0) return;
    std::unique_lock<std::mutex> lk(taskMutex_);
    // The predicate is tested before sleeping, so a task posted just before this point is not
    // missed.
    taskCv_.wait_for(lk, std::chrono::duration<double>(maxWait), [this] { return !tasks_.empty() || stopped_.load(); });
}

void RunLoop::runOnce(double maxWait) { runIteration(maxWait, nullptr); }

void RunLoop::runIteration(double maxWait, const std::function<bool()>* done) {
    loopThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    fireDueTimers();
    bool ranTasks = runTasks();
    // What the caller waits for came with the tasks (a reply handed back): the iteration ends
    // without waiting.
    if (!(done && ranTasks && (*done)())) waitForIo(maxWait);
    runObservers();
}

bool RunLoop::runUntil(const std::function<bool()>& done, double realTimeout) {
    using namespace std::chrono;
    // The steady clock measures real time whatever the loop's own clock does or the system time is
    // set to.
    auto end = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(realTimeout));
    while (!done()) {
        auto left = duration<double>(end - steady_clock::now()).count();
        if (left <= 0) return done();
        // The short cap has done() asked again about every 0.05 seconds, even if its answer
        // changes without waking the loop.
        runIteration(std::min(left, 0.05), &done);
    }
    return true;
}

void RunLoop::runUntilDate(double date) {
    if (clock_->isManual()) {
        double left = date - clock_->now();
        if (left > 0)
            advance(left);
        else
            runOnce(0);
        return;
    }
    while (clock_->now() < date && !stopped_) runOnce(date - clock_->now());
}

void RunLoop::run() {
    // Lets the loop be run again after an earlier stop().
    stopped_ = false;
    while (!stopped_) runOnce(1.0);
}

void RunLoop::advance(double seconds) {
    auto manual = manualClock();
    if (!manual) return;
    double target = manual->now() + std::max(0.0, seconds);
    for (;;) {
        // Tasks go first because they may schedule timers that fall within the span.
        runTasks();
        double next = nextFireDate();
        if (next > target) break;
        // The clock stops at each fire date, so a block sees its own due time as now. From 0,
        // advance(10) fires a 3-second repeating timer at 3, 6 and 9, then ends at 10. An overdue
        // timer fires without moving the clock back.
        if (next > manual->now()) manual->set(next);
        fireDueTimers();
        runTasks();
        runObservers();
    }
    manual->set(target);
    // One full iteration at the target time, so I/O is polled and observers see the final clock
    // value.
    runOnce(0);
}

void RunLoop::endOutsideWork() {
    // Lowered before the wake, so the woken loop reads the new count.
    outsideWork_.fetch_sub(1);
    wake();
}

bool RunLoop::isIdle() { return outsideWork_.load() == 0 && !hasPendingTasks(); }

bool RunLoop::runVirtualUntil(const std::function<bool()>& done, double appTimeout, double realTimeout) {
    auto manual = manualClock();
    if (!manual) return runUntil(done, realTimeout);
    using namespace std::chrono;
    // Two separate limits: this one is in clock time and bounds the jumps, while realEnd bounds
    // the real time spent waiting for outside work.
    const double deadline = manual->now() + std::max(0.0, appTimeout);
    const auto realEnd = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(realTimeout));
    for (;;) {
        runOnce(0);
        if (done()) return true;
        if (!isIdle()) {
            // Waiting on a reply: time stands still until it arrives.
            if (steady_clock::now() >= realEnd) return done();
            // Queued tasks need no wait, as the runOnce(0) at the top of the loop takes them.
            if (!hasPendingTasks()) runOnce(0.05);
            continue;
        }
        double next = nextFireDate();
        // Also true when no timer is running, since next is then infinite. With the deadline at
        // 105 and the next timer at 107, the clock moves to 105 and done() gets a last say.
        if (next > deadline) {
            if (manual->now() < deadline) advance(deadline - manual->now());
            return done();
        }
        // For an overdue timer the difference is negative; advancing by zero still fires it.
        advance(std::max(0.0, next - manual->now()));
    }
}

void RunLoop::setPoller(Poller* poller) { poller_ = poller; }

int RunLoop::addObserver(int order, std::function<void()> fn) {
    int h = nextHandle_++;
    observers_.push_back({order, h, std::move(fn)});
    // A stable sort keeps observers of equal order in the order they were added.
    std::stable_sort(observers_.begin(), observers_.end(),
                     [](const Observer& a, const Observer& b) { return a.order < b.order; });
    return h;
}

void RunLoop::removeObserver(int handle) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [handle](const Observer& o) { return o.handle == handle; }),
                     observers_.end());
}

// Timer

Timer::Timer(double interval, bool repeats, Block block)
    : interval_(interval), repeats_(repeats), block_(std::move(block)) {}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Block block) {
    auto t = std::make_shared<Timer>(interval, repeats, std::move(block));
    auto& loop = RunLoop::main();
    t->fireDate_ = loop.now() + std::max(0.0, interval);
    // The loop's reference keeps the timer alive, so the caller may ignore the returned pointer.
    loop.addTimer(t);
    return t;
}

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    RunLoop::main().removeTimer(this);  // may release this timer's last owner only after return
}

void Timer::setFireDate(double date) { fireDate_ = date; }

void Timer::pause() {
    if (!valid_ || paused_) return;
    paused_ = true;
    // Due at 20 and paused at 15, a timer keeps 5 seconds; resumed at 40, it fires at 45. If it
    // was overdue when paused, the negative remainder becomes zero on resuming.
    remaining_ = fireDate_ - RunLoop::main().now();
}

void Timer::resume() {
    if (!valid_ || !paused_) return;
    paused_ = false;
    fireDate_ = RunLoop::main().now() + std::max(0.0, remaining_);
}

void Timer::fire() {
    if (!valid_) return;
    // Invalidating drops the loop's reference, which may be the last one; this keeps the timer
    // alive until its block returns. The timer must already be owned by a shared_ptr.
    auto keep = std::static_pointer_cast<Timer>(shared_from_this());
    auto block = block_;
    // A repeating timer keeps its fire date, so firing by hand does not shift its schedule.
    if (!repeats_) invalidate();
    if (block) block(*this);
}

}  // namespace fnd
