/*
 * Draws a row of tab items and keeps one selected index, leaving the painting to the static
 * methods of KXTabbarBaseView. It takes no touches until it is made a sub bar; from then on the
 * end of a touch selects the item at that place and sends the control event.
 */
#include "shell/KXTabbar.h"

#include <cmath>

#include "platform/ui/Touch.h"
#include "shell/KXTabbarBaseView.h"

KXTabbar::KXTabbar(const gfx::Rect& frame) : ui::Control(frame) { userInteractionEnabled = false; }

void KXTabbar::setItems(const std::vector<std::shared_ptr<KXTabbarItem>>& list) {
    items = list;
    setNeedsDisplay();
}

void KXTabbar::setIsSubTabbar(bool sub) {
    isSubTabbar = sub;
    userInteractionEnabled = sub;
}

void KXTabbar::setSelectedItemIndexHasEvent(int64_t index, bool hasEvent) {
    if (index == currentIndex) return;
    currentIndex = index;
    // The index is stored first, so a handler that reads currentIndex sees the new one.
    if (hasEvent) sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    setNeedsDisplay();
}

void KXTabbar::cleanSelectStaus() {
    currentIndex = -1;
    setNeedsDisplay();
}

void KXTabbar::draw(gfx::Context& ctx, const gfx::Rect&) {
    KXTabbarBaseView::drawItems(ctx, items, bounds().width(), currentIndex, normalColor, selectedColor, false);
}

std::vector<ui::View::PaintedText> KXTabbar::paintedTexts() const {
    return KXTabbarBaseView::paintedItems(items, bounds().width(), currentIndex);
}

void KXTabbar::touchesEnded(const ui::Touches& touches, const ui::Event&) {
    if (!isSubTabbar || touches.empty() || items.empty()) return;
    double w = bounds().width() / static_cast<double>(items.size());
    double x = touches.front()->locationInView(this).x;
    // With three items on 300 points, x = 150 gives floor(1.5) + 2 = 3, the middle item.
    setSelectedItemIndexHasEvent(static_cast<int64_t>(std::floor(x / w)) + 2, true);
}
