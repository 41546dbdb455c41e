#pragma once
#include <memory>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/IndexPath.h"

namespace ca {
class Layer;
}
namespace ui {
class TableView;
class TableViewCell;
}  // namespace ui

// Separators and rounded group corners drawn into a cell's background view.
inline constexpr gfx::Color kPlainCellLineColor = gfx::Color::rgb255(0xDD, 0xDD, 0xDD);

// With section lines: full-width lines at the top of the first and the
// bottom of the last row; rows between get bottom lines indented by leftSpace.
void addLineforPlainCellForRowAtIndexPathWithLeftSpace(ui::TableView& table, ui::TableViewCell& cell,
                                                       const ui::IndexPath& indexPath, double leftSpace);
void addLineforPlainCellForRowAtIndexPathWithLeftSpaceHasSectionLine(ui::TableView& table, ui::TableViewCell& cell,
                                                                     const ui::IndexPath& indexPath, double leftSpace,
                                                                     bool hasSectionLine);
// A background with the group's rounded corners (radius 5) and separators.
void addRadiusforCellForRowAtIndexPath(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& indexPath);
// A one-device-pixel line layer at the top or bottom of the bounds, full
// width when isLong, else indented by leftSpace.
void layerAddLineUpAndLongAndColorAndBoundsWithLeftSpace(ca::Layer& layer, bool up, bool isLong,
                                                         const gfx::Color& color, const gfx::Rect& bounds,
                                                         double leftSpace);
