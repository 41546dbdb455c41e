/*
 * Builds a fresh background view for a cell on each call, holding one shape layer that carries the
 * fill and the separator lines. The row's place in its section (single, first, middle or last)
 * decides which lines or rounded corners it gets. Both entry points take the fill from the cell's
 * present colours and end in setBackgroundLayer, so the previous background view is replaced and
 * lines do not pile up when a cell is set up again.
 */
#include "core/views/TableViewCommon.h"

#include "core/views/MainScreen.h"
#include "platform/ca/ShapeLayer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace {
// The cell's own colour wins, then that of its present background view, then white at 0.8 alpha.
// It has to be asked before either of them is changed.
gfx::Color cellFill(ui::TableViewCell& cell) {
    if (auto c = cell.backgroundColor()) return *c;
    if (auto bg = cell.backgroundView())
        if (auto c = bg->backgroundColor()) return *c;
    return gfx::Color::white().withAlpha(0.8);
}

void setBackgroundLayer(ui::TableViewCell& cell, const std::shared_ptr<ca::ShapeLayer>& shape, bool clear) {
    auto bg = ui::View::create(cell.bounds());
    if (clear) bg->setBackgroundColor(gfx::Color::clear());
    bg->layer()->insertSublayer(shape, 0);
    cell.setBackgroundView(bg);
}
}  // namespace

void layerAddLineUpAndLongAndColorAndBoundsWithLeftSpace(ca::Layer& layer, bool up, bool isLong,
                                                         const gfx::Color& color, const gfx::Rect& bounds,
                                                         double leftSpace) {
    // One device pixel in points: 0.5 at scale 2. In bounds 320 by 44 at the origin, an indented
    // bottom line with leftSpace 15 gets the frame 15, 43.5, 305, 0.5.
    double pixel = 1 / mainScreenScale();
    auto line = ca::Layer::create();
    double indent = isLong ? 0 : leftSpace;
    line->setFrame({bounds.x() + indent, up ? 0 : bounds.height() - pixel, bounds.width() - indent, pixel});
    line->setBackgroundColor(color);
    layer.addSublayer(line);
}

void addLineforPlainCellForRowAtIndexPathWithLeftSpace(ui::TableView& table, ui::TableViewCell& cell,
                                                       const ui::IndexPath& indexPath, double leftSpace) {
    addLineforPlainCellForRowAtIndexPathWithLeftSpaceHasSectionLine(table, cell, indexPath, leftSpace, true);
}

void addLineforPlainCellForRowAtIndexPathWithLeftSpaceHasSectionLine(ui::TableView& table, ui::TableViewCell& cell,
                                                                     const ui::IndexPath& indexPath, double leftSpace,
                                                                     bool hasSectionLine) {
    auto b = cell.bounds();
    auto shape = ca::ShapeLayer::create();
    shape->setFrame(b);
    shape->path = gfx::Path::rect(b);
    shape->fillColor = cellFill(cell);
    int r = indexPath.row, n = table.numberOfRowsInSection(indexPath.section);
    auto line = [&](bool up, bool isLong) {
        layerAddLineUpAndLongAndColorAndBoundsWithLeftSpace(*shape, up, isLong, kPlainCellLineColor, b, leftSpace);
    };
    // With three rows and section lines, row 0 gets a full top line and an indented bottom line,
    // row 1 an indented bottom line, and row 2 a full bottom line. A single row is both first and
    // last and gets two full lines, or none without section lines.
    bool first = r == 0, last = r == n - 1;
    if (first && last) {
        if (hasSectionLine) {
            line(true, true);
            line(false, true);
        }
    } else if (first) {
        if (hasSectionLine) line(true, true);
        line(false, false);
    } else if (last) {
        if (hasSectionLine) line(false, true);
    } else {
        line(false, false);
    }
    setBackgroundLayer(cell, shape, false);
}

void addRadiusforCellForRowAtIndexPath(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& indexPath) {
    // Read before the next line clears the cell's colour, or the shape would be filled with clear.
    auto fill = cellFill(cell);
    cell.setBackgroundColor(gfx::Color::clear());
    auto b = cell.bounds();
    constexpr double radius = 5;
    int r = indexPath.row, n = table.numberOfRowsInSection(indexPath.section);
    bool first = r == 0, last = r == n - 1;
    gfx::CornerRadii corners;
    bool separator = true;
    if (first && last) {
        corners = gfx::CornerRadii(radius);
        separator = false;
    } else if (first) {
        corners = gfx::CornerRadii(radius, radius, 0, 0);
    } else if (last) {
        corners = gfx::CornerRadii(0, 0, radius, radius);
        separator = false;
    }
    auto shape = ca::ShapeLayer::create();
    shape->setFrame(b);
    shape->path = gfx::Path::roundedRect(b, corners);
    shape->fillColor = fill;
    if (separator) {
        double pixel = 1 / mainScreenScale();
        auto line = ca::Layer::create();
        // Starts 2 points in and runs to the right edge: a cell of 300 by 44 at scale 2 gets 2,
        // 43.5, 298, 0.5.
        line->setFrame({b.x() + 2, b.height() - pixel, b.width() - 2, pixel});
        line->setBackgroundColor(table.separatorColor);
        shape->addSublayer(line);
    }
    setBackgroundLayer(cell, shape, true);
}
