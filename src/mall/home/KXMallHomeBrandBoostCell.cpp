/*
 * Builds a horizontal strip of product tiles from a list of items and reports taps and long pulls
 * to the delegate. Both setItems and a change of height lead to rebuild, which throws away the old
 * tiles and makes new ones. Each tile carries its own item, so a tap needs no index. From ten
 * items on, an arrow and a vertical hint sit beyond the content's end.
 */
#include "mall/home/KXMallHomeBrandBoostCell.h"

#include "mall/home/HomeCellSupport.h"
#include "mall/home/KXMallHomeBrandView.h"
#include "platform/ui/Label.h"

namespace {
// Used both for showing the hint and for asking for more, so the two stay in step.
constexpr size_t kMoreFrom = 10;
constexpr double kPullPast = 40;
}  // namespace

KXMallHomeBrandBoostCell::KXMallHomeBrandBoostCell() : ui::CollectionViewCell("brand") {
    setBackgroundColor(gfx::Color::white());
    scroll = ui::ScrollView::create();
    scroll->scrollsToTop = false;
    scroll->alwaysBounceHorizontal = true;
    line_ = mallhome::lineView({});
    contentView()->addSubview(scroll);
    contentView()->addSubview(line_);
}

void KXMallHomeBrandBoostCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    auto b = bounds();
    // Read before the new frame is set, or the change would go unseen. Width does not count, since
    // tiles have a fixed width.
    bool resized = scroll->frame().size.height != b.height();
    scroll->setFrame({0, 0, b.width(), b.height()});
    line_->setFrame({0, b.height() - 0.5, b.width(), 0.5});
    if (!built_) scroll->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self<KXMallHomeBrandBoostCell>()));
    if (resized || !built_) {
        rebuild();
        return;
    }
    // Tiles made while the cell had no size yet take the row's height now.
    for (const auto& v : scroll->subviews())
        if (auto tile = std::dynamic_pointer_cast<KXMallHomeBrandView>(v);
            tile && tile->frame().height() != b.height()) {
            tile->setFrame({tile->frame().x(), 0, tile->frame().width(), b.height()});
            tile->setNeedsLayout();
            tile->layoutIfNeeded();
        }
    if (scroll->contentSize().height != b.height()) scroll->setContentSize({scroll->contentSize().width, b.height()});
}

void KXMallHomeBrandBoostCell::setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items) {
    // The items are compared by pointer, so a changed field inside the same item does not rebuild
    // the strip.
    if (items == items_ && built_) return;
    items_ = items;
    rebuild();
}

void KXMallHomeBrandBoostCell::rebuild() {
    built_ = true;
    // Walks a copy, because removing a view changes the scroll view's own list. The arrow and hint
    // go too.
    for (auto& v : std::vector<std::shared_ptr<ui::View>>(scroll->subviews())) v->removeFromSuperview();
    double h = bounds().height();
    double x = 8;
    // The cell owns the tiles through the scroll view; a strong pointer in their handlers would
    // close a cycle and keep the cell alive.
    std::weak_ptr<KXMallHomeBrandBoostCell> weak = self<KXMallHomeBrandBoostCell>();
    for (const auto& item : items_) {
        auto tile = KXMallHomeBrandView::create(gfx::Rect{x, 0, 100, h});
        tile->setItem(item);
        tile->addTarget(
            weak,
            [weak](ui::Control& c) {
                if (auto cell = weak.lock()) cell->productAction(c);
            },
            ui::ControlEvent::TouchUpInside);
        scroll->addSubview(tile);
        // Laid out now: a tile made during the cell's own layout pass would wait for the next one.
        tile->setNeedsLayout();
        tile->layoutIfNeeded();
        x += kTileStep;
    }
    // Three items give 8 + 3 * 115 = 353, the gap after the last tile included. The arrow and hint
    // are left out of this width.
    scroll->setContentSize({x, h});
    if (items_.size() >= kMoreFrom) {
        // Seen only while the strip is pulled past its end.
        auto arrow = ui::Label::create(gfx::Rect{x, h / 2 - 22, 100, 44});
        arrow->setText("<");
        arrow->setFont(gfx::Font::system(14));
        arrow->setTextColor(gfx::Color::whiteLevel(0.73));
        // Fitted before the hint is made, because the hint starts 10 points after the arrow's
        // final right edge.
        arrow->sizeToFit();
        auto hint = ui::Label::create(gfx::Rect{arrow->frame().maxX() + 10, 0, 50, h});
        hint->setText("滑\n动\n查\n看\n更\n多");
        hint->setNumberOfLines(0);
        hint->setFont(gfx::Font::system(14));
        hint->setTextColor(gfx::Color::whiteLevel(0.73));
        scroll->addSubview(arrow);
        scroll->addSubview(hint);
    }
}

void KXMallHomeBrandBoostCell::productAction(ui::Control& sender) {
    auto tile = dynamic_cast<KXMallHomeBrandView*>(&sender);
    if (!tile || !tile->item()) return;
    if (auto d = delegate.lock()) d->checkProductDetail(tile->item());
}

void KXMallHomeBrandBoostCell::scrollViewDidEndDragging(ui::ScrollView& sv, bool) {
    // Ten items make the content 1158 wide; in a strip 320 wide the offset must pass 1158 + 40 -
    // 320 = 878 on release.
    if (sv.contentOffset().x + sv.bounds().width() > sv.contentSize().width + kPullPast && items_.size() >= kMoreFrom)
        if (auto d = delegate.lock()) d->brandBoostWillCheckMore();
}
