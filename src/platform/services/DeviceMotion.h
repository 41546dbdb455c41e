#pragma once
#include <functional>

namespace sdk {

// The device's accelerometer as outside services watch it (the share
// service's shake-to-share). The stand-in is shaken by tests and the
// simulator; observers get the peak acceleration in g.
class DeviceMotion {
public:
    using Observer = std::function<void(double acceleration)>;
    static int addObserver(Observer observer);
    static void removeObserver(int handle);
    static void shake(double acceleration = 2.0);
    static void reset();
};

}  // namespace sdk
