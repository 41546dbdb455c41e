/*
 * Computes frames for items, headers and footers in one pass over the sections. prepare() advances
 * a running position along the scrolling axis, gathers attributes and hands them to the index. The
 * query methods only read that index, so they reflect the last prepare() and need it to have run.
 * Both scroll directions share the same arithmetic through an axis mapping.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>

#include "platform/ui/CollectionView.h"

namespace ui {

namespace {
// Main axis: the direction lines run in; cross axis: the scrolling one.
struct Axes {
    bool vertical;
    double main(gfx::Size s) const { return vertical ? s.width : s.height; }
    double cross(gfx::Size s) const { return vertical ? s.height : s.width; }
    // Takes main position, cross position, main size and cross size. When scrolling horizontally,
    // rect(5, 20, 50, 30) becomes x 20, y 5, width 30, height 50.
    gfx::Rect rect(double m, double c, double mw, double cw) const {
        return vertical ? gfx::Rect{m, c, mw, cw} : gfx::Rect{c, m, cw, mw};
    }
};
}  // namespace

void CollectionViewFlowLayout::prepare(CollectionView& view) {
    std::vector<CollectionLayoutAttributes> all_;
    Axes ax{scrollDirection == ScrollDirection::Vertical};
    auto d = delegate.lock();
    gfx::Size bounds = view.bounds().size;
    double extent = ax.main(bounds);
    double pos = 0;  // along the cross (scrolling) axis
    int sections = view.numberOfSections();
    for (int s = 0; s < sections; ++s) {
        gfx::EdgeInsets in = sectionInset;
        if (d)
            if (auto x = d->insetForSectionAtIndex(view, s)) in = *x;
        double line = minimumLineSpacing, inter = minimumInteritemSpacing;
        // Zero counts as an answer, so a delegate can close the gap entirely. The delegate is
        // asked twice, so its answer must not change between calls.
        if (d && d->minimumLineSpacingForSectionAtIndex(view, s) >= 0)
            line = d->minimumLineSpacingForSectionAtIndex(view, s);
        if (d && d->minimumInteritemSpacingForSectionAtIndex(view, s) >= 0)
            inter = d->minimumInteritemSpacingForSectionAtIndex(view, s);
        gfx::Size header = headerReferenceSize, footer = footerReferenceSize;
        // The width alone tells whether the delegate answered: {0, 40} gives a header 40 high when
        // scrolling vertically.
        if (d && d->referenceSizeForHeaderInSection(view, s).width >= 0)
            header = d->referenceSizeForHeaderInSection(view, s);
        if (d && d->referenceSizeForFooterInSection(view, s).width >= 0)
            footer = d->referenceSizeForFooterInSection(view, s);
        // A header with no extent along the scrolling axis gets no attributes. Otherwise it spans
        // the whole main axis, outside the section insets, with a zIndex above the items' 0.
        if (ax.cross(header) > 0) {
            all_.push_back({{s, 0}, kCollectionElementKindSectionHeader, ax.rect(0, pos, extent, ax.cross(header)), 1});
            pos += ax.cross(header);
        }
        double leading = ax.vertical ? in.left : in.top, trailing = ax.vertical ? in.right : in.bottom;
        double before = ax.vertical ? in.top : in.left, after = ax.vertical ? in.bottom : in.right;
        pos += before;
        int items = view.numberOfItemsInSection(s);
        double room = extent - leading - trailing;
        std::vector<std::pair<IndexPath, gfx::Size>> row;
        // Places the collected line and empties it. full is true when a further item forced a
        // wrap; the section's last line passes false, so it keeps the minimum gap and starts at
        // the leading edge.
        auto flush = [&](bool full) {
            if (row.empty()) return;
            double used = 0, lineCross = 0;
            for (auto& [ip, sz] : row) {
                used += ax.main(sz);
                lineCross = std::max(lineCross, ax.cross(sz));
            }
            double gap = inter;
            // Spreads the spare room between the items: five items of 50 in a room of 320 leave
            // 70, so the gap is 70 / 4 = 17.5 rather than 10.
            if (full && row.size() > 1) gap = std::max(inter, (room - used) / static_cast<double>(row.size() - 1));
            double m = leading;
            // A lone item on a full line is centred: 200 wide in a room of 320, it starts 60 past
            // the leading inset. One wider than the room overhangs equally on both sides.
            if (row.size() == 1 && full) m = leading + (room - used) / 2;
            for (auto& [ip, sz] : row) {
                all_.push_back(
                    {ip, "", ax.rect(m, pos + (lineCross - ax.cross(sz)) / 2, ax.main(sz), ax.cross(sz)), 0});
                m += ax.main(sz) + gap;
            }
            pos += lineCross;
            row.clear();
        };
        // Unlike the variable of the same name in flush, this sum includes the minimum gaps.
        double used = 0;
        for (int i = 0; i < items; ++i) {
            gfx::Size sz = itemSize;
            if (d) {
                gfx::Size x = d->sizeForItemAtIndexPath(view, {s, i});
                if (x.width >= 0) sz = x;
            }
            double need = (row.empty() ? 0 : inter) + ax.main(sz);
            // The empty test lets an oversized item take a line of its own without adding a stray
            // line spacing first. The tolerance stops rounding in fractional sizes from wrapping
            // an item that exactly fits.
            if (!row.empty() && used + need > room + 1e-9) {
                flush(true);
                // Added just on a wrap, so line spacing lies between lines and not after the last
                // one.
                pos += line;
                used = 0;
                need = ax.main(sz);
            }
            row.push_back({{s, i}, sz});
            used += need;
        }
        flush(false);
        pos += after;
        if (ax.cross(footer) > 0) {
            all_.push_back({{s, 0}, kCollectionElementKindSectionFooter, ax.rect(0, pos, extent, ax.cross(footer)), 1});
            pos += ax.cross(footer);
        }
    }
    content_ = ax.vertical ? gfx::Size{extent, pos} : gfx::Size{pos, extent};
    index_.assign(std::move(all_));
}

std::vector<CollectionLayoutAttributes> CollectionViewFlowLayout::attributesInRect(const gfx::Rect& rect) const {
    return index_.inRect(rect);
}

std::optional<CollectionLayoutAttributes> CollectionViewFlowLayout::attributesForItem(const IndexPath& ip) const {
    return index_.item(ip);
}

std::optional<CollectionLayoutAttributes> CollectionViewFlowLayout::attributesForSupplementary(const std::string& kind,
                                                                                               int section) const {
    return index_.supplementary(kind, section);
}

}  // namespace ui
