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
        const bool animating = ca::Layer::animatingLayerCount() > 0;
        // The tick after the last animation ended shows where it left its layers: the last frame
        // drawn while it ran showed them a little short of there.
        bool need = first_ || input || work != seen_ + 1 || animating || animatedLast_;
        first_ = false;
        seen_ = work;
        animatedLast_ = animating;
        return need;
    }

private:
    std::uint64_t seen_ = 0;
    bool first_ = true;
    bool animatedLast_ = false;
};
