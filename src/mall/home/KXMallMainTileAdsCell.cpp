/*
 * Shows products as a three-column grid of tiles under a title strip with a refresh button.
 * Setting the items throws away the old tiles, builds one tile per entry and fills it in, so a
 * tile and its item share the same index. Tiles take no touches themselves: one tap recognizer on
 * the cell turns the point back into that index and hands the item to the delegate. Drawing and
 * tapping therefore depend on the same row height and grid top.
 */
#include "mall/home/KXMallMainTileAdsCell.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "mall/home/HomeCellSupport.h"
#include "mall/home/KXMallMainTileView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
constexpr double kButtonHeight = 30;
constexpr double kGridTop = 36;
// Scales with the screen width: 138 at 320 points, about 161.7 at 375.
double rowHeight() { return MainScreen::bounds().width() / 320 * 138; }
}  // namespace

std::shared_ptr<KXMallMainTileAdsCell> KXMallMainTileAdsCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<KXMallMainTileAdsCell>(reuseIdentifier);
    // Wired here and not in the constructor, because the target needs a shared_ptr that owns the
    // cell.
    cell->refreshBtn->addTarget(cell, &KXMallMainTileAdsCell::refreshRecomment, ui::ControlEvent::TouchUpInside);
    std::weak_ptr<KXMallMainTileAdsCell> weak = cell;
    cell->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& g) {
        if (auto self = weak.lock()) self->didClickCheckDetail(g.locationInView(self.get()));
    }));
    return cell;
}

KXMallMainTileAdsCell::KXMallMainTileAdsCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    const double S = MainScreen::bounds().width();
    setSeparatorLeftInset(0);
    mallhome::styleRowTitle(*textLabel());
    contentView()->addSubview(mallhome::separatorView("line_cell_bottom", {0, 0, S, 1}));
    refreshBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    refreshBtn->setFrame({S - 70, 2, 70, kButtonHeight});
    refreshBtn->setTitleForState("换一批", ui::ControlStateBit::Normal);
    refreshBtn->setFont(gfx::Font::system(12));
    refreshBtn->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    refreshBtn->setImageForState(kitImage("i_huan"), ui::ControlStateBit::Normal);
    refreshBtn->imageEdgeInsets = {0, -10, 0, 0};
    contentView()->addSubview(refreshBtn);
}

void KXMallMainTileAdsCell::setTitle(const std::string& title) {
    if (title == title_) return;
    title_ = title;
    textLabel()->setText(title_);
}

const std::vector<std::shared_ptr<KXMallMainTileView>>& KXMallMainTileAdsCell::itemViews() {
    // A flag rather than an emptiness test, so an empty list also counts as built.
    if (built_) return itemViews_;
    built_ = true;
    const double S = MainScreen::bounds().width(), R = rowHeight();
    for (size_t i = 0; i < items_.size(); ++i) {
        const double x = S / 3 * static_cast<double>(i % 3), y = kGridTop + R * static_cast<double>(i / 3);
        auto tile = KXMallMainTileView::create(gfx::Rect{x, y, S / 3, R});
        tile->userInteractionEnabled = false;  // the cell's tap picks the tile
        // The first tile of a row carries the line across all three columns; the others carry a
        // vertical one on their left edge.
        if (i % 3 == 0)
            tile->addSubview(mallhome::separatorView("line_cell_bottom", {0, 0, S, 1}));
        else
            tile->addSubview(mallhome::separatorView("Line_InCell", {0, 0, 1, R}));
        contentView()->addSubview(tile);
        itemViews_.push_back(tile);
    }
    return itemViews_;
}

void KXMallMainTileAdsCell::setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items) {
    // Compares pointers, so the same objects with changed contents do not redraw the tiles.
    if (items == items_) return;
    for (auto& tile : itemViews_) {
        ui::ImageLoader::shared().cancel(tile->imageView.get());
        tile->removeFromSuperview();
    }
    itemViews_.clear();
    built_ = false;
    // Must precede itemViews(), which builds one tile per entry of items_.
    items_ = items;
    const auto& tiles = itemViews();
    for (size_t i = 0; i < tiles.size(); ++i) {
        const auto& item = items_[i];
        // A null entry keeps its blank tile, so later indexes still match.
        if (!item) continue;
        if (item->pictureUrl) ui::ImageLoader::shared().setImage(tiles[i]->imageView, *item->pictureUrl);
        tiles[i]->descLab->setText(item->name.value_or(""));
        if (item->price) tiles[i]->priceLab->setText(mallhome::wholePriceText(*item));
    }
}

void KXMallMainTileAdsCell::refreshRecomment(ui::Control&) {
    if (auto d = delegate.lock()) d->refreshRecomment();
}

void KXMallMainTileAdsCell::didClickCheckDetail(gfx::Point at) {
    // Taps level with the title strip open no product.
    if (at.y <= kButtonHeight) return;
    const int third = static_cast<int>(MainScreen::bounds().width() / 3), row = static_cast<int>(rowHeight());
    if (third <= 0 || row <= 0 || at.x < 0) return;
    // Column plus three per row: at width 375, a tap at (260, 200) gives 260 / 125 = 2 and 164 /
    // 161 = 1, so index 5. Between y 30 and 36 the negative offset truncates to row 0.
    const int index = static_cast<int>(at.x) / third + 3 * (static_cast<int>(at.y - kGridTop) / row);
    // Drops taps on the empty places after the last item.
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) return;
    if (auto d = delegate.lock()) d->checkProductDetail(items_[static_cast<size_t>(index)]);
}

void KXMallMainTileAdsCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    textLabel()->setFrame({6, 7, 160, 20});
}
