#pragma once
#include <memory>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/gfx/Rect.h"

namespace ui {

class View;
class Window;
class GestureRecognizer;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen, followed from down to up. Locations are kept in
// window coordinates and converted on request.
class Touch : public fnd::Object {
    FND_CREATE(Touch)
public:
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
    double timestamp = 0;
    gfx::Point locationInWindow;
    gfx::Point previousLocationInWindow;
    std::weak_ptr<View> view;  // the hit-tested view, fixed at touch down
    std::weak_ptr<Window> window;
    // Recognizers that see this touch, nearest view first.
    std::vector<std::weak_ptr<GestureRecognizer>> gestureRecognizers;
    // Set once the view got touchesCancelled because a recognizer took the touch.
    bool cancelledForView = false;
    bool deliveredToView = false;
    // Began on the status bar, which keeps it from the app's views.
    bool onStatusBar = false;

    // In the coordinates of view (window coordinates when null).
    gfx::Point locationInView(const View* view) const;
    gfx::Point previousLocationInView(const View* view) const;
};

}  // namespace ui
