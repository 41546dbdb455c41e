/*
 * Draws one favourite row and passes its two taps on. The constructor places the fixed parts from
 * the screen's width, setGoodsinfo fills them from a record, and layoutSubviews sets the name and
 * the price once the base class has done its own layout. The store and bin buttons end in
 * storeAction and deleteFavorite, which hand the delegate the record held in goodsinfo, so the
 * list learns which product was meant and not which row.
 */
#include "member/KXFavoritesCell.h"

#include <algorithm>
#include <cmath>

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXFavoritesCell::KXFavoritesCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Value1, std::move(reuseIdentifier)) {
    double w = MainScreen::bounds().width();
    auto shop = ui::ImageView::create(gfx::imageNamed("icon_shop"));
    shop->setFrame({14, 12, 14, 13});
    contentView()->addSubview(shop);
    storeNameLab = ui::Label::create(gfx::Rect{32, 11, w - 100, 16});
    storeNameLab->setFont(gfx::Font::system(14));
    storeNameLab->setTextColor(gfx::Color::whiteLevel(0.2));
    storeNameLab->setBackgroundColor(std::nullopt);
    contentView()->addSubview(storeNameLab);
    storeBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    // Lies over the shop icon and the name, being added after them, and stops at w - 50, where the
    // bin's button begins: on a screen 320 wide it takes 0 to 270 and the bin 270 to 320.
    storeBtn->setFrame({0, 0, w - 50, 35});
    storeBtn->autoresizingMask = ui::Autoresizing::FlexibleWidth;
    contentView()->addSubview(storeBtn);
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    line->setFrame({14, 38, w - 14, 1});
    contentView()->addSubview(line);
    deleteBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    deleteBtn->setFrame({w - 50, 4, 50, 30});
    deleteBtn->setImageForState(gfx::imageNamed("cart_drop"), ui::ControlStateBit::Normal);
    contentView()->addSubview(deleteBtn);
    imageView_ = ui::ImageView::create(gfx::Rect{10, 44, 60, 60});
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    contentView()->addSubview(imageView_);
    textLabel()->setFont(gfx::Font::system(14));
    textLabel()->setTextColor(gfx::Color::whiteLevel(0.2));
    // Two lines, as the row is laid out; a longer name ends in "…".
    textLabel()->setNumberOfLines(2);
    textLabel()->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    textLabel()->truncatesOnPurpose = true;
    detailTextLabel()->setFont(gfx::Font::system(14));
    detailTextLabel()->setTextColor(gfx::Color::rgb255(161, 0, 0));
    detailTextLabel()->setTextAlignment(gfx::TextAlignment::Left);
    auto chevron = ui::ImageView::create(gfx::imageNamed("cell_indicator"));
    chevron->setFrame({w - 17, 75, 7, 12});
    contentView()->addSubview(chevron);
}

std::string KXFavoritesCell::priceText(const KXMallFavouriteItem& item) {
    return "会员价：¥" + std::to_string(item.price.roundedUnits()) + "+" + std::to_string(item.points) + "现金券";
}

void KXFavoritesCell::setGoodsinfo(const std::shared_ptr<KXMallFavouriteItem>& item) {
    // Sameness is judged by pointer, not by content, so a record changed in place and set again is
    // not redrawn.
    if (!item || item == goodsinfo) return;
    goodsinfo = item;
    // The actions are wired here, once the cell is owned by a shared pointer.
    if (!storeBtn->hasActions(ui::ControlEvent::TouchUpInside)) {
        // The test above keeps a reused cell from adding a second pair of actions, which would
        // report each tap twice. The capture is weak because the cell owns the buttons and they
        // hold these closures; a strong one would keep the cell alive for good.
        auto weak = weakSelf<KXFavoritesCell>();
        storeBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto self = weak.lock()) self->storeAction();
        });
        deleteBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto self = weak.lock()) self->deleteFavorite();
        });
    }
    if (item->productPicUrl && !item->productPicUrl->empty())
        ui::ImageLoader::shared().setImage(imageView_, *item->productPicUrl);
    else {
        // Cancelled before clearing, so that a picture still loading for the cell's former product
        // doesn't land in this one.
        ui::ImageLoader::shared().cancel(imageView_.get());
        imageView_->setImage({});
    }
    deleteBtn->testId = "favourite-delete-" + item->productId.value_or("");
    storeBtn->testId = "favourite-store-" + item->productId.value_or("");
    storeNameLab->setText(item->storeName.value_or(""));
    textLabel()->setText(item->productName.value_or(""));
    detailTextLabel()->setText(priceText(*item));
    setNeedsLayout();
}

void KXFavoritesCell::deleteFavorite() {
    if (auto d = delegate.lock()) d->didDeleteFavoriteWithGoods(goodsinfo);
}

void KXFavoritesCell::storeAction() {
    if (auto d = delegate.lock()) d->didSelectStoreWithGoods(goodsinfo);
}

void KXFavoritesCell::layoutSubviews() {
    // Runs first, so that the frames set below have the last word on the two labels.
    KXBaseLineCell::layoutSubviews();
    double w = MainScreen::bounds().width();
    // Two of the name's lines in our font (taller than the 34 points they were drawn in); the price
    // under them.
    const double name = std::ceil(2 * textLabel()->font().lineHeight());
    textLabel()->setFrame({84, 44, w - 104, name});
    // With a line height of 17 the name is 34 high and the price stays at 80, as 44 + 34 + 1 is
    // only 79; with 20 the name is 40 high and pushes the price down to 85.
    detailTextLabel()->setFrame({84, std::max(80.0, 44 + name + 1), w - 104, 20});
}
