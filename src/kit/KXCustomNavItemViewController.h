#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "kit/KXCustomTitleViewController.h"
#include "platform/gfx/Color.h"

namespace ui {
class BarButtonItem;
class NavigationController;
}  // namespace ui

// The base of nearly every screen: bar theme, left item (back or cancel),
// home item, back actions and the per-screen drag-back switch.
class KXCustomNavItemViewController : public KXCustomTitleViewController {
    FND_CREATE(KXCustomNavItemViewController)
public:
    // Plain initialiser: drag-back allowed.
    KXCustomNavItemViewController();
    // Interface-file initialiser: drag-back stays off until the screen sets it.
    explicit KXCustomNavItemViewController(NibInit);

    int32_t leftItemType = 1;  // 1 back item on a pushed screen, 2 cancel button, other none
    uint64_t navbarTheme = 0;  // 0 default, 1 mall, 2 blue, 3 flower
    bool canDragBack = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setTitle(const std::string& t) override;

    void reloadNavbarTheme();
    virtual std::shared_ptr<ui::BarButtonItem> backItemBar();
    std::shared_ptr<ui::BarButtonItem> homeItemBar();
    std::optional<gfx::Color> navBarTitleColor() const;
    void setNavBarTitleColor(std::optional<gfx::Color> c) { storedTitleColor_ = c; }

    // Pops one screen (subclasses go elsewhere).
    virtual void backToRootViewController();
    // Pops to the tab's root.
    virtual void backToHomeViewController();
    // Called by the navigation controller just before a drag-back pops this screen.
    virtual void willSwipToBack() {}

    uint64_t getNavigationControllerTheme() const;
    void setNavigationControllerTheme(uint64_t theme);

    // The remembered theme of any navigation controller (0 when none was attached).
    static uint64_t themeOf(const ui::NavigationController& nav);

protected:
    std::shared_ptr<ui::BarButtonItem> backItemBar_;
    std::shared_ptr<ui::BarButtonItem> homeItemBar_;
    // A back button sending backToRootViewController, kept once made.
    std::shared_ptr<ui::BarButtonItem> makeBackItem(const char* normal, const char* highlighted);

private:
    void checkTheme();
    void addPendingBackItem();
    bool backItemPending_ = false;
    void applyTitleColor();
    std::optional<gfx::Color> storedTitleColor_;
};
