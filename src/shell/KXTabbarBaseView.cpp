/*
 * Draws a tab bar, turns touches into item indexes and tells a weakly held delegate about changes.
 * A touch goes through indexForX and then to a selection or, for a double tap, to
 * doubleClickItemIndex. The painting is in static methods that get items and colours as arguments,
 * so KXTabbar can share them. paintedItems reports the titles where drawItems draws them, so the
 * layout of the two has to change together.
 */
#include "shell/KXTabbarBaseView.h"

#include <cmath>

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Touch.h"

KXTabbarBaseView::KXTabbarBaseView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::white());
}

void KXTabbarBaseView::setItems(const std::vector<std::shared_ptr<KXTabbarItem>>& list) {
    // Compares the pointers, not the contents: the same item objects in the same order cause no
    // redraw, even if a title in one of them has changed.
    if (list == items) return;
    items = list;
    setNeedsDisplay();
}

void KXTabbarBaseView::setSelectedItemIndexSendChangeEvent(int64_t index, bool send) {
    // Also drops the index past the end that indexForX gives for a touch ending far enough to the
    // right of the bar.
    if (index == currentIndex || index < 0 || index >= static_cast<int64_t>(items.size())) return;
    currentIndex = index;
    setNeedsDisplay();
    // The index is already stored here, so a delegate that reads it sees the new selection.
    if (send)
        if (auto d = delegate.lock()) d->didChangeTabbarItem(items[static_cast<size_t>(index)]);
}

void KXTabbarBaseView::doubleClickItemIndex(int64_t index) {
    // Only the first item reacts to a double click.
    if (index != 0 || items.empty()) return;
    if (auto d = delegate.lock()) d->updateWithDoubleClick(items.front());
}

int64_t KXTabbarBaseView::indexForX(double x) const {
    if (items.empty()) return 0;
    double w = bounds().width() / static_cast<double>(items.size());
    // Item borders lie 5 points to the right of an even split: with four items on 320 points, x =
    // 84 gives floor(79 / 80) = 0 and x = 85 gives 1. Anything left of 5 counts as item 0.
    double d = x - 5;
    return d < 0 ? 0 : static_cast<int64_t>(std::floor(d / w));
}

void KXTabbarBaseView::touchesEnded(const ui::Touches& touches, const ui::Event&) {
    if (touches.empty()) return;
    const auto& touch = touches.front();
    int64_t k = indexForX(touch->locationInView(this).x);
    // The first tap of a double tap has already selected its item, so a double tap on item 0
    // counts even if another item was selected before.
    if (currentIndex == 0 && touch->tapCount == 2)
        doubleClickItemIndex(k);
    else
        setSelectedItemIndexSendChangeEvent(k, true);
}

void KXTabbarBaseView::draw(gfx::Context& ctx, const gfx::Rect&) {
    double s = MainScreen::factor();
    // Covers the 320 x 48 design area times the factor; a factor of 1.25 gives 400 x 60.
    if (!backgroudImage.isNull()) ctx.drawImage(backgroudImage, gfx::Rect{0, 0, 320 * s, 48 * s});
    drawItems(ctx, items, bounds().width(), currentIndex, normalColor, selectedColor, true);
}

namespace {
// An item's title as the bar draws it.
gfx::TextLayout itemTitle(const KXTabbarItem& item, double w, const gfx::Color& color) {
    gfx::TextLayout title(item.title, gfx::Font::system(12), color);
    title.setAlignment(gfx::TextAlignment::Center);
    title.setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    title.setMaxWidth(w);
    title.setMaxHeight(14);
    title.setNumberOfLines(1);
    return title;
}
// Centres the picture in 48 points and lifts it by 6, as the title goes below it. A height of 24
// gives 12 - 6 = 6, times the factor.
double pictureTop(const gfx::Size& ps) { return ((48 - ps.height) / 2 - 6) * MainScreen::factor(); }
}  // namespace

std::vector<ui::View::PaintedText> KXTabbarBaseView::paintedItems(
    const std::vector<std::shared_ptr<KXTabbarItem>>& items, double barWidth, int64_t currentIndex) {
    std::vector<PaintedText> out;
    if (items.empty()) return out;
    const double w = barWidth / static_cast<double>(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& item = *items[i];
        // Leaves out items without a title, so the result can be shorter than the item list.
        if (item.title.empty()) continue;
        // The picture is needed only for its height, which decides how far down the title sits; a
        // missing one counts as height 0.
        const gfx::Image& pic = currentIndex == item.index ? item.selectImage : item.normalImage;
        gfx::Size ps = pic.isNull() ? gfx::Size{} : pic.size();
        out.push_back(paintedText(itemTitle(item, w, gfx::Color::black()),
                                  {w * static_cast<double>(i), pictureTop(ps) + ps.height + 4}));
    }
    return out;
}

void KXTabbarBaseView::drawItems(gfx::Context& ctx, const std::vector<std::shared_ptr<KXTabbarItem>>& items,
                                 double barWidth, int64_t currentIndex, const gfx::Color& normalColor,
                                 const gfx::Color& selectedColor, bool dots) {
    double s = MainScreen::factor();
    size_t n = items.size();
    if (n == 0) return;
    double w = barWidth / static_cast<double>(n);
    for (size_t i = 0; i < n; ++i) {
        const auto& item = items[i];
        // Compares with the item's own index, not its place in the list, which lets KXTabbar count
        // from 2. The base view stores places, so its items need an index equal to their place to
        // be highlighted.
        bool selected = currentIndex == item->index;
        const gfx::Image& pic = selected ? item->selectImage : item->normalImage;
        gfx::Size ps = pic.isNull() ? gfx::Size{} : pic.size();
        double px = w * static_cast<double>(i) + (w - ps.width) / 2;
        double py = pictureTop(ps);
        if (!pic.isNull()) ctx.drawImage(pic, gfx::Rect{px, py, ps.width, ps.height}, 1);
        gfx::TextLayout title = itemTitle(*item, w, selected ? selectedColor : normalColor);
        ctx.drawText(title, gfx::Point{w * static_cast<double>(i), py + ps.height + 4});
        if (dots && item->hasNew) {
            gfx::Image dot = kitImageWithNamedAutoLayout("h_icon3");
            gfx::Size ds = dot.size();
            // The dot's centre lies 14 points right of the item's centre: for a 10-point dot on an
            // 80-point item, the left edge is at 35 + 14 = 49.
            ctx.drawImage(dot, gfx::Rect{w * static_cast<double>(i) + (w - ds.width) / 2 + 14,
                                         ((48 - ds.height) / 2 - 6) * s - 10, ds.width, ds.height});
        }
    }
}
