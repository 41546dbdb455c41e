/*
 * Shows a bar of item buttons inside an overlay that covers the key window. Whoever uses it sets
 * the items and target first, then makes the menu visible. Hiding drops the overlay and bar
 * together, and bar_ being set is what marks the menu as shown.
 */
#include "platform/ui/MenuController.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
constexpr double kMenuHeight = 36;
constexpr double kMenuArrowGap = 6;
}  // namespace

MenuController& MenuController::shared() {
    static MenuController m;
    return m;
}

// Hides before clearing onHide, so a menu still on screen reports its dismissal.
void MenuController::reset() {
    setMenuVisible(false);
    items_.clear();
    onHide = nullptr;
    targetView_.reset();
}

void MenuController::setTargetRect(const gfx::Rect& rect, const std::shared_ptr<View>& view) {
    target_ = rect;
    targetView_ = view;
}

std::vector<std::shared_ptr<Button>> MenuController::itemButtons() const {
    std::vector<std::shared_ptr<Button>> out;
    if (!bar_) return out;
    for (auto& v : bar_->subviews())
        if (auto b = std::dynamic_pointer_cast<Button>(v)) out.push_back(b);
    return out;
}

void MenuController::setMenuVisible(bool visible, bool) {
    if (!visible) {
        // Already hidden, so onHide is not run a second time.
        if (!bar_) return;
        overlay_->removeFromSuperview();
        overlay_.reset();
        bar_.reset();
        if (onHide) {
            // Runs from a copy, so the callback may replace or clear onHide.
            auto fn = onHide;
            fn();
        }
        return;
    }
    if (bar_ || items_.empty()) return;
    auto window = Application::shared().keyWindow();
    if (!window) return;
    auto tv = targetView_.lock();
    // Once the target view is gone, the rectangle is used as it stands.
    gfx::Rect inWindow = tv ? tv->convertRectTo(target_, nullptr) : target_;
    overlay_ = View::create(window->bounds());
    // A tap outside the bar dismisses the menu.
    auto dismiss = TapGestureRecognizer::create([](GestureRecognizer& g) {
        if (g.state() == GestureState::Ended) MenuController::shared().setMenuVisible(false);
    });
    overlay_->addGestureRecognizer(dismiss);
    bar_ = View::create();
    bar_->setBackgroundColor(gfx::Color::black().withAlpha(0.85));
    bar_->setCornerRadius(6);
    double x = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        auto b = Button::create();
        b->setTitleForState(items_[i].title, ControlStateBit::Normal);
        b->setFont(gfx::Font::system(14));
        gfx::Size s = b->sizeThatFits({0, 0});
        b->setFrame({x, 0, s.width + 24, kMenuHeight});
        b->addAction(ControlEvent::TouchUpInside, [i](Control&) { MenuController::shared().choose(i); });
        x += s.width + 24;
        bar_->addSubview(b);
    }
    gfx::Rect w = window->bounds();
    // Keeps 4 points at the sides: a 100-point bar over a target centred at 20 would start at -30
    // and moves to 4.
    double bx = std::clamp(inWindow.midX() - x / 2, 4.0, std::max(4.0, w.width() - x - 4));
    double by = inWindow.y() - kMenuHeight - kMenuArrowGap;
    // A target at y 50 gives 50 - 36 - 6 = 8, too near the top, so the bar goes below it.
    if (by < 20) by = inWindow.maxY() + kMenuArrowGap;
    bar_->setFrame({bx, by, x, kMenuHeight});
    overlay_->addSubview(bar_);
    window->addSubview(overlay_);
}

void MenuController::choose(size_t index) {
    if (index >= items_.size()) return;
    // Copied first, since onHide runs during hiding and may change the items.
    auto action = items_[index].action;
    setMenuVisible(false);
    if (action) action();
}

}  // namespace ui
