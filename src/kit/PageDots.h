#pragma once
#include "platform/ui/View.h"

// A dot page control (the ui layer has none yet): a row of dots, the current one in its own colour.
class PageDots : public ui::View {
    FND_CREATE(PageDots)
public:
    explicit PageDots(const gfx::Rect& frame = {}) : ui::View(frame) { userInteractionEnabled = false; }
    int numberOfPages = 0;
    int currentPage = 0;
    bool hidesForSinglePage = false;
    gfx::Color pageIndicatorTintColor = gfx::Color::whiteLevel(0.741);
    gfx::Color currentPageIndicatorTintColor = gfx::Color::white();
    void setCurrentPage(int p) {
        currentPage = p;
        setNeedsDisplay();
    }
    void setNumberOfPages(int n) {
        numberOfPages = n;
        setNeedsDisplay();
    }
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
};
