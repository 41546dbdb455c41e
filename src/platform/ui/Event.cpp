/*
 * Picks out of an event's allTouches those that belong to a given view or gesture recognizer, in
 * their original order. Ownership is compared by pointer through weak references, so nothing is
 * kept alive.
 */
#include "platform/ui/Event.h"

#include <algorithm>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace ui {

Touches Event::touchesForView(const View* v) const {
    Touches out;
    for (auto& t : allTouches)
        if (t->view.lock().get() == v) out.push_back(t);
    return out;
}

Touches Event::touchesForGestureRecognizer(const GestureRecognizer* g) const {
    Touches out;
    for (auto& t : allTouches)
        for (auto& w : t->gestureRecognizers)
            if (w.lock().get() == g) {
                // One match is enough; stopping here keeps a touch from being listed twice.
                out.push_back(t);
                break;
            }
    return out;
}

}  // namespace ui
