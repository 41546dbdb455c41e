/*
 * Lays out a shortcut tile by kind and runs its press feedback. A touch shrinks the tile and shows
 * the overlay; lifting or cancelling schedules touchEventEnd on the main queue, which undoes both
 * and, only for a lifted touch, tells the delegate. The kind is read once, in the constructor, so
 * a later write to type does not rebuild the tile.
 */
#include "mall/product/RWHomeTileView.h"

#include "kit/KitImages.h"
#include "platform/foundation/Queue.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

RWHomeTileView::RWHomeTileView(const gfx::Rect& frame, int32_t kind) : ui::View(frame), type(kind) {
    const double w = frame.width(), h = frame.height();
    // The overlay takes the middle 60% of the tile: at 100 × 80 it sits at (20, 16) and measures
    // 60 × 48.
    touchView = ui::ImageView::create(gfx::Rect{0.2 * w, 0.2 * h, 0.6 * w, 0.6 * h});
    touchView->setImage(kitImage("touch_down"));
    touchView->setContentMode(ui::ContentMode::ScaleAspectFit);
    touchView->setHidden(true);
    addSubview(touchView);
    // Gives the icon its image's own size and stores it in iconeView; the caller still has to
    // place it.
    auto icon = [&](const std::string& name) {
        iconeView = ui::ImageView::create();
        iconeView->setImage(kitImage(name));
        iconeView->sizeToFit();
        addSubview(iconeView);
        return iconeView;
    };
    auto sys = [](double size) { return gfx::Font::system(size); };
    switch (kind) {
        case 1:
            setBackgroundColor(gfx::Color::fromHex(0xFB9719));
            icon("vip_mall_icon")->setCenter({w / 2, h / 2 + 6});
            titleLabel = addText("锦葵商城", {20, 34, 80, 20}, sys(18));
            break;
        case 2:
            setBackgroundColor(gfx::Color::fromHex(0x1ED2FE));
            icon("MainPlane")->setCenter({w / 2, h / 2 + 6});
            titleLabel = addText("锦葵头等舱", {20, 22, 100, 20}, sys(18));
            break;
        case 3: {
            setBackgroundColor(gfx::Color::fromHex(0x14A6FA));
            auto v = icon("home_icon_main7");
            // Keeps the icon's right edge at x = 50 whatever its width: one 30 wide is centred at
            // 35 and spans 20 to 50, clear of the texts at 60.
            v->setCenter({50 - v->bounds().width() / 2, h / 2});
            addText("dod", {60, 30, 60, 16}, sys(16));
            titleLabel = addText("鲜花全球购", {60, 48, 90, 20}, sys(18));
            break;
        }
        case 4: {
            setBackgroundColor(gfx::Color::fromHex(0x8DD008));
            auto v = icon("air_icon");
            v->setFrame({10, 16, 49, 35});
            v->setContentMode(ui::ContentMode::ScaleAspectFit);
            titleLabel = addText("经济舱", {65, 24, 80, 20}, gfx::Font::boldSystem(18));
            break;
        }
        case 5:
            setBackgroundColor(gfx::Color::fromHex(0xFB316E));
            icon("hotels_icon")->setCenter({w / 2, h / 2});
            addText("HOTEL", {56, 45, 60, 20}, sys(10));
            titleLabel = addText("酒店", {20, 20, 80, 20}, sys(18));
            break;
        // An unlisted kind gets no colour, icon or text, so iconeView and titleLabel stay null.
        default:
            break;
    }
    // The icon and labels were added after the overlay and would otherwise cover it.
    bringSubviewToFront(touchView.get());
}

std::shared_ptr<ui::Label> RWHomeTileView::addText(const std::string& text, const gfx::Rect& frame,
                                                   const gfx::Font& font) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setFont(font);
    label->setTextColor(gfx::Color::white());
    label->setBackgroundColor(gfx::Color::clear());
    addSubview(label);
    return label;
}

void RWHomeTileView::touchesBegan(const ui::Touches&, const ui::Event&) {
    ui::View::animate(0.1, [this] { setTransform(gfx::AffineTransform::scaling(0.95, 0.95)); });
    touchView->setHidden(false);
}

// The delay lets even a very short tap show its pressed look, since the shrink alone takes 0.1 s.
// The tile may be gone by then, hence the weak reference.
void RWHomeTileView::touchesEnded(const ui::Touches&, const ui::Event&) {
    std::weak_ptr<RWHomeTileView> weak = std::static_pointer_cast<RWHomeTileView>(shared_from_this());
    fnd::Queue::main().after(0.2, [weak] {
        if (auto self = weak.lock()) self->touchEventEnd(true);
    });
}

void RWHomeTileView::touchesCancelled(const ui::Touches&, const ui::Event&) {
    std::weak_ptr<RWHomeTileView> weak = std::static_pointer_cast<RWHomeTileView>(shared_from_this());
    fnd::Queue::main().after(0.2, [weak] {
        if (auto self = weak.lock()) self->touchEventEnd(false);
    });
}

// The look is restored for cancelled touches too, and before the delegate is called, whatever the
// delegate then does.
void RWHomeTileView::touchEventEnd(bool reported) {
    setTransform(gfx::AffineTransform::identity());
    touchView->setHidden(true);
    if (!reported) return;
    if (auto d = delegate.lock()) d->didClckTileView(*this);
}

// The second step starts in the completion of the first. Each setTransform replaces the one
// before, so the tile ends at 0.9 of its own size, not at 0.9 of the enlarged one.
void RWHomeTileView::didClck() {
    std::weak_ptr<RWHomeTileView> weak = std::static_pointer_cast<RWHomeTileView>(shared_from_this());
    ui::View::animate(
        0.2, [this] { setTransform(gfx::AffineTransform::scaling(1.1, 1.2)); },
        [weak](bool) {
            if (auto self = weak.lock())
                ui::View::animate(0.2, [self] { self->setTransform(gfx::AffineTransform::scaling(0.9, 0.9)); });
        });
}
