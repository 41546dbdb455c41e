/*
 * Draws one product of an order as a picture on the left with its texts beside it. The constructor
 * creates the views and leaves the labels without frames, setGoodsInfo fills them from a cart line
 * and requests a layout, and layoutSubviews places them by the cell's current width.
 */
#include "mall/order/KXMallFullOrderGoodsInfoCell.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
std::shared_ptr<ui::Label> orderGoodsLabel(double size, gfx::Color color, gfx::TextAlignment align) {
    auto l = ui::Label::create(gfx::Rect{});
    l->setFont(gfx::Font::system(size));
    l->setTextColor(color);
    l->setTextAlignment(align);
    return l;
}
}  // namespace

KXMallFullOrderGoodsInfoCell::KXMallFullOrderGoodsInfoCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    picture = ui::ImageView::create(gfx::Rect{10, 10, 60, 60});
    picture->setContentMode(ui::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    contentView()->addSubview(picture);
    auto grey = gfx::Color::whiteLevel(0.4);
    nameLab = orderGoodsLabel(13, gfx::Color::whiteLevel(0.2), gfx::TextAlignment::Left);
    nameLab->setNumberOfLines(0);
    priceLab = orderGoodsLabel(12, grey, gfx::TextAlignment::Left);
    pointLab = orderGoodsLabel(12, grey, gfx::TextAlignment::Right);
    countLab = orderGoodsLabel(12, grey, gfx::TextAlignment::Left);
    subTotalLab = orderGoodsLabel(12, gfx::Color::rgb255(161, 0, 0), gfx::TextAlignment::Right);
    subPointLab = orderGoodsLabel(12, grey, gfx::TextAlignment::Right);
    for (auto& l : {nameLab, priceLab, pointLab, countLab, subTotalLab, subPointLab}) contentView()->addSubview(l);
}

void KXMallFullOrderGoodsInfoCell::setGoodsInfo(const std::shared_ptr<KXMallCartProduct>& line) {
    goodsInfo = line;
    if (!line) return;
    // A reused cell still shows the previous product's picture, so a line without a picture
    // address has to clear it.
    if (fnd::hasLength(line->productSKUPicUrl))
        ui::ImageLoader::shared().setImage(picture, *line->productSKUPicUrl);
    else
        picture->setImage({});
    nameLab->setText(line->productName.value_or(""));
    priceLab->setText("价格：¥" + line->salePrice.value_or(""));
    pointLab->setText("现金券：" + line->salePoints.value_or(""));
    countLab->setText("数量：" + std::to_string(line->quantityValue()));
    // The money is worked out here, as unit price times quantity: 25 times 3 gives 75. The coupons
    // below are taken ready-made from the line, with 0 for a missing value.
    Money sub = Money::leading(line->salePrice) * line->quantityValue();
    subTotalLab->setText("小计:¥" + sub.text());
    subPointLab->setText("消费现金券：" +
                         std::to_string(line->subTotalPoints ? fnd::longLongValue(*line->subTotalPoints) : 0));
    setNeedsLayout();
}

void KXMallFullOrderGoodsInfoCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = bounds().width();
    double x = 80, textW = w - x - 10;
    // The name's box holds two lines of its font (34 points would cut the second); the lines below
    // move down by what it grew.
    const double nameH = std::max(34.0, std::ceil(2 * nameLab->font().lineHeight()));
    const double down = nameH - 34;
    nameLab->setFrame({x, 6, textW, nameH});
    priceLab->setFrame({x, 42 + down, textW / 2, 18});
    pointLab->setFrame({x + textW / 2, 42 + down, textW / 2, 18});
    countLab->setFrame({x, 62 + down, textW / 2, 18});
    subTotalLab->setFrame({x + textW / 2, 62 + down, textW / 2, 18});
    subPointLab->setFrame({x, 82 + down, textW, 18});
}
