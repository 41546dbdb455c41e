#pragma once
#include <atomic>
#include <memory>

namespace fnd {

// Wall time in seconds since 1970-01-01 UTC. The app uses the real clock;
// tests use a manual one so that timed behaviour takes no real time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    virtual bool isManual() const { return false; }
};

class RealClock final : public Clock {
public:
    double now() const override;
};

// Set on the main thread; another thread (an in-process server playing a peer) may read it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 1767225600.0 /* 2026-01-01 08:00 Asia/Shanghai */) : t_(start) {}
    // Other threads (the in-process sandbox) may read it while the loop moves it.
    double now() const override { return t_.load(std::memory_order_relaxed); }
    bool isManual() const override { return true; }
    void set(double t) { t_.store(t, std::memory_order_relaxed); }

private:
    std::atomic<double> t_;
};

}  // namespace fnd
