#include "mall/home/KXMallMainTileView.h"

#include "mall/home/HomeCellSupport.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallMainTileView::KXMallMainTileView(const gfx::Rect& frame) : ui::Control(frame) {
    imageView = ui::ImageView::create();
    imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    imageView->userInteractionEnabled = false;
    descLab = ui::Label::create();
    descLab->setFont(gfx::Font::system(12));
    descLab->truncatesOnPurpose = true;  // a long name ends in "…"
    descLab->setTextColor(gfx::Color::fromHex("555555"));
    descLab->setTextAlignment(gfx::TextAlignment::Center);
    priceLab = ui::Label::create();
    priceLab->setFont(gfx::Font::system(12));
    // A third of a narrow screen: a long price with its coupons ends in "…".
    priceLab->truncatesOnPurpose = true;
    priceLab->setTextAlignment(gfx::TextAlignment::Center);
    addSubview(imageView);
    addSubview(descLab);
    addSubview(priceLab);
    // Laid out before it is first drawn: unplaced, the name and the price would be drawn on each other.
    setNeedsLayout();
}

void KXMallMainTileView::setItem(const std::shared_ptr<KXMallHomeItem>& item) {
    if (item == item_) return;
    item_ = item;
    ui::ImageLoader::shared().cancel(imageView.get());
    imageView->setImage({});
    priceLab->setAttributedText(std::nullopt);
    priceLab->setText("");
    descLab->setText(item ? item->name.value_or("") : "");
    if (!item) return;
    if (item->pictureUrl) mallhome::loadPicture(imageView, *item->pictureUrl, mallhome::loadingImage());
    if (auto price = mallhome::priceText(*item, priceLab->font())) priceLab->setAttributedText(*price);
}

void KXMallMainTileView::layoutSubviews() {
    ui::Control::layoutSubviews();
    auto b = bounds();
    imageView->setFrame({1, 1, b.width() - 2, b.height() - 36 - 1});
    descLab->setFrame({2, imageView->frame().maxY(), b.width() - 4, 16});
    priceLab->setFrame({2, b.height() - 20, b.width() - 4, 16});
}
