/*
 * Delivers named notifications by calling the registered blocks directly, before post() returns.
 * Registrations sit in one list in the order they were added, and each holds a weak reference to
 * its owner, so it lapses when the owner dies. Posting first sweeps lapsed entries, then takes a
 * snapshot of the matching ones and checks each again just before calling it. The list has no
 * lock.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace fnd {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter c;
    return c;
}

void NotificationCenter::addObserver(const std::shared_ptr<void>& observer, const std::string& name, Block block) {
    // The raw pointer is kept beside the weak one so that removal can compare addresses without
    // locking the owner.
    entries_.push_back({name, observer, observer.get(), std::make_shared<Block>(std::move(block))});
}

NotificationCenter::Token NotificationCenter::addObserver(const std::string& name, Block block) {
    auto token = std::make_shared<int>(0);
    entries_.push_back({name, token, token.get(), std::make_shared<Block>(std::move(block))});
    return token;
}

void NotificationCenter::removeObserver(const void* observer) {
    std::erase_if(entries_, [&](const Entry& e) { return e.key == observer; });
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    std::erase_if(entries_, [&](const Entry& e) { return e.key == observer && e.name == name; });
}

void NotificationCenter::post(const std::string& name, std::shared_ptr<void> object, Value userInfo) {
    post(Notification{name, std::move(object), std::move(userInfo)});
}

void NotificationCenter::post(const Notification& n) {
    std::erase_if(entries_, [](const Entry& e) { return e.owner.expired(); });
    // Observers may add or remove registrations while being told.
    std::vector<std::pair<std::weak_ptr<void>, std::shared_ptr<Block>>> targets;
    // Blocks added during this post are not in the snapshot, so they first hear the next one.
    for (auto& e : entries_)
        if (e.name == n.name) targets.emplace_back(e.owner, e.block);
    for (auto& target : targets) {
        // The strong reference keeps the observer alive until its block returns.
        auto alive = target.first.lock();
        if (!alive) continue;
        const auto& block = target.second;
        // The block's shared pointer identifies the registration, so one removed by an earlier
        // block in this same post is not called.
        bool still = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.block == block; });
        if (still) (*block)(n);
    }
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.name == name && !e.owner.expired(); });
}

void NotificationCenter::reset() { entries_.clear(); }

}  // namespace fnd
