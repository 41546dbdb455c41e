/*
 * Shows one product as a picture with its name and price below. setItem clears the earlier picture
 * and price, fills in the texts and starts the load; when the picture arrives, a dark layer and a
 * mask image are laid over it. layoutSubviews stacks the parts from the top down and fits the
 * overlays to the picture.
 */
#include "mall/home/KXMallHomeBrandView.h"

#include "kit/KitImages.h"
#include "mall/home/HomeCellSupport.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallHomeBrandView::KXMallHomeBrandView(const gfx::Rect& frame) : ui::Control(frame) {
    setBackgroundColor(gfx::Color::clear());
    productImg = ui::ImageView::create();
    productImg->setContentMode(ui::ContentMode::ScaleAspectFit);
    productImg->userInteractionEnabled = false;
    nameLab = ui::Label::create();
    nameLab->setFont(gfx::Font::system(13));
    nameLab->truncatesOnPurpose = true;  // a long name ends in "…"
    nameLab->setTextColor(gfx::Color::fromHex("555555"));
    nameLab->setTextAlignment(gfx::TextAlignment::Center);
    nameLab->setText("NIKE夏季...");
    priceLab = ui::Label::create();
    priceLab->setFont(gfx::Font::system(12));
    priceLab->setTextColor(gfx::Color::fromHex("888888"));
    priceLab->setTextAlignment(gfx::TextAlignment::Center);
    addSubview(productImg);
    addSubview(nameLab);
    addSubview(priceLab);
}

void KXMallHomeBrandView::setItem(const std::shared_ptr<KXMallHomeItem>& item) {
    if (item == item_) return;
    item_ = item;
    // The earlier load is cancelled first, so that its picture does not land on the new item.
    ui::ImageLoader::shared().cancel(productImg.get());
    productImg->setImage(mallhome::loadingImage());
    priceLab->setAttributedText(std::nullopt);
    priceLab->setText("");
    // The overlays belong to an arrived picture, so they come off while the placeholder shows. The
    // pointers stay set until the next arrival replaces them.
    if (shade_) shade_->removeFromSuperview();
    if (mask_) mask_->removeFromSuperview();
    if (!item) return;
    nameLab->setText(item->name.value_or(""));
    if (auto price = mallhome::priceText(*item, priceLab->font())) priceLab->setAttributedText(*price);
    if (!item->pictureUrl) return;
    // The callback may run after the tile is gone, so it holds the tile weakly and does nothing
    // then.
    std::weak_ptr<KXMallHomeBrandView> weak = self<KXMallHomeBrandView>();
    mallhome::loadPicture(productImg, *item->pictureUrl, mallhome::loadingImage(), [weak](const gfx::Image&) {
        auto tile = weak.lock();
        if (!tile) return;
        // The arrived picture is dimmed under the mask.
        tile->shade_ = ui::View::create(tile->productImg->bounds());
        tile->shade_->setBackgroundColor(gfx::Color(0, 0, 0, 0.3));
        tile->shade_->userInteractionEnabled = false;
        tile->productImg->addSubview(tile->shade_);
        tile->mask_ = ui::ImageView::create(tile->productImg->bounds());
        tile->mask_->setImage(kitImage("home_mask"));
        tile->mask_->setContentMode(ui::ContentMode::Center);
        // Added after the dark layer, so the mask image is drawn above it and is not dimmed.
        tile->productImg->addSubview(tile->mask_);
    });
}

void KXMallHomeBrandView::layoutSubviews() {
    ui::Control::layoutSubviews();
    auto b = bounds();
    // In a tile 180 high the picture takes 129.5 and ends at 137.5; the name then starts at 145.5
    // and the price at 163.5, ending at 178.5.
    productImg->setFrame({8, 8, b.width(), b.height() - 8 - 42.5});
    nameLab->setFrame({8, productImg->frame().maxY() + 8, b.width(), 16});
    priceLab->setFrame({8, nameLab->frame().maxY() + 2, b.width(), 15});
    // The overlays are children of the picture view, so they take its bounds, not its frame.
    if (shade_) shade_->setFrame(productImg->bounds());
    if (mask_) mask_->setFrame(productImg->bounds());
}
