#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

namespace ui {
class View;
class ViewController;
}  // namespace ui

// Utilities every view carries: circle and border styling, red dots,
// separator lines, masks, gradients and lookups. The blank page, the loading
// animation and the badge tips attached to a host view are in
// kit/loading/ViewCommonPages.h.

// View tags these utilities reserve.
namespace ViewCommonTag {
inline constexpr int BadgeTip = 1000, BadgePoint = 1001, Line = 1007;
}

// The platform's rectangle corners (bit set).
namespace RectCorner {
inline constexpr int TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8, AllCorners = 15;
}

inline constexpr gfx::Color kViewCommonBorderColor = gfx::Color::rgb255(0xDD, 0xDD, 0xDD);
inline constexpr gfx::Color kViewCommonLineColor = gfx::Color::rgb255(0xC8, 0xC7, 0xCC);
inline constexpr gfx::Color kViewCommonPointColor = gfx::Color::rgb255(0xF7, 0x53, 0x88);

// Styling.
void doCircleFrame(ui::View& v);
void doNotCircleFrame(ui::View& v);
// Border colour #DDDDDD when none is given.
void doBorderWidthColorCornerRadius(ui::View& v, double borderWidth, const std::optional<gfx::Color>& color,
                                    double cornerRadius);
// Masks the layer with the bounds (as they are now) rounded at the given corners.
void addRoundingCornersCornerRadii(ui::View& v, int corners, gfx::Size radii);
// A left-to-right gradient over the bounds.
void addGradientLayerWithColors(ui::View& v, const std::vector<gfx::Color>& colors);
// Locations apply only when there are as many as colours; no colours adds nothing.
void addGradientLayerWithColorsLocationsStartPointEndPoint(ui::View& v, const std::vector<gfx::Color>& colors,
                                                           const std::optional<std::vector<double>>& locations,
                                                           gfx::Point startPoint, gfx::Point endPoint);

// Red dots (replaced on every call; a radius of 0 or less adds none).
// Position 1: on the left edge, vertically centred; any other: top right.
void addBadgePointWithPosition(ui::View& v, int radius, int position);
// A #F75388 dot centred at the point.
void addBadgePointWithPointPosition(ui::View& v, int radius, gfx::Point point);
void removeBadgePoint(ui::View& v);

// Separator lines, 0.5 high and as wide as the main screen less the left space.
std::shared_ptr<ui::View> lineViewWithPointYY(double y);
std::shared_ptr<ui::View> lineViewWithPointYYAndColor(double y, const gfx::Color& color);
std::shared_ptr<ui::View> lineViewWithPointYYAndColorAndLeftSpace(double y, const gfx::Color& color, double leftSpace);
// Replaces the lines of an earlier call with a top and/or bottom line.
void addLineUpAndDown(ui::View& v, bool up, bool down);
void addLineUpAndDownAndColor(ui::View& v, bool up, bool down, const gfx::Color& color);
void addLineUpAndDownAndColorAndLeftSpace(ui::View& v, bool up, bool down, const gfx::Color& color, double leftSpace);
void removeViewWithTag(ui::View& v, int tag);

// Geometry and lookup.
double maxXOfFrame(const ui::View& v);
gfx::Size doubleSizeOfFrame(const ui::View& v);
// The main screen less the 64-point navigation bar.
gfx::Rect frameWithOutNav();
// Curves 0 to 3 as animation options (curve << 16); 0 for any other value.
int animationOptionsForCurve(int curve);
// The screen whose view tree shows the view, or nothing.
std::shared_ptr<ui::ViewController> findViewController(const ui::View& v);
// Scrolling on or off for the first direct subview that is a scroll view.
void setSubScrollsToTop(ui::View& v, bool enabled);
