/*
 * Lays out a picture above two centred lines of text, with positions taken once from the frame;
 * the owner fills in the contents.
 */
#include "mall/product/KXMallMainTileView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallMainTileView::KXMallMainTileView(const gfx::Rect& frame) : ui::View(frame) {
    const double w = frame.width(), h = frame.height();
    imageView = ui::ImageView::create(gfx::Rect{1, 1, w - 2, h - 36});
    imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    addSubview(imageView);
    auto label = [&](double y) {
        auto l = ui::Label::create(gfx::Rect{0, y, w, 16});
        l->setFont(gfx::Font::system(12));
        l->setTextColor(gfx::Color::whiteLevel(0.4));
        l->setTextAlignment(gfx::TextAlignment::Center);
        l->setBackgroundColor(gfx::Color::clear());
        addSubview(l);
        return l;
    };
    // Both labels are 16 high: in a tile 120 high they take 84 to 100 and 100 to 116, leaving 4
    // points below.
    descLab = label(h - 36);
    priceLab = label(h - 20);
}
