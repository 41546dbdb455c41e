/*
 * Points are converted at each call, so the answer follows a view that moves while the finger is
 * down.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/View.h"

namespace ui {

gfx::Point Touch::locationInView(const View* v) const {
    return v ? v->convertPointFromWindow(locationInWindow) : locationInWindow;
}

gfx::Point Touch::previousLocationInView(const View* v) const {
    return v ? v->convertPointFromWindow(previousLocationInWindow) : previousLocationInWindow;
}

}  // namespace ui
