#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/ui/BarButtonItem.h"

namespace ui {

class View;

// What a screen shows in the navigation bar while it is on top.
class NavigationItem : public fnd::Object {
    FND_CREATE(NavigationItem)
public:
    NavigationItem() = default;

    const std::string& title() const { return title_; }
    void setTitle(std::string t);
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> v);

    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return left_.empty() ? nullptr : left_.back(); }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return right_.empty() ? nullptr : right_.back(); }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);

    // Shown on the next screen's back button when set.
    std::shared_ptr<BarButtonItem> backBarButtonItem;
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool h);

    // Called after any change (the bar showing the item refreshes).
    std::function<void()> onChange;

private:
    void changed() {
        if (onChange) onChange();
    }
    std::string title_;
    std::shared_ptr<View> titleView_;
    std::vector<std::shared_ptr<BarButtonItem>> left_, right_;
    bool hidesBackButton_ = false;
};

}  // namespace ui
