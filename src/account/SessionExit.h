#pragma once
#include <memory>

#include "account/SessionStart.h"

namespace ui {
class NavigationController;
}

// Leaves the modal sign-in the way a session start decided.
class SessionExit {
public:
    // Answers false when the session was refused (the screen shows the message).
    static bool leave(const SessionStart::Outcome& outcome, const std::shared_ptr<ui::NavigationController>& nav);
};
