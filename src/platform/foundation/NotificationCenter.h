#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace fnd {

struct Notification {
    std::string name;
    std::shared_ptr<void> object;
    Value userInfo;
};

// Synchronous notifications. Observers are held weakly: an observer that has
// gone away is skipped and dropped; a token removes its own registration.
class NotificationCenter {
public:
    using Block = std::function<void(const Notification&)>;
    using Token = std::shared_ptr<int>;

    static NotificationCenter& defaultCenter();

    // Registration lives while the observer lives (or until removeObserver).
    void addObserver(const std::shared_ptr<void>& observer, const std::string& name, Block block);
    // Registration lives while the returned token is held.
    [[nodiscard]] Token addObserver(const std::string& name, Block block);

    void removeObserver(const void* observer);
    void removeObserver(const void* observer, const std::string& name);

    void post(const std::string& name, std::shared_ptr<void> object = nullptr, Value userInfo = Value());
    void post(const Notification& n);

    size_t observerCount(const std::string& name) const;
    void reset();

private:
    struct Entry {
        std::string name;
        std::weak_ptr<void> owner;
        const void* key;
        std::shared_ptr<Block> block;
    };
    std::vector<Entry> entries_;
};

}  // namespace fnd
