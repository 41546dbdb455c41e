/*
 * Shows a product as a picture with its name and price underneath. setItem cancels the earlier
 * load and clears the old content before it fills in the new, so an item without a picture address
 * or price keeps the loading picture or a blank line.
 */
#include "mall/home/KXMallHomeProductCollectionCell.h"

#include "mall/home/HomeCellSupport.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallHomeProductCollectionCell::KXMallHomeProductCollectionCell() : ui::CollectionViewCell("recomend") {
    setBackgroundColor(gfx::Color::white());
    setBorder(0.5, gfx::Color::whiteLevel(0.9));
    productImg = ui::ImageView::create();
    productImg->setContentMode(ui::ContentMode::ScaleAspectFit);
    nameLab = ui::Label::create();
    nameLab->setFont(gfx::Font::system(14));
    nameLab->truncatesOnPurpose = true;  // a long name ends in "…"
    nameLab->setTextColor(gfx::Color::fromHex("555555"));
    priceLab = ui::Label::create();
    priceLab->setFont(gfx::Font::system(13));
    contentView()->addSubview(productImg);
    contentView()->addSubview(nameLab);
    contentView()->addSubview(priceLab);
}

void KXMallHomeProductCollectionCell::setItem(const std::shared_ptr<KXMallHomeItem>& item) {
    // The comparison is by pointer: a change made inside the same item does not show through
    // another call with it.
    if (item == item_) return;
    item_ = item;
    // A reused cell shows nothing of its earlier entry.
    ui::ImageLoader::shared().cancel(productImg.get());
    productImg->setImage(mallhome::loadingImage());
    // Cleared up front because the price is set again only if priceText returns one.
    priceLab->setAttributedText(std::nullopt);
    priceLab->setText("");
    nameLab->setText(item ? item->name.value_or("") : "");
    if (!item) return;
    if (item->pictureUrl) mallhome::loadPicture(productImg, *item->pictureUrl, mallhome::loadingImage());
    if (auto price = mallhome::priceText(*item, priceLab->font())) priceLab->setAttributedText(*price);
}

void KXMallHomeProductCollectionCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    auto b = bounds();
    double w = b.width() - 30;
    // The rows stack down from the width: a cell 150 wide gives a picture of 120 by 148.8, the
    // name at y 168.8 and the price at 189.8.
    productImg->setFrame({15, 12, w, w * 1.24});
    nameLab->setFrame({10, productImg->frame().maxY() + 8, b.width() - 20, 18});
    priceLab->setFrame({10, nameLab->frame().maxY() + 3, b.width() - 20, 17});
}
