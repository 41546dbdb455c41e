/*
 * Builds bar items of the different kinds and runs their actions. Each factory fills only the
 * fields of its kind and leaves the rest at their defaults, and trigger is where a tap ends up.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/View.h"

namespace ui {

std::shared_ptr<BarButtonItem> BarButtonItem::createWithTitle(std::string title, Action action) {
    auto item = create();
    item->title = std::move(title);
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::createWithImage(gfx::Image image, Action action) {
    auto item = create();
    item->image = std::move(image);
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::createWithCustomView(std::shared_ptr<View> view) {
    auto item = create();
    item->customView = std::move(view);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::createFixedSpace(double width) {
    auto item = create();
    item->kind = Kind::FixedSpace;
    item->width = width;
    return item;
}

void BarButtonItem::trigger() {
    if (!enabled || !action_) return;
    // An item with a target goes quiet once that target is destroyed; an item with a plain action
    // has no such check.
    if (hasTarget_ && target_.expired()) return;
    auto keep = self<BarButtonItem>();
    // The action may call setAction on this item, so a copy is run.
    auto fn = action_;
    fn(*this);
}

}  // namespace ui
