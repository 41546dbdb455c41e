#pragma once
#include <functional>
#include <memory>
#include <optional>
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
    // The single item: the last that is not a space.
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return lastItem(left_); }
    // The single-item setters follow the process's spacer rule (setSingleItemSpacers).
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return lastItem(right_); }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);

    // Shown on the next screen's back button when set.
    std::shared_ptr<BarButtonItem> backBarButtonItem;
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool h);

    // A process-wide rule for the single-item setters: a fixed space of this width goes before the
    // item (and stays alone when there is no item). Nothing is added for a side without a width.
    static void setSingleItemSpacers(std::optional<double> left, std::optional<double> right);

    // Called after any change (the bar showing the item refreshes).
    std::function<void()> onChange;

private:
    static std::shared_ptr<BarButtonItem> lastItem(const std::vector<std::shared_ptr<BarButtonItem>>& items) {
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if ((*it)->kind == BarButtonItem::Kind::Normal) return *it;
        return nullptr;
    }
    void changed() {
        if (onChange) onChange();
    }
    std::string title_;
    std::shared_ptr<View> titleView_;
    std::vector<std::shared_ptr<BarButtonItem>> left_, right_;
    bool hidesBackButton_ = false;
};

}  // namespace ui
