/*
 * Shows what an order costs and when it was placed, and turns the arrow that marks it as unfolded.
 * The views are built once; after that each fill measures from both ends, the caption from the
 * left and the badge from the arrow, and gives the amount the room between them. Folding state is
 * separate from filling, so whoever reuses the row has to set both.
 */
#include "mall/order/KXMallOrderListPriceCell.h"

#include <algorithm>
#include <cmath>

#include "core/Money.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/widgets/KXShengView.h"
#include "platform/foundation/Value.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallOrderListPriceCell::KXMallOrderListPriceCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Value1, std::move(reuseIdentifier)) {
    quantityLab = ui::Label::create();
    quantityLab->setFont(gfx::Font::system(14));
    quantityLab->setTextColor(gfx::Color::whiteLevel(0.2));
    contentView()->addSubview(quantityLab);
    priceLab = ui::Label::create();
    priceLab->setFont(gfx::Font::system(14));
    priceLab->setTextColor(gfx::Color::whiteLevel(0.4));
    // A five-figure amount beside a wide badge would be cut short; it shrinks a little instead.
    priceLab->adjustsFontSizeToFitWidth = true;
    priceLab->minimumScaleFactor = 0.7;
    contentView()->addSubview(priceLab);
    shengLab = ui::Label::create();
    shengLab->setFont(gfx::Font::boldSystem(16));
    shengLab->setTextColor(gfx::Color::whiteLevel(0.5));
    shengView = KXShengView::createWithDirectionHeight(0, 20);
    contentView()->addSubview(shengView);
    timeLab = ui::Label::create(gfx::Rect{12, 32, 250, 30});
    timeLab->setFont(gfx::Font::system(14));
    timeLab->setTextColor(gfx::Color::whiteLevel(0.2));
    contentView()->addSubview(timeLab);
    arrow = ui::ImageView::create(gfx::Rect{MainScreen::bounds().width() - 17, 25, 7, 12});
    arrow->setImage(kitImage("cell_indicator"));
    contentView()->addSubview(arrow);
}

void KXMallOrderListPriceCell::setOrder(const std::shared_ptr<KXMallOrderSummary>& order) {
    quantityLab->setText("订单金额：");
    // The amount starts where the caption ends, so the caption has to be measured before priceLab
    // is placed.
    quantityLab->sizeToFit();
    quantityLab->setFrame({12, 12, quantityLab->frame().width(), quantityLab->frame().height()});
    const int64_t points = order ? fnd::longLongValue(order->orderTbAmount.value_or("")) : 0;
    // Its right end stops short of the chevron.
    shengView->setPointMaxWidth({arrow->frame().x() - 8, 9}, 320);
    shengView->setSheng(std::to_string(points));
    // The exact amount with its cents: rounding to whole yuan would show a sum the member never pays.
    const Money amount = order ? Money::leading(order->orderActualAmount) : Money();
    priceLab->setText("¥" + amount.text() + "+" + std::to_string(points) + "现金券");
    const double x = quantityLab->frame().maxX();
    const double lineHeight = std::ceil(priceLab->font().lineHeight());
    // The amount gets the gap between caption and badge less 15: a caption ending at 82 and a
    // badge starting at 225 leave 128. A gap below 15 gives width 0, not a negative one. The
    // badge's frame is read here, so it must already be placed and hold its number.
    priceLab->setFrame({x, 12, std::max(0.0, shengView->frame().x() - x - 15), lineHeight});
    timeLab->setText("下单时间：" + (order ? order->creationTime.value_or("") : std::string()));
}

void KXMallOrderListPriceCell::setExpand(bool expand) {
    // A new row starts with expand_ false and an unturned arrow, so flag and arrow agree from the
    // start.
    if (expand == expand_) return;
    expand_ = expand;
    arrow->setTransform(expand ? gfx::AffineTransform::rotation(M_PI / 2) : gfx::AffineTransform());
}
