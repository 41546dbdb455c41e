/*
 * Builds a fixed row once in the constructor: a 14-point caption at the left and an arrow image at
 * x 278, both in the content view, with no later update or layout step.
 */
#include "mall/order/KXMallOrder3Cell.h"

#include "kit/KitImages.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallOrder3Cell::KXMallOrder3Cell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    NameLab = ui::Label::create(gfx::Rect{10, 10, 200, 20});
    NameLab->setFont(gfx::Font::system(14));
    NameLab->setBackgroundColor(gfx::Color::clear());
    NameLab->setText("查看商品清单");
    contentView()->addSubview(NameLab);
    arrow = ui::ImageView::create(gfx::Rect{278, 15, 10, 10});
    arrow->setImage(kitImage("icon_arrow"));
    contentView()->addSubview(arrow);
}
