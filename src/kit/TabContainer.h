#pragma once
#include <cstdint>
#include <memory>

namespace ui {
class NavigationController;
}

// What a tab's root screen may ask of the tab container that holds it. The shell's tab container
// implements it; tab roots hold it weakly as their `baseViewController`.
class TabContainer {
public:
    virtual ~TabContainer() = default;
    virtual void setTabbarShow(bool show) = 0;
    virtual void setCurrentSelectIndex(uint64_t index) = 0;
    virtual uint64_t currentSelectIndex() const = 0;
    // The red dot of one tab.
    virtual void setStatusAtIndex(bool status, uint64_t index) = 0;
    // The navigation stack of one tab (screens that rebuild another tab's stack), when there is one.
    virtual std::shared_ptr<ui::NavigationController> navigationControllerAt(uint64_t index) const { return nullptr; }
};
