/*
 * Marks a pager's position by placing one slider view over the control's bar. The page setters
 * only store a number and ask for layout; layoutSubviews works out the slider's frame from both
 * numbers.
 */
#include "kit/KXLineStylePageControl.h"

#include <algorithm>

KXLineStylePageControl::KXLineStylePageControl(const gfx::Rect& frame) : ui::Control(frame) {
    setBackgroundColor(gfx::Color::rgb255(255, 0, 0));
    silderView = ui::View::create();
    silderView->setBackgroundColor(silderColor);
    silderView->userInteractionEnabled = false;
    addSubview(silderView);
}

void KXLineStylePageControl::setPage(int64_t pages) {
    page = pages;
    setNeedsLayout();
}

void KXLineStylePageControl::setCurrentPage(int64_t index) {
    currentPage = index;
    setNeedsLayout();
}

void KXLineStylePageControl::setSilderColor(const gfx::Color& color) {
    if (color == silderColor) return;
    silderColor = color;
    silderView->setBackgroundColor(color);
}

void KXLineStylePageControl::layoutSubviews() {
    ui::Control::layoutSubviews();
    auto b = bounds();
    // Without pages the slider is hidden, and the return below avoids dividing by zero.
    silderView->setHidden(page < 1);
    if (page < 1) return;
    double w = b.width() / static_cast<double>(page);
    // With a width of 320, 4 pages and currentPage 7, the index becomes 3 and the slider covers
    // 240 to 320; currentPage itself stays 7.
    int64_t at = std::clamp<int64_t>(currentPage, 0, page - 1);
    silderView->setFrame({w * static_cast<double>(at), 0, w, b.height()});
}
