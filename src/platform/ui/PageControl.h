#pragma once
#include "platform/ui/Control.h"

namespace ui {

// A row of dots for the pages of a pager; a tap on the left or right of the
// current dot moves one page and sends ValueChanged.
class PageControl : public Control {
    FND_CREATE(PageControl)
public:
    explicit PageControl(const gfx::Rect& frame = {});

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int n);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    bool hidesForSinglePage = false;
    gfx::Color pageIndicatorTintColor = gfx::Color::white().withAlpha(0.4);
    gfx::Color currentPageIndicatorTintColor = gfx::Color::white();
    // Dot diameter and the gap between dots.
    double dotSize = 7;
    double dotSpacing = 9;
    // When set, a tap changes currentPage but the dots keep showing the old page until
    // updateCurrentPageDisplay (the owner scrolls first, then shows the page).
    bool defersCurrentPageDisplay = false;
    void updateCurrentPageDisplay();
    int displayedPage() const { return displayed_; }
    static gfx::Size sizeForNumberOfPages(int pages);

    void endTracking(const Touch* touch, const Event* event) override;
    gfx::Size sizeThatFits(gfx::Size size) const override { return sizeForNumberOfPages(pages_); }
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;

private:
    int pages_ = 0;
    int current_ = 0;
    int displayed_ = 0;
};

}  // namespace ui
