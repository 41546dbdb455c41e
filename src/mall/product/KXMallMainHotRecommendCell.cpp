/*
 * Shows two pictures side by side and turns a tap into the entry under it. create builds the cell
 * and then installs one tap recognizer for the whole cell; setHotScale keeps the list and loads
 * its first two pictures. A tap's x position picks the half, and the half's number is the index
 * into the same list.
 */
#include "mall/product/KXMallMainHotRecommendCell.h"

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "kit/MainScreen.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

KXMallMainHotRecommendCell::KXMallMainHotRecommendCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    setHiddenLine(true);
    setBackgroundColor(gfx::Color::clear());
    const double W = MainScreen::bounds().width(), s = MainScreen::factor();
    // With W = 320 the left picture spans 2 to 159 and the right one 161 to 318, leaving 2 points
    // at the edges and between them.
    leftImage = ui::ImageView::create(gfx::Rect{2, 0, W / 2 - 3, 82 * s});
    rightImage = ui::ImageView::create(gfx::Rect{W / 2 + 1, 0, W / 2 - 3, 82 * s});
    contentView()->addSubview(leftImage);
    contentView()->addSubview(rightImage);
}

std::shared_ptr<KXMallMainHotRecommendCell> KXMallMainHotRecommendCell::create(std::string reuseIdentifier) {
    auto cell =
        std::make_shared<KXMallMainHotRecommendCell>(ui::TableViewCellStyle::Default, std::move(reuseIdentifier));
    // installTap calls shared_from_this, which cannot work inside the constructor. A cell made
    // without create therefore has no tap.
    cell->installTap();
    return cell;
}

void KXMallMainHotRecommendCell::installTap() {
    auto tap = ui::TapGestureRecognizer::create();
    // Weak, because the cell holds the recognizer and a strong capture would keep the cell alive
    // through its own tap.
    std::weak_ptr<KXMallMainHotRecommendCell> weak =
        std::static_pointer_cast<KXMallMainHotRecommendCell>(shared_from_this());
    tap->addAction([weak](ui::GestureRecognizer& g) {
        auto self = weak.lock();
        if (self) self->didClickCheckDetail(g.locationInView(self.get()).x);
    });
    addGestureRecognizer(tap);
}

void KXMallMainHotRecommendCell::setHotScale(const std::vector<std::shared_ptr<fnd::Object>>& items) {
    if (items == hotScale_) return;
    hotScale_ = items;
    auto load = [](const std::shared_ptr<ui::ImageView>& view, const std::shared_ptr<fnd::Object>& o) {
        if (auto item = std::dynamic_pointer_cast<KXMallHomeItem>(o))
            ui::ImageLoader::shared().setImage(view, item->pictureUrl.value_or(""));
    };
    if (!items.empty()) load(leftImage, items[0]);
    if (items.size() > 1) load(rightImage, items[1]);
}

void KXMallMainHotRecommendCell::didClickCheckDetail(double x) {
    const double half = bounds().width() / 2;
    // A cell with no width would divide by zero, and a negative position has no valid unsigned
    // index.
    if (half <= 0 || x < 0) return;
    // At width 320 half is 160, so x = 200 gives 1.25, cut to 1: the second entry. With a single
    // entry, that tap reports nothing.
    auto index = static_cast<size_t>(x / half);
    if (index >= hotScale_.size()) return;
    if (auto d = delegate.lock()) d->checkProductDetail(hotScale_[index]);
}
