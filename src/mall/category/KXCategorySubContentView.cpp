/*
 * Lays out, draws and hit-tests category names in a three-column grid. Drawing, name placement and
 * tapping all take tile positions from tileRect, so a change there moves picture and tap area
 * together. A tap goes from the recognizer through tapAction and indexAtPoint to the delegate as
 * an index.
 */
#include "mall/category/KXCategorySubContentView.h"

#include "HttpKit/Mall/KXMallCategoryInfo.h"
#include "kit/KitImages.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/TapGestureRecognizer.h"

std::shared_ptr<KXCategorySubContentView> KXCategorySubContentView::create(const gfx::Rect& frame) {
    auto v = std::make_shared<KXCategorySubContentView>(frame);
    auto tap = ui::TapGestureRecognizer::create();
    std::weak_ptr<KXCategorySubContentView> weak = v;
    // Held weakly: the view owns the recognizer, and a strong pointer in its action would keep the
    // view alive for good.
    tap->addAction([weak](ui::GestureRecognizer& g) {
        if (auto self = weak.lock()) self->tapAction(g);
    });
    v->addGestureRecognizer(tap);
    return v;
}

KXCategorySubContentView::KXCategorySubContentView(const gfx::Rect& frame) : ui::View(frame) {
    setClipsToBounds(true);
    setBackgroundColor(gfx::Color::white());
}

void KXCategorySubContentView::setItems(const std::vector<std::shared_ptr<KXMallCategoryInfo>>& list) {
    // Compares the shared pointers, not the contents of the categories.
    if (list == items) return;
    items = list;
    setNeedsDisplay();
}

gfx::Rect KXCategorySubContentView::tileRect(int64_t index, double width) {
    // In a width of 260, w is 80 and the columns start at 10, 89 and 168, each one point inside
    // its neighbour; tile 4 is {89, 39, 80, 40}.
    const double w = (width - 20) / 3;
    return {10 + static_cast<double>(index % 3) * (w - 1), 39 * static_cast<double>(index / 3), w, kTileHeight};
}

// Rows step by 39 and the last needs its full 40, hence the extra 1: 4 tiles make 2 rows and 79
// points.
double KXCategorySubContentView::gridHeight(int64_t count) { return 39 * static_cast<double>((count + 2) / 3) + 1; }

int64_t KXCategorySubContentView::indexAtPoint(gfx::Point p) const {
    // Tiles overlap by their shared border; the later tile is drawn over it, so it takes the point.
    const double width = bounds().width();
    for (int64_t i = static_cast<int64_t>(items.size()) - 1; i >= 0; --i)
        if (tileRect(i, width).contains(p)) return i;
    return -1;
}

void KXCategorySubContentView::tapAction(ui::GestureRecognizer& tap) {
    int64_t index = indexAtPoint(tap.locationInView(this));
    if (index < 0) return;
    if (auto d = delegate.lock()) d->contentViewDidSelectAtIndex(index);
}

std::pair<gfx::TextLayout, gfx::Point> KXCategorySubContentView::tileName(size_t i) const {
    const gfx::Rect tile = tileRect(static_cast<int64_t>(i), bounds().width());
    gfx::TextLayout name(items[i] ? items[i]->cate_name.value_or("") : std::string(), gfx::Font::system(14),
                         gfx::Color::black());
    // The limits must be set before size() is read, since the measured height centres the name:
    // one 17 points high starts 11.5 below the tile's top.
    name.setMaxWidth(tile.width());
    name.setMaxHeight(kTileHeight);
    name.setLineBreakMode(gfx::LineBreakMode::CharWrap);
    name.setAlignment(gfx::TextAlignment::Center);
    const double th = name.size().height;
    return {std::move(name), {tile.x(), tile.y() + (kTileHeight - th) / 2}};
}

void KXCategorySubContentView::draw(gfx::Context& ctx, const gfx::Rect& rect) {
    ui::View::draw(ctx, rect);
    const double width = bounds().width();
    const gfx::Image frame = kitImage("cate_frame").resizable({5, 5, 5, 5});
    // First to last, the drawing order that indexAtPoint relies on.
    for (size_t i = 0; i < items.size(); ++i) {
        ctx.drawImage(frame, tileRect(static_cast<int64_t>(i), width));
        auto [name, at] = tileName(i);
        ctx.drawText(name, at);
    }
}

std::vector<ui::View::PaintedText> KXCategorySubContentView::paintedTexts() const {
    std::vector<PaintedText> out;
    for (size_t i = 0; i < items.size(); ++i) {
        // Uses the same layout as draw, so the reported texts sit where they are painted.
        auto [name, at] = tileName(i);
        if (!name.text().empty()) out.push_back(paintedText(name, at));
    }
    return out;
}
