// The hairline of UIUtils lives beside the module's views: it is a LineView of the kit.
#include "core/views/UIUtils.h"
#include "kit/loading/LineView.h"

std::shared_ptr<ui::ImageView> UIUtils::addLineInViewTopLeftMarginRightMargin(const std::shared_ptr<ui::View>& view,
                                                                              bool top, double leftMargin,
                                                                              double rightMargin) {
    if (!view) return nullptr;
    const auto b = view->bounds();
    auto line = LineView::initGrayLineWithFrameVerticalIsFirstPixelOpaque({0, 0, b.width(), 1}, false, top);
    // Held to the margins and to the top or bottom edge as the view changes size.
    line->setFrame({leftMargin, top ? 0 : b.height() - 1, b.width() - leftMargin - rightMargin, 1});
    line->autoresizingMask = ui::Autoresizing::FlexibleWidth |
                             (top ? ui::Autoresizing::FlexibleBottomMargin : ui::Autoresizing::FlexibleTopMargin);
    view->addSubview(line);
    return line;
}
