/*
 * Declares the container that owns the tab controllers, the bar items and the bar, and that acts
 * as the bar's delegate. Touches come in through the delegate methods and code through the
 * TabContainer methods, and both change tabs through setCurrentSelectIndexAnimated. The view must
 * be loaded before a tab is selected, since viewDidLoad fills the members the switch relies on.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "kit/KXNavigationController.h"
#include "kit/TabContainer.h"
#include "shell/KXTabbarBaseView.h"

class KXMallHomeViewController;

// The root of the running app: four tab roots, each in a KXNavigationController,
// one shown at a time under the drawn bar, with a red dot per tab.
class KXTabbarViewController : public ui::ViewController,
                               public RWBaseNavViewControllerDelegate,
                               public KXTabbarBaseViewDelegate,
                               public TabContainer {
    FND_CREATE(KXTabbarViewController)
public:
    static constexpr double kBarHeight = 48;  // design points, scaled by screen width / 320

    KXTabbarViewController() = default;

    // Index in this list is the tab number, and items follows the same order.
    std::vector<std::shared_ptr<KXNavigationController>> viewControllers;
    std::vector<std::shared_ptr<KXTabbarItem>> items;
    // Also the root of the first navigation controller; kept apart so that reloads and pushed
    // items can reach it directly.
    std::shared_ptr<KXMallHomeViewController> homeViewController;
    // The navigation controller whose view is on screen, not the root screen inside it. It changes
    // together with activeIndex.
    std::shared_ptr<ui::ViewController> currentViewController;
    std::shared_ptr<KXTabbarBaseView> tabbar;
    uint64_t activeIndex = 0;
    // The last state asked for; it means nothing until tabbarStateSet_ is true.
    bool showTabbar = false;

    void loadView() override;
    void viewDidLoad() override;

    void updateTitleView();
    void setTabbarShow(bool show) override;
    void handleRemoteNotifionInfo();
    void initTabbarItems();
    size_t indexForViewController(const ui::ViewController* vc) const;
    void setCurrentSelectIndexAnimated(uint64_t index, bool animated);
    void setCurrentSelectIndex(uint64_t index) override { setCurrentSelectIndexAnimated(index, true); }
    uint64_t currentSelectIndex() const override { return activeIndex; }
    void setStatusAtIndex(bool status, uint64_t index) override;
    std::shared_ptr<ui::NavigationController> navigationControllerAt(uint64_t index) const override;

    void updateWithDoubleClick(const std::shared_ptr<KXTabbarItem>& item) override;
    void didChangeTabbarItem(const std::shared_ptr<KXTabbarItem>& item) override;
    gfx::Image captureScreen(gfx::Image&& reuse) override;

protected:
    bool tabbarStateSet_ = false;
    std::vector<std::shared_ptr<ui::ViewController>> appearanceChildren() override;
};
