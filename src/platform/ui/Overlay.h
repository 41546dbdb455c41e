#pragma once
#include <functional>
#include <memory>

namespace ui {

class View;
class ViewController;

// Views over the whole window shown for a screen (a page grown from its picture, a sheet, a pop-up):
// back closes the latest one still up before the screen itself goes, and none stays once the screen
// has left its container or been dismissed. `close` puts the view away as its own tap does; without
// one it is taken off the window.
void addOverlay(const ViewController& screen, const std::shared_ptr<View>& overlay,
                std::function<void()> close = nullptr);
// Back: closes the screen's latest overlay still up; false when there is none.
bool closeOverlay(const ViewController& screen);
// Takes every overlay of the screen and of its children off the window at once.
void removeOverlays(const ViewController& screen);

}  // namespace ui
