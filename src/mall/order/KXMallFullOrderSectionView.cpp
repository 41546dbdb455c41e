/*
 * Heads one store's group in an order with its name, number of pieces, money and coupons, and
 * folds or opens the group when tapped. The fold state lives twice, in isExpend and in the store's
 * isSelect, and setIsExpend writes both so that a later setStore finds the same state. A tap goes
 * from the covering button through tapped to the arrow and then to the delegate, which is told the
 * header's tag.
 */
#include "mall/order/KXMallFullOrderSectionView.h"

#include <algorithm>
#include <numbers>

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// The button is added here and not in the constructor because its action needs a weak pointer to
// the header, which exists only once a shared pointer owns it. A header built by the constructor
// alone doesn't react to taps. Being added last, the button lies over the labels and takes touches
// anywhere on the header.
std::shared_ptr<KXMallFullOrderSectionView> KXMallFullOrderSectionView::initWithFrame(const gfx::Rect& frame) {
    auto header = std::make_shared<KXMallFullOrderSectionView>(frame);
    auto button = ui::Button::createWithType(ui::ButtonType::Custom);
    button->setFrame(header->bounds());
    button->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    button->addAction(ui::ControlEvent::TouchUpInside,
                      [weak = std::weak_ptr<KXMallFullOrderSectionView>(header)](ui::Control&) {
                          if (auto self = weak.lock()) self->tapped();
                      });
    header->addSubview(button);
    return header;
}

KXMallFullOrderSectionView::KXMallFullOrderSectionView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::whiteLevel(0.9));
    // One point shorter than the header, so the darker background shows through as a dividing line
    // at the bottom.
    auto panel = ui::View::create(gfx::Rect{0, 0, frame.width(), frame.height() - 1});
    panel->setBackgroundColor(gfx::Color::whiteLevel(0.98));
    panel->autoresizingMask = ui::Autoresizing::FlexibleWidth;
    addSubview(panel);
    auto icon = ui::ImageView::create(gfx::imageNamed("icon_shop_60"));
    icon->setFrame({10, 15, 30, 30});
    addSubview(icon);
    nameLab = ui::Label::create(gfx::Rect{});
    nameLab->setFont(gfx::Font::system(15));
    nameLab->setTextColor(gfx::Color::whiteLevel(0.2));
    // A long store name shrinks rather than being cut.
    nameLab->adjustsFontSizeToFitWidth = true;
    nameLab->minimumScaleFactor = 0.6;
    addSubview(nameLab);
    countLab = ui::Label::create(gfx::Rect{});
    countLab->setFont(gfx::Font::system(13));
    countLab->setTextColor(gfx::Color::gray());
    addSubview(countLab);
    priceLab = ui::Label::create(gfx::Rect{});
    priceLab->setFont(gfx::Font::system(14));
    priceLab->setTextColor(gfx::Color::rgb255(161, 0, 0));
    priceLab->setTextAlignment(gfx::TextAlignment::Right);
    addSubview(priceLab);
    pointLab = ui::Label::create(gfx::Rect{});
    pointLab->setFont(gfx::Font::system(13));
    pointLab->setTextColor(gfx::Color::gray());
    pointLab->setTextAlignment(gfx::TextAlignment::Right);
    addSubview(pointLab);
    arrow = ui::ImageView::create(gfx::imageNamed("cell_indicator"));
    addSubview(arrow);
}

void KXMallFullOrderSectionView::setStore(const std::shared_ptr<KXMallCartShopInfo>& group) {
    if (!group) return;
    // The sums are made only when a different group object comes in. Changing lines inside the
    // same group and calling setStore again leaves the old figures standing.
    if (group != store) {
        store = group;
        // Every line of the group counts here, chosen or not.
        int64_t pieces = 0, points = 0;
        Money money;
        // Two pieces at 30 with 10 coupons each and one at 15 with none give 3 pieces, 75 in money
        // and 20 coupons.
        for (const auto& line : group->goods) {
            int64_t q = line->quantityValue();
            pieces += q;
            money += Money::leading(line->salePrice) * q;
            points += (line->salePoints ? fnd::longLongValue(*line->salePoints) : 0) * q;
        }
        nameLab->setText(group->store_name.value_or(""));
        countLab->setText("共" + std::to_string(pieces) + "件");
        priceLab->setText("¥" + money.text());
        pointLab->setText("消费" + std::to_string(points) + "现金券");
    }
    // Done for the same group too, since its flag may have changed meanwhile. The field is set
    // directly because setIsExpend would animate the arrow, which a header just being filled
    // should not do.
    isExpend = group->isSelect;
    turnArrow(false);
    setNeedsLayout();
}

// Does nothing for an unchanged value, so the arrow isn't animated again. The delegate isn't told
// from here; that happens only for a tap.
void KXMallFullOrderSectionView::setIsExpend(bool value) {
    if (value == isExpend) return;
    isExpend = value;
    if (store) store->isSelect = value;
    turnArrow(true);
}

void KXMallFullOrderSectionView::turnArrow(bool animated) {
    // The chevron points right at rest: down while open, up while folded.
    double angle = (isExpend ? 1 : -1) * std::numbers::pi / 2;
    // The block holds its own reference to the arrow, so it doesn't depend on the header still
    // being there.
    auto apply = [a = arrow, angle] { a->setTransform(gfx::AffineTransform::rotation(angle)); };
    if (animated)
        ui::View::animate(0.4, apply);
    else
        apply();
}

void KXMallFullOrderSectionView::tapped() {
    // The state changes before the delegate hears of it, so a delegate that reads the store's flag
    // sees the new one.
    setIsExpend(!isExpend);
    if (auto d = delegate.lock()) d->didExpandCellWithSection(tag);
}

void KXMallFullOrderSectionView::layoutSubviews() {
    ui::View::layoutSubviews();
    double w = bounds().width();
    // The name takes the row up to the subtotal's text, whose label is wider than its text.
    const double price = std::min(140.0, priceLab->sizeThatFits({140, 20}).width);
    // At a width of 320 with a price text 60 wide, the price starts at 230 and the name runs from
    // 48 to 222, leaving a gap of 8. On a very narrow header the name's width stops at 0 instead
    // of going negative.
    nameLab->setFrame({48, 10, std::max(0.0, w - 30 - price - 8 - 48), 20});
    countLab->setFrame({48, 32, 120, 18});
    priceLab->setFrame({w - 30 - price, 10, price, 20});
    pointLab->setFrame({w - 170, 32, 140, 18});
    // A frame set on a rotated view describes its turned outline, so a quarter turn would swap the
    // 7 and the 12. The rotation is taken off, the frame set, and the rotation put back.
    auto t = arrow->transform();
    arrow->setTransform(gfx::AffineTransform());
    arrow->setFrame({w - 20, 24, 7, 12});
    arrow->setTransform(t);
}
