#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class Button;

struct MenuItem {
    std::string title;
    std::function<void()> action;
};

// The one edit menu: a dark bar of titled items shown above a target
// rectangle in the key window. Choosing an item hides the menu and runs it;
// a tap elsewhere hides it.
class MenuController {
public:
    static MenuController& shared();
    void reset();

    void setMenuItems(std::vector<MenuItem> items) { items_ = std::move(items); }
    const std::vector<MenuItem>& menuItems() const { return items_; }
    // rect in view's coordinates.
    void setTargetRect(const gfx::Rect& rect, const std::shared_ptr<View>& view);
    void setMenuVisible(bool visible, bool animated = false);
    bool isMenuVisible() const { return static_cast<bool>(bar_); }
    // The bar's buttons while visible (for the driver and tests).
    std::vector<std::shared_ptr<Button>> itemButtons() const;
    std::function<void()> onHide;

private:
    MenuController() = default;
    void choose(size_t index);
    std::vector<MenuItem> items_;
    gfx::Rect target_;
    std::weak_ptr<View> targetView_;
    std::shared_ptr<View> overlay_, bar_;
};

}  // namespace ui
