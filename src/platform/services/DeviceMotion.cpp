#include "platform/services/DeviceMotion.h"

#include <map>

#include "platform/services/ServiceLog.h"

namespace sdk {

namespace {

struct MotionObservers {
    std::map<int, DeviceMotion::Observer> observers;
    int next = 1;
};

MotionObservers& motionObservers() {
    // Never destroyed: services that outlive static destruction still unregister.
    static auto* o = new MotionObservers;
    return *o;
}

}  // namespace

int DeviceMotion::addObserver(Observer observer) {
    auto& o = motionObservers();
    int handle = o.next++;
    o.observers[handle] = std::move(observer);
    return handle;
}

void DeviceMotion::removeObserver(int handle) { motionObservers().observers.erase(handle); }

void DeviceMotion::shake(double acceleration) {
    ServiceLog::record("motion.shake");
    // Observers may register or leave while they are told.
    auto copy = motionObservers().observers;
    for (auto& [handle, observer] : copy)
        if (motionObservers().observers.count(handle) && observer) observer(acceleration);
}

void DeviceMotion::reset() { motionObservers().observers.clear(); }

}  // namespace sdk
