/*
 * Stacks two aspect-fitted pictures and places them by fixed margins whenever the view is laid
 * out.
 */
#include "mall/channel/KXChannelHotCellView.h"

#include <algorithm>

#include "platform/ui/ImageView.h"

std::shared_ptr<KXChannelHotCellView> KXChannelHotCellView::create(const gfx::Rect& frame) {
    return std::make_shared<KXChannelHotCellView>(frame);
}

KXChannelHotCellView::KXChannelHotCellView(const gfx::Rect& frame) : ui::View(frame) {
    title = ui::ImageView::create(gfx::Rect{});
    title->setContentMode(ui::ContentMode::ScaleAspectFit);
    content = ui::ImageView::create(gfx::Rect{});
    content->setContentMode(ui::ContentMode::ScaleAspectFit);
    addSubview(title);
    addSubview(content);
}

// At 100 by 90 the title gets 80 by 12 and the content 90 by 57, ending 1 above the bottom. The
// lower limit of 0 covers the empty frame a column is created with.
void KXChannelHotCellView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double w = bounds().width(), h = bounds().height();
    title->setFrame({10, 10, std::max(0.0, w - 20), 12});
    content->setFrame({5, 32, std::max(0.0, w - 10), std::max(0.0, h - 33)});
}
