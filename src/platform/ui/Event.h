#pragma once
#include <memory>
#include <vector>

#include "platform/ui/Responder.h"

namespace ui {

class View;
class GestureRecognizer;

enum class EventType { Touches, Motion, RemoteControl };
enum class EventSubtype { None, MotionShake };

// One delivery of touches to a window: the touches that changed and the
// moment. allTouches holds every touch that is down.
class Event {
public:
    EventType type = EventType::Touches;
    EventSubtype subtype = EventSubtype::None;
    double timestamp = 0;
    Touches touches;     // those whose phase changed in this event
    Touches allTouches;  // every touch currently down (plus those that ended now)

    Touches touchesForView(const View* v) const;
    Touches touchesForGestureRecognizer(const GestureRecognizer* g) const;
};

}  // namespace ui
