/*
 * Builds a sliding row of picture tiles and asks each tile for its picture when it comes near the
 * visible part. New items or a new size make rebuild replace all tiles. It ends with
 * showPicturesInView, and scrolling calls the same method again. Tile tags count from 1 and lead
 * productCheck back to the item.
 */
#include "mall/home/KXMallHomeFashionScrollCell.h"

#include "mall/home/HomeCellSupport.h"
#include "mall/home/KXMallHomeFashionView.h"

namespace {
// A tile this near the visible part of the row counts as coming into view.
constexpr double kAheadFraction = 0.5;
}  // namespace

KXMallHomeFashionScrollCell::KXMallHomeFashionScrollCell() : ui::CollectionViewCell("fashionScroll") {
    setBackgroundColor(gfx::Color::white());
    contentScroll = ui::ScrollView::create();
    contentScroll->scrollsToTop = false;
    line_ = mallhome::lineView({});
    contentView()->addSubview(contentScroll);
    contentView()->addSubview(line_);
}

void KXMallHomeFashionScrollCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    auto b = bounds();
    // Width counts as well as height, because the tiles are a share of the row's width.
    bool resized = contentScroll->frame().size.height != b.height() || contentScroll->frame().size.width != b.width();
    contentScroll->setFrame({0, 0, b.width(), b.height()});
    line_->setFrame({0, b.height() - 0.5, b.width(), 0.5});
    if (resized) rebuild();
}

void KXMallHomeFashionScrollCell::setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items) {
    // The flag lets the first call through even when the list is empty.
    if (items == items_ && built_) return;
    items_ = items;
    rebuild();
}

void KXMallHomeFashionScrollCell::rebuild() {
    built_ = true;
    // A copy is walked, since each removal changes the scroll view's list.
    for (auto& v : std::vector<std::shared_ptr<ui::View>>(contentScroll->subviews())) v->removeFromSuperview();
    auto b = bounds();
    double tileWidth = 0.36 * b.width();
    // In a row 320 wide the tiles are 115.2 wide and start at 12, 135.2 and 258.4.
    double x = 12;
    std::weak_ptr<KXMallHomeFashionScrollCell> weak = self<KXMallHomeFashionScrollCell>();
    for (size_t i = 0; i < items_.size(); ++i) {
        // Sized after creation, so the tile lays out its picture and caption.
        auto tile = KXMallHomeFashionView::create(gfx::Rect{});
        tile->setFrame({x, 8, tileWidth, b.height() - 16});
        tile->tag = static_cast<int>(i + 1);
        // A null item still gets a blank tile, which keeps the tags in step with the list.
        if (items_[i]) {
            tile->setCategory(items_[i]->name.value_or(""));
            tile->setImgName(items_[i]->pictureUrl.value_or(""));
        }
        tile->addTarget(
            weak,
            [weak](ui::Control& c) {
                if (auto cell = weak.lock()) cell->productCheck(c);
            },
            ui::ControlEvent::TouchUpInside);
        contentScroll->addSubview(tile);
        x += tileWidth + 8;
    }
    // Three tiles at width 320 give 24 + 3 * 123.2 = 393.6; the last one ends at 373.6, leaving 20
    // points after it.
    contentScroll->setContentSize({24 + static_cast<double>(items_.size()) * (tileWidth + 8), b.height()});
    contentScroll->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self<KXMallHomeFashionScrollCell>()));
    // Called last, because it picks tiles by their frames, and a rebuild may not be followed by
    // any scrolling.
    showPicturesInView();
}

// Cheap enough for each scroll step: a tile already asked for its picture returns at once.
void KXMallHomeFashionScrollCell::scrollViewDidScroll(ui::ScrollView&) { showPicturesInView(); }

// Pictures are decoded only for the tiles in view or about to be: the row is wider than the screen.
void KXMallHomeFashionScrollCell::showPicturesInView() {
    auto visible = contentScroll->bounds();
    // The 0.36 is the tile share used in rebuild; both must change together. At width 320 and
    // offset 0 the range is -57.6 to 377.6, so the fourth tile, at 381.6, waits.
    double ahead = kAheadFraction * 0.36 * bounds().width();
    double left = visible.minX() - ahead, right = visible.maxX() + ahead;
    for (auto& v : contentScroll->subviews())
        if (auto tile = std::dynamic_pointer_cast<KXMallHomeFashionView>(v))
            if (tile->frame().maxX() > left && tile->frame().minX() < right) tile->showPicture();
}

void KXMallHomeFashionScrollCell::productCheck(ui::Control& sender) {
    int t = sender.tag;
    // Valid tags run from 1 to the number of items, so tag 1 is item 0.
    if (t < 1 || static_cast<size_t>(t) > items_.size()) return;
    if (auto d = delegate.lock()) d->checkProductDetail(items_[static_cast<size_t>(t - 1)]);
}
