#pragma once
#include <filesystem>
#include <functional>
#include <memory>

namespace ui {
class Window;
}

// Shows the app's window in a desktop window: the mouse is the finger, keys
// go to the focused text field, Escape goes back (and closes the window when
// there is nothing to go back from), F12 saves a screenshot into shotDir and
// prints where. The window itself lives in a module loaded only here. When given, first runs once
// the window shows (a walk on the real clock, leaving the window where it ends).
// Returns the process exit status.
int runWindow(const std::shared_ptr<ui::Window>& window, const std::filesystem::path& shotDir,
              const std::function<void()>& first = nullptr);
