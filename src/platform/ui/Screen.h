#pragma once

namespace ui {

// The device's display as the app may set it: its brightness, 0 to 1. Screens that show a code to
// be scanned raise it while they are up.
class Screen {
public:
    static Screen& main();
    double brightness() const { return brightness_; }
    // Kept within 0 and 1.
    void setBrightness(double value);
    // The display's own level again (tests).
    void reset() { brightness_ = kDefaultBrightness; }

    static constexpr double kDefaultBrightness = 0.5;

private:
    double brightness_ = kDefaultBrightness;
};

}  // namespace ui
