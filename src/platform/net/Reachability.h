#pragma once
#include <functional>
#include <memory>
#include <optional>

namespace fnd {
class Timer;
}

namespace net {

// Network reachability as the app sees it. Nothing remote is probed: the
// network counts as reachable while a non-loopback interface is up.
class Reachability {
public:
    enum class Status { Unknown, NotReachable, ReachableViaWiFi };
    using Block = std::function<void(Status)>;

    static Reachability& shared();

    Reachability();
    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    // Checks now, then every checkInterval seconds of the main loop's clock.
    void start(double checkInterval = 5);
    void stop();
    bool isRunning() const { return running_; }

    // Unknown until started (or forced).
    Status status() const { return status_; }
    bool isReachable() const { return status_ == Status::ReachableViaWiFi; }

    // Called on the main loop whenever the status changes.
    void setStatusChangeBlock(Block block) { block_ = std::move(block); }

    // Tests: pins the status (nullopt returns to what the interfaces say).
    void forceStatus(std::optional<Status> status);
    // Looks at the interfaces again now.
    void refresh();

    // What the interfaces say right now.
    static Status interfaceStatus();
    // Tests: stands in for the interfaces (nullptr: the machine's own), so the monitor itself runs.
    static void setInterfaceProbe(std::function<Status()> probe);

private:
    void update(Status s);

    Status status_ = Status::Unknown;
    std::optional<Status> forced_;
    bool running_ = false;
    Block block_;
    std::shared_ptr<fnd::Timer> timer_;
};

}  // namespace net
