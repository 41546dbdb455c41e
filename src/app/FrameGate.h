#pragma once
#include <cstdint>

#include "platform/ca/Layer.h"
#include "platform/foundation/LoopWork.h"

// Whether the desktop window has anything new to show. What the app shows changes only when the
// loop runs something (a timer, a task: a reply's completion is one), when a touch or a key comes in,
// or while an animation runs; a screen where nothing moves is drawn once, not at every tick.
class FrameGate {
public:
    // Asked from the frame timer's own tick, which the loop counts as one piece of work.
    bool needsFrame(bool input) {
        std::uint64_t work = fnd::loopWorkCount();
        bool need = first_ || input || work != seen_ + 1 || ca::Layer::animatingLayerCount() > 0;
        first_ = false;
        seen_ = work;
        return need;
    }

private:
    std::uint64_t seen_ = 0;
    bool first_ = true;
};
