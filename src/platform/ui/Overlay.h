#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class View;
class ViewController;
class Window;

// Views over the whole window shown for a screen (a page grown from its picture, a sheet, a pop-up):
// back closes the latest one still up before the screen itself goes, and none stays once the screen
// has left its container or been dismissed. `close` puts the view away as its own tap does; without
// one it is taken off the window (with the controller whose view it is, if any). `with` are views put on the window
// beside it (its dimming) that leave with it.
void addOverlay(const ViewController& screen, const std::shared_ptr<View>& overlay,
                std::function<void()> close = nullptr, std::vector<std::shared_ptr<View>> with = {});
// Back: closes the screen's latest overlay still up; false when there is none.
bool closeOverlay(const ViewController& screen);
// Takes every overlay of the screen and of its children off the window at once.
void removeOverlays(const ViewController& screen);

// The screen a member sees on the window: the top presented controller, through the navigation
// stacks it shows, to the screen on top. Null when the window has no controller.
std::shared_ptr<ViewController> shownScreen(const Window& window);
// The screen a view lies in: its nearest controller, or the one that holds it inside a screen.
std::shared_ptr<ViewController> screenOf(const View& view);
// For views that put themselves on the window without knowing their screen: ties `overlay`, already
// on a window, to the screen shown there.
void addOverlayToShownScreen(const std::shared_ptr<View>& overlay, std::function<void()> close = nullptr,
                             std::vector<std::shared_ptr<View>> with = {});

}  // namespace ui
