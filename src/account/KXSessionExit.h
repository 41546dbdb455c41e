#pragma once
#include <memory>

#include "account/KXSessionStart.h"

namespace ui {
class NavigationController;
}

// Leaves the modal sign-in the way a session start decided.
class KXSessionExit {
public:
    // Answers false when the session was refused (the screen shows the message).
    static bool leave(const KXSessionStart::Outcome& outcome, const std::shared_ptr<ui::NavigationController>& nav);
};
