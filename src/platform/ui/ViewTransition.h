#pragma once
#include <functional>
#include <memory>

namespace ui {

class View;

// The flip-from-right transition of one view: it turns edge-on over the first half of the duration,
// takes the changes (a new picture) while edge-on and turns back over the second half, so the
// changed view comes out of the turn. The completion gets whether both halves ran to their end.
void transitionFlipFromRight(const std::shared_ptr<View>& view, double duration, int options,
                             const std::function<void()>& changes,
                             std::function<void(bool finished)> completion = nullptr);

}  // namespace ui
