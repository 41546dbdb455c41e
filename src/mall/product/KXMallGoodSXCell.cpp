/*
 * Lays out a row with a small icon and a caption to its right, at fixed sizes that don't scale
 * with the screen.
 */
#include "mall/product/KXMallGoodSXCell.h"

KXMallGoodSXCell::KXMallGoodSXCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::clear());
    headImg = ui::ImageView::create(gfx::Rect{14, 17.5, 15, 15});
    headImg->setContentMode(ui::ContentMode::ScaleAspectFit);
    nameLab = ui::Label::create(gfx::Rect{40, 17, 200, 16});
    nameLab->setTextColor(gfx::Color::fromHex("333333"));
    nameLab->setFont(gfx::Font::system(14));
    nameLab->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(headImg);
    contentView()->addSubview(nameLab);
}
