#pragma once

namespace ui {

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

// Posted (object: none) each time the device is turned to another orientation.
inline constexpr const char* kDeviceOrientationDidChangeNotification = "DeviceOrientationDidChangeNotification";

// The device as the app sees it: its physical orientation, which the simulator and tests turn.
class Device {
public:
    static Device& current();
    DeviceOrientation orientation() const { return orientation_; }
    // Turns the device; a change posts kDeviceOrientationDidChangeNotification.
    void setOrientation(DeviceOrientation o);
    // Back to portrait without a notification (tests).
    void reset() { orientation_ = DeviceOrientation::Portrait; }

private:
    DeviceOrientation orientation_ = DeviceOrientation::Portrait;
};

}  // namespace ui
