#pragma once

namespace fnd {
class Timer;
}

namespace ui {

class View;

// A view's endless timer (a turning banner, a spinner) runs only while the view is in a window: a
// screen behind another tab or under a pushed one stops it, and it goes on where it stopped when
// the screen shows again. Called when the timer starts and from the view's didMoveToWindow.
void runWhileInWindow(const View& view, fnd::Timer* timer);

}  // namespace ui
