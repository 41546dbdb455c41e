/*
 * Lays out and fills the row for one store order. The constructor puts the views at fixed places,
 * except the arrow, which waits for layoutSubviews because its place depends on the row's size.
 * The two setters may be called in either order: one writes the texts, the other asks the image
 * loader for the picture, and neither touches what the other shows.
 */
#include "mall/order/KXMallOrderListGoodsCell.h"

#include "kit/KitImages.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallOrderListGoodsCell::KXMallOrderListGoodsCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    contentView()->setBackgroundColor(gfx::Color::rgb255(248, 253, 252));
    goodsImage = ui::ImageView::create(gfx::Rect{10, 10, 60, 60});
    goodsImage->contentMode = ui::ContentMode::ScaleAspectFit;
    goodsImage->setClipsToBounds(true);
    contentView()->addSubview(goodsImage);
    auto label = [this](double y) {
        auto l = ui::Label::create(gfx::Rect{70, y, 250, 15});
        l->setFont(gfx::Font::system(13));
        l->setTextColor(gfx::Color::whiteLevel(0.2));
        l->setBackgroundColor(gfx::Color::clear());
        contentView()->addSubview(l);
        return l;
    };
    codeLab = label(10);
    statusLab = label(30);
    statusLab->setText("状态：");
    amountLab = label(50);
    for (auto* l : {&priceLab, &pointLab, &quantityLab, &specLab, &titleLab}) *l = ui::Label::create();
    arrow = ui::ImageView::create(gfx::Rect{0, 0, 7, 12});
    arrow->setImage(kitImage("cell_indicator"));
    contentView()->addSubview(arrow);
}

void KXMallOrderListGoodsCell::setChildOrderInfo(const std::shared_ptr<KXMallChildOrder>& child) {
    childOrderInfo = child;
    // A null order is still stored, but the labels are left as they are.
    if (!child) return;
    if (child->orderCode) codeLab->setText("子订单：" + *child->orderCode);
    if (child->orderShowStatus) statusLab->setText("状态：" + *child->orderShowStatus);
    // Both amounts must be present: "12.50" and "3" give "金额：￥12.50+3现金券(含运费)", while one alone
    // leaves the label unchanged.
    if (child->orderActualAmount && child->orderTbAmount)
        amountLab->setText("金额：￥" + *child->orderActualAmount + "+" + *child->orderTbAmount + "现金券(含运费)");
}

void KXMallOrderListGoodsCell::setGoodsInfo(const std::shared_ptr<KXMallOrderItem>& line) {
    goodsInfo = line;
    ui::ImageLoader::shared().setImage(goodsImage, line ? line->pictureMiddleUrl.value_or("") : "", gfx::Image());
}

void KXMallOrderListGoodsCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const auto b = contentView()->bounds();
    // In a content view of 320 by 70 the arrow lands at x 303, y 29.
    arrow->setFrame({b.width() - 10 - 7, (b.height() - 12) / 2, 7, 12});
}
