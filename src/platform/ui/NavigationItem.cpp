/*
 * Stores what a bar should show for one screen and calls onChange after every setter here that
 * changes an item. Values are stored before the call, because the listener reads them back at
 * once. The process-wide spacer widths affect only the single-item setters.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/View.h"

namespace ui {

namespace {
struct Spacers {
    std::optional<double> left, right;
};
Spacers& spacers() {
    static Spacers s;
    return s;
}
// The space comes first in the list, so the bar places it between its edge and the item on either
// side.
std::vector<std::shared_ptr<BarButtonItem>> single(std::shared_ptr<BarButtonItem> item, std::optional<double> spacer) {
    std::vector<std::shared_ptr<BarButtonItem>> items;
    if (spacer) items.push_back(BarButtonItem::createFixedSpace(*spacer));
    if (item) items.push_back(std::move(item));
    return items;
}
}  // namespace

void NavigationItem::setSingleItemSpacers(std::optional<double> left, std::optional<double> right) {
    spacers() = {left, right};
}

void NavigationItem::setTitle(std::string t) {
    title_ = std::move(t);
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> v) {
    titleView_ = std::move(v);
    changed();
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    left_ = std::move(items);
    changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    // The width is read now: changing the rule later does not touch items already set.
    left_ = single(std::move(item), spacers().left);
    changed();
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    right_ = std::move(items);
    changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    right_ = single(std::move(item), spacers().right);
    changed();
}

void NavigationItem::setHidesBackButton(bool h) {
    hidesBackButton_ = h;
    changed();
}

}  // namespace ui
