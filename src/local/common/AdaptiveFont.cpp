/*
 * Picks a font size by the height of the main screen and wraps it in a system font.
 */
#include "local/common/AdaptiveFont.h"

#include "core/views/MainScreen.h"

double adaptiveFontSize(const std::vector<double>& values) {
    const double h = mainScreenBounds().height();
    // The detour through float drops digits beyond single precision, so 0.1 comes back as about
    // 0.1000000015, while whole sizes such as 15 are unchanged.
    auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    switch (values.size()) {
        case 1:
            return single(values[0]);
        case 2:
            return single(h <= 568 ? values[0] : values[1]);
        case 3:
            return single(h <= 568 ? values[0] : (h <= 667 ? values[1] : values[2]));
        default:
            return 0;
    }
}

gfx::Font adaptiveSystemFont(const std::vector<double>& values) { return gfx::Font::system(adaptiveFontSize(values)); }
