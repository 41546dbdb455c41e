#pragma once
#include <functional>

#include "platform/foundation/Value.h"

// A screen opened by name (ScreenRegistry) that hands a value back to its opener, such as a
// picked date. The opener sets `onResult` after making the screen; the screen calls it once the
// member has chosen. The value's keys are listed beside the screen's name (kit/ScreenNames.h).
class ScreenResultSource {
public:
    virtual ~ScreenResultSource() = default;
    std::function<void(const fnd::Value& result)> onResult;
};
