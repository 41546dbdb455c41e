/*
 * Builds a product row with a picture on the left and two labels beside it, then fills them from
 * an order item. Views are created once in the constructor, and setGoodsInfo only replaces their
 * content.
 */
#include "mall/comment/KXAddCommentsGoodsCell.h"

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXAddCommentsGoodsCell::KXAddCommentsGoodsCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    const double w = MainScreen::bounds().width();
    picView = ui::ImageView::create(gfx::Rect{12, 10, 70, 70});
    picView->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill can spill past the 70 point square, so the overflow is cut off.
    picView->setClipsToBounds(true);
    contentView()->addSubview(picView);
    // The picture ends at 82, so text starts 10 further on, and w - 104 leaves 12 at the right:
    // 216 wide on a 320 screen.
    nameLab = ui::Label::create(gfx::Rect{92, 12, w - 104, 40});
    nameLab->setFont(gfx::Font::system(14));
    nameLab->setTextColor(gfx::Color::whiteLevel(0.2));
    nameLab->setNumberOfLines(2);
    contentView()->addSubview(nameLab);
    specLab = ui::Label::create(gfx::Rect{92, 58, w - 104, 16});
    specLab->setFont(gfx::Font::system(12));
    specLab->setTextColor(gfx::Color::whiteLevel(0.5));
    contentView()->addSubview(specLab);
}

void KXAddCommentsGoodsCell::setGoodsInfo(const std::shared_ptr<KXMallOrderItem>& item) {
    goodsInfo = item;
    if (!item) return;
    if (item->pictureBigUrl)
        ui::ImageLoader::shared().setImage(picView, *item->pictureBigUrl, gfx::imageNamed("loading"));
    else
        picView->setImage(gfx::imageNamed("loading"));
    // Missing values become empty strings, so a reused cell does not keep the previous product's
    // text.
    nameLab->setText(item->productName.value_or(""));
    specLab->setText(item->attributesText.value_or(""));
}
