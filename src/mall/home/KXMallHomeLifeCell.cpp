/*
 * Shows one entry's picture, building a new image view whenever the entry changes.
 */
#include "mall/home/KXMallHomeLifeCell.h"

#include "mall/home/HomeCellSupport.h"
#include "platform/ui/ImageView.h"

KXMallHomeLifeCell::KXMallHomeLifeCell() : ui::CollectionViewCell("life") { setBackgroundColor(gfx::Color::white()); }

void KXMallHomeLifeCell::setItem(const std::shared_ptr<KXMallHomeItem>& item) {
    // item_ starts out null, so built_ lets a first call with null through to build the blank
    // picture; later calls with the same pointer are skipped.
    if (item == item_ && built_) return;
    item_ = item;
    built_ = true;
    // The content is rebuilt for every entry: nothing of the earlier one stays.
    for (auto& v : std::vector<std::shared_ptr<ui::View>>(contentView()->subviews())) v->removeFromSuperview();
    auto b = bounds();
    auto picture = ui::ImageView::create(gfx::Rect{0, 1, b.width(), b.height() - 1});
    // There is no layout override here: the mask alone makes the picture follow later changes of
    // size.
    picture->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    picture->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView()->addSubview(picture);
    if (item && fnd::hasLength(item->pictureUrl))
        mallhome::loadPicture(picture, *item->pictureUrl, mallhome::loadingImage());
}
