/*
 * Keeps one shared brightness value, clamped to its range when set.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

namespace ui {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

void Screen::setBrightness(double value) { brightness_ = std::clamp(value, 0.0, 1.0); }

}  // namespace ui
