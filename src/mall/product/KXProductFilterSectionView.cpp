/*
 * Draws a panel section's header, with a title and an arrow that turns as the section opens, and
 * reports taps. A tap on the covering button runs expandCell(), which flips the state through
 * setIsExpend() and then tells the delegate, passing the view's tag as the section. The owner
 * therefore has to set tag and delegate; setIsExpend() called directly changes the arrow without
 * notifying anyone.
 */
#include "mall/product/KXProductFilterSectionView.h"

#include <numbers>

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "mall/order/KXMallFullOrderSectionDelegate.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXProductFilterSectionView::KXProductFilterSectionView(const gfx::Rect& frame) : ui::View(frame) {}

// Use this rather than the constructor: build() calls shared_from_this(), which works only once a
// shared_ptr owns the view.
std::shared_ptr<KXProductFilterSectionView> KXProductFilterSectionView::create(const gfx::Rect& frame) {
    auto v = std::make_shared<KXProductFilterSectionView>(frame);
    v->build();
    return v;
}

void KXProductFilterSectionView::build() {
    const auto b = bounds();
    setBackgroundColor(gfx::Color::white());
    titleLabel = ui::Label::create(gfx::Rect{12, 0, b.width() - 12 - 40, b.height()});
    titleLabel->setFont(gfx::Font::system(15));
    titleLabel->setTextColor(gfx::Color::rgb255(255, 0, 0));
    addSubview(titleLabel);
    arrow = ui::ImageView::create(gfx::Rect{b.width() - 20 - 7, (b.height() - 12) / 2, 7, 12});
    arrow->setImage(kitImage("cell_indicator"));
    addSubview(arrow);
    auto line = ui::ImageView::create(gfx::Rect{0, b.height() - 1, b.width(), 1});
    line->setImage(kitImage("line_cell_bottom").stretchable(0, 0));
    addSubview(line);
    button_ = ui::Button::createWithType(ui::ButtonType::Custom);
    button_->setFrame({0, 0, MainScreen::bounds().width(), 60});
    // Weak, because the view owns the button and the button keeps the action; a strong pointer
    // would keep the view alive in a cycle.
    std::weak_ptr<KXProductFilterSectionView> weak =
        std::static_pointer_cast<KXProductFilterSectionView>(shared_from_this());
    button_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->expandCell();
    });
    // Added last so that it lies over the title and arrow and takes their taps.
    addSubview(button_);
    setIsExpend(true, false);
}

void KXProductFilterSectionView::setTitle(const std::string& text) {
    title_ = text;
    titleLabel->setText(text);
}

void KXProductFilterSectionView::setIsExpend(bool expand, bool animated) {
    isExpend_ = expand;
    auto a = arrow;
    auto turn = [a, expand] {
        // Each call sets the whole transform, a quarter turn or none, so repeated calls do not add
        // up.
        a->setTransform(expand ? gfx::AffineTransform::rotation(std::numbers::pi / 2) : gfx::AffineTransform{});
    };
    if (animated)
        ui::View::animate(0.4, turn);
    else
        turn();
}

void KXProductFilterSectionView::expandCell() {
    setIsExpend(!isExpend_);
    if (auto d = delegate.lock()) d->didExpandCellWithSection(tag);
}
