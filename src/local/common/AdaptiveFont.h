#pragma once
#include <vector>

#include "platform/gfx/Font.h"

// One of up to three sizes chosen by the main screen's height, read at each call: with three
// values the first up to 568 points, the second up to 667, the third above; with two the first up
// to 568, else the second; one value is itself; none or more than three give 0. Each value is
// taken at single precision.
double adaptiveFontSize(const std::vector<double>& values);
// The system font of that size.
gfx::Font adaptiveSystemFont(const std::vector<double>& values);
