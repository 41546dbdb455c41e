/*
 * Samples the machine's network interfaces on a repeating timer and reports changes of status.
 * Timer ticks and manual calls both go through refresh(), which hands the result of
 * interfaceStatus() to update(), where the status is written and the block called. A forced status
 * stops the sampling from having any effect until it is lifted.
 */
#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/foundation/Timer.h"

namespace net {

Reachability& Reachability::shared() {
    static Reachability r;
    return r;
}

Reachability::Reachability() = default;

Reachability::~Reachability() {
    if (timer_) timer_->invalidate();
}

namespace {
std::function<Reachability::Status()>& probe() {
    static std::function<Reachability::Status()> p;
    return p;
}
}  // namespace

void Reachability::setInterfaceProbe(std::function<Status()> p) { probe() = std::move(p); }

Reachability::Status Reachability::interfaceStatus() {
    if (probe()) return probe()();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Status::NotReachable;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // An entry can come without an address, and reading its family would dereference null.
        if (!i->ifa_addr) continue;
        int family = i->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        unsigned flags = i->ifa_flags;
        // Loopback is excluded because it is normally up even on a machine with no network.
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up ? Status::ReachableViaWiFi : Status::NotReachable;
}

void Reachability::start(double checkInterval) {
    if (running_) return;
    running_ = true;
    refresh();
    // The block holds this raw: the timer is invalidated in stop() and the destructor.
    timer_ = fnd::Timer::scheduled(checkInterval > 0 ? checkInterval : 5, true, [this](fnd::Timer&) { refresh(); });
}

void Reachability::stop() {
    // status_ keeps its last value; only the sampling ends.
    running_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void Reachability::forceStatus(std::optional<Status> status) {
    forced_ = status;
    if (forced_)
        update(*forced_);
    else
        update(running_ ? interfaceStatus() : Status::Unknown);
}

void Reachability::refresh() {
    if (forced_) return;
    if (running_) update(interfaceStatus());
}

void Reachability::update(Status s) {
    // An unchanged result ends here, so steady polling does not call the block.
    if (s == status_) return;
    status_ = s;
    if (block_) {
        auto block = block_;  // the block may replace itself
        block(s);
    }
}

}  // namespace net
