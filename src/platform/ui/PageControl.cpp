/*
 * Keeps a page count and two indices, the selected page and the page whose dot is drawn as
 * current, and paints a centred row of dots from them. Setting the count or the page moves both
 * indices together and sends no event. A tap moves the selection one step and sends ValueChanged,
 * and may leave the drawn index behind until the owner asks for it.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

#include "platform/gfx/Context.h"
#include "platform/ui/Touch.h"

namespace ui {

namespace {
constexpr double kDot = 7;
constexpr double kGap = 9;
}  // namespace

PageControl::PageControl(const gfx::Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int n) {
    pages_ = std::max(0, n);
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    displayed_ = current_;
    setHidden(hidesForSinglePage && pages_ <= 1);
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
    displayed_ = current_;
    setNeedsDisplay();
}

void PageControl::updateCurrentPageDisplay() {
    displayed_ = current_;
    setNeedsDisplay();
}

gfx::Size PageControl::sizeForNumberOfPages(int pages) {
    return {pages > 0 ? pages * kDot + (pages - 1) * kGap + 2 * kGap : 0, 37};
}

void PageControl::endTracking(const Touch* touch, const Event*) {
    if (!touch || pages_ <= 1) return;
    gfx::Point p = touch->locationInView(this);
    if (!bounds().contains(p)) return;
    // The split is the middle of the control, wherever the current dot lies. A step past either
    // end returns early, so no event goes out for it.
    int next = p.x < bounds().midX() ? current_ - 1 : current_ + 1;
    if (next < 0 || next >= pages_) return;
    current_ = next;
    if (!defersCurrentPageDisplay) displayed_ = current_;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void PageControl::draw(gfx::Context& ctx, const gfx::Rect&) {
    if (pages_ <= 0 || (hidesForSinglePage && pages_ == 1)) return;
    gfx::Rect b = bounds();
    double total = pages_ * dotSize + (pages_ - 1) * dotSpacing;
    // Three dots of 7 with gaps of 9 take 39 points, so in a width of 100 the first starts at
    // 30.5.
    double x = b.midX() - total / 2;
    for (int i = 0; i < pages_; ++i) {
        ctx.fillPath(gfx::Path::ellipse({x, b.midY() - dotSize / 2, dotSize, dotSize}),
                     i == displayed_ ? currentPageIndicatorTintColor : pageIndicatorTintColor);
        x += dotSize + dotSpacing;
    }
}

}  // namespace ui
