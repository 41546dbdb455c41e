#pragma once
#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController&, ViewController&) { return true; }
    virtual void didSelectViewController(TabBarController&, ViewController&) {}
};

// Holds several screens and shows one at a time, full size; switching sends
// the disappear calls to the old one and the appear calls to the new one.
// It draws no bar: the app puts its own tab bar over the content.
class TabBarController : public ViewController {
    FND_CREATE(TabBarController)
public:
    TabBarController() = default;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& vcs);
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    std::shared_ptr<ViewController> selectedViewController() const;
    // Asks the delegate, then selects (the path a tap on a tab takes).
    bool selectFromUser(int index);
    std::weak_ptr<TabBarControllerDelegate> delegate;
    // Views the app keeps above the content (its tab bar).
    std::shared_ptr<View> overlayView;

    void loadView() override;
    void viewDidLayoutSubviews() override;

protected:
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() override;

private:
    void showSelected(const std::shared_ptr<ViewController>& old);
    std::vector<std::shared_ptr<ViewController>> tabs_;
    int selected_ = -1;
};

}  // namespace ui
