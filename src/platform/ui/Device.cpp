/*
 * Holds the one shared device and posts a notification when its orientation really changes.
 */
#include "platform/ui/Device.h"

#include "platform/foundation/NotificationCenter.h"

namespace ui {

Device& Device::current() {
    static Device device;
    return device;
}

void Device::setOrientation(DeviceOrientation o) {
    if (o == orientation_) return;
    // Stored before posting, so observers that ask for the orientation get the new one.
    orientation_ = o;
    fnd::NotificationCenter::defaultCenter().post(kDeviceOrientationDidChangeNotification);
}

}  // namespace ui
