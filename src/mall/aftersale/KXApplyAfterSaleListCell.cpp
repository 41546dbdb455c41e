/*
 * Shows one order line with picture, name, attributes, price and quantity, and passes a tap on its
 * button to the delegate. The constructor builds the subviews once, setReturnOrder fills them for
 * each line, and layoutSubviews places them. A tap reports the line last set together with the
 * order code from goodsInfo, so both must be set for the same order.
 */
#include "mall/aftersale/KXApplyAfterSaleListCell.h"

#include "core/Money.h"
#include "kit/KitImages.h"
#include "platform/ui/ImageLoader.h"

#include <algorithm>

namespace {
std::shared_ptr<ui::Label> lineCellLabel() {
    auto l = ui::Label::create();
    l->setFont(gfx::Font::system(12));
    l->setTextColor(gfx::Color::whiteLevel(0.6));
    return l;
}
}  // namespace

KXApplyAfterSaleListCell::KXApplyAfterSaleListCell()
    : KXBaseLineCell(ui::TableViewCellStyle::Default, "KXApplyAfterSaleListCell") {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    picture = ui::ImageView::create(gfx::Rect{10, 10, 60, 60});
    picture->setContentMode(ui::ContentMode::ScaleAspectFit);
    picture->setClipsToBounds(true);
    contentView()->addSubview(picture);
    textLabel()->setFont(gfx::Font::system(12));
    textLabel()->setNumberOfLines(0);
    attributes = lineCellLabel();
    price = lineCellLabel();
    quantity = lineCellLabel();
    for (auto& l : {attributes, price, quantity}) contentView()->addSubview(l);
    button = ui::Button::createWithType(ui::ButtonType::Custom);
    button->setTitleForState("申请售后", ui::ControlStateBit::Normal);
    button->setFont(gfx::Font::system(14));
    button->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    button->setTitleColorForState(gfx::Color::whiteLevel(0.6), ui::ControlStateBit::Disabled);
    button->setBackgroundImageForState(kitImage("mall_afterSaleType").stretchable(5, 5), ui::ControlStateBit::Normal);
    contentView()->addSubview(button);
}

void KXApplyAfterSaleListCell::setReturnOrder(const std::shared_ptr<KXMallOrderItem>& line) {
    returnOrder = line;
    // A reused cell comes through here for each new line, so the handler is added only once;
    // another one would report the same tap again. The constructor is too early for it, as no
    // shared pointer owns the cell yet.
    if (!button->hasActions(ui::ControlEvent::TouchUpInside)) {
        auto weak = weakSelf<KXApplyAfterSaleListCell>();
        button->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto self = weak.lock()) self->didRequestSalesService();
        });
    }
    // A null line blanks the texts and the picture address, so a reused cell keeps nothing of the
    // line before.
    ui::ImageLoader::shared().setImage(picture, line ? line->thumbnailPicUrl.value_or("") : "");
    textLabel()->setText(line ? line->productName.value_or("") : "");
    attributes->setText(line ? line->attributesText.value_or("") : "");
    // The unit price exactly, without trailing zeros ("199.5").
    price->setText(
        line ? "价格:¥" + Money::leading(line->price).plainText() + "+" + line->points.value_or("") + "现金券" : "");
    quantity->setText(line ? "数量：" + std::to_string(line->quantity) : "");
    button->setEnabled(line && line->isCanApplyAfterSale);
    button->testId = line ? "apply-aftersale-" + line->orderItemId.value_or("") : "";
    setNeedsLayout();
}

void KXApplyAfterSaleListCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    textLabel()->setFrame({84, 10, 230, 34});
    attributes->setFrame({84, 40, bounds().width() - 94, 16});
    const double pw = price->sizeThatFits({1000, 16}).width;
    price->setFrame({84, 60, pw, 16});
    // Fills the row up to 10 from the right edge: at width 320 with a price 100 wide it starts at
    // 194 and is 116 wide. The limit of 0 prevents a negative width beside a very long price.
    quantity->setFrame({84 + pw + 10, 60, std::max(0.0, bounds().width() - 104 - pw), 16});
    button->setFrame({bounds().width() - 80, 80, 70, 30});
}

void KXApplyAfterSaleListCell::didRequestSalesService() {
    if (auto d = delegate.lock())
        d->didRequestReturnGoods(returnOrder, goodsInfo ? goodsInfo->orderCode.value_or("") : "");
}
