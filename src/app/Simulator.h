#pragma once
#include <filesystem>
#include <memory>

namespace ui {
class Window;
}

// Shows the app's window in a desktop window at scale 2: the mouse is the
// finger, keys go to the focused text field, Escape goes back, F12 saves a
// screenshot into shotDir. Returns the process exit status.
int runWindow(const std::shared_ptr<ui::Window>& window, const std::filesystem::path& shotDir);
