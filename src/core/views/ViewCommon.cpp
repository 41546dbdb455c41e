/*
 * Decorates views with borders, rounded masks, gradients, badge dots and hairlines, and offers
 * small geometry and responder lookups. The short forms fill in defaults and pass on to the
 * longest form, which does the work. Dots and lines are ordinary subviews marked with a tag,
 * through which a later call finds and replaces them. Frames and paths are computed from the sizes
 * at the time of the call, so the caller lays the view out first and calls again after a resize.
 */
#include "core/views/ViewCommon.h"

#include "core/views/MainScreen.h"
#include "platform/ca/GradientLayer.h"
#include "platform/ca/ShapeLayer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

void doCircleFrame(ui::View& v) {
    v.setClipsToBounds(true);
    // Half the width gives a circle just when the view is square.
    v.setCornerRadius(v.frame().width() / 2);
    v.setBorder(0.5, kViewCommonBorderColor);
}

// Clears radius and border but leaves clipping as doCircleFrame set it.
void doNotCircleFrame(ui::View& v) {
    v.setCornerRadius(0);
    v.layer()->setBorderWidth(0);
}

void doBorderWidthColorCornerRadius(ui::View& v, double borderWidth, const std::optional<gfx::Color>& color,
                                    double cornerRadius) {
    v.setClipsToBounds(true);
    v.setCornerRadius(cornerRadius);
    v.setBorder(borderWidth, color.value_or(kViewCommonBorderColor));
}

void addRoundingCornersCornerRadii(ui::View& v, int corners, gfx::Size radii) {
    auto b = v.bounds();
    // The height of radii is not used; corners is a set of bits. Top left and top right with width
    // 8 give the radii 8, 8, 0, 0.
    double r = radii.width;
    gfx::CornerRadii cr{(corners & RectCorner::TopLeft) ? r : 0, (corners & RectCorner::TopRight) ? r : 0,
                        (corners & RectCorner::BottomRight) ? r : 0, (corners & RectCorner::BottomLeft) ? r : 0};
    auto mask = ca::ShapeLayer::create();
    mask->setFrame(b);
    mask->path = gfx::Path::roundedRect(b, cr);
    v.layer()->mask = mask;
}

void addGradientLayerWithColors(ui::View& v, const std::vector<gfx::Color>& colors) {
    // From the middle of the left edge to the middle of the right edge, so the colours run left to
    // right.
    addGradientLayerWithColorsLocationsStartPointEndPoint(v, colors, std::nullopt, {0, 0.5}, {1, 0.5});
}

void addGradientLayerWithColorsLocationsStartPointEndPoint(ui::View& v, const std::vector<gfx::Color>& colors,
                                                           const std::optional<std::vector<double>>& locations,
                                                           gfx::Point startPoint, gfx::Point endPoint) {
    auto g = ca::GradientLayer::create();
    g->setFrame(v.bounds());
    if (colors.empty()) return;
    g->colors = colors;
    // Positions are taken when there is one for each colour; a list of another length is ignored.
    if (locations && locations->size() == colors.size()) g->locations = *locations;
    g->startPoint = startPoint;
    g->endPoint = endPoint;
    v.layer()->addSublayer(g);
}

namespace {
std::shared_ptr<ui::View> makeBadgePoint(int radius, const gfx::Color& color) {
    auto dot = ui::View::create(gfx::Rect{0, 0, 2.0 * radius, 2.0 * radius});
    dot->tag = ViewCommonTag::BadgePoint;
    dot->setCornerRadius(radius);
    dot->setBackgroundColor(color);
    return dot;
}
}  // namespace

void addBadgePointWithPosition(ui::View& v, int radius, int position) {
    // Returns before the removal, so a radius of 0 or less leaves an existing dot in place.
    if (radius <= 0) return;
    removeBadgePoint(v);
    auto dot = makeBadgePoint(radius, gfx::Color::red());
    double d = 2.0 * radius;
    // Position 1 is the left edge at mid-height, any other value the top right corner. In a 100 by
    // 40 view with radius 4 the frames are 0, 16, 8, 8 and 92, 0, 8, 8.
    if (position == 1)
        dot->setFrame({0, v.frame().height() / 2 - radius, d, d});
    else
        dot->setFrame({v.frame().width() - d, 0, d, d});
    v.addSubview(dot);
}

void addBadgePointWithPointPosition(ui::View& v, int radius, gfx::Point point) {
    if (radius <= 0) return;
    // Both badge functions use the same tag, so this also replaces a dot set by
    // addBadgePointWithPosition.
    removeBadgePoint(v);
    auto dot = makeBadgePoint(radius, kViewCommonPointColor);
    dot->setCenter(point);
    v.addSubview(dot);
}

void removeBadgePoint(ui::View& v) { removeViewWithTag(v, ViewCommonTag::BadgePoint); }

std::shared_ptr<ui::View> lineViewWithPointYY(double y) { return lineViewWithPointYYAndColor(y, kViewCommonLineColor); }

std::shared_ptr<ui::View> lineViewWithPointYYAndColor(double y, const gfx::Color& color) {
    return lineViewWithPointYYAndColorAndLeftSpace(y, color, 0);
}

std::shared_ptr<ui::View> lineViewWithPointYYAndColorAndLeftSpace(double y, const gfx::Color& color, double leftSpace) {
    // The width comes from the main screen, not from the view that will hold the line: 320 with
    // leftSpace 15 gives 305.
    auto line = ui::View::create(gfx::Rect{leftSpace, y, mainScreenBounds().width() - leftSpace, 0.5});
    line->setBackgroundColor(color);
    return line;
}

void addLineUpAndDown(ui::View& v, bool up, bool down) { addLineUpAndDownAndColor(v, up, down, kViewCommonLineColor); }

void addLineUpAndDownAndColor(ui::View& v, bool up, bool down, const gfx::Color& color) {
    addLineUpAndDownAndColorAndLeftSpace(v, up, down, color, 0);
}

void addLineUpAndDownAndColorAndLeftSpace(ui::View& v, bool up, bool down, const gfx::Color& color, double leftSpace) {
    // Earlier lines go first, so repeated calls do not stack them, and a call with both flags
    // false just clears them.
    removeViewWithTag(v, ViewCommonTag::Line);
    if (up) {
        auto line = lineViewWithPointYYAndColorAndLeftSpace(0, color, leftSpace);
        line->tag = ViewCommonTag::Line;
        v.addSubview(line);
    }
    if (down) {
        auto line = lineViewWithPointYYAndColorAndLeftSpace(v.bounds().maxY() - 0.5, color, leftSpace);
        line->tag = ViewCommonTag::Line;
        v.addSubview(line);
    }
}

void removeViewWithTag(ui::View& v, int tag) {
    // A copy of the list, since removing a subview changes the view's own list during the loop.
    // Deeper descendants are not searched.
    auto subs = v.subviews();
    for (auto& sub : subs)
        if (sub->tag == tag) sub->removeFromSuperview();
}

double maxXOfFrame(const ui::View& v) { return v.frame().x() + v.frame().width(); }

gfx::Size doubleSizeOfFrame(const ui::View& v) { return v.frame().size * 2; }

gfx::Rect frameWithOutNav() {
    auto b = mainScreenBounds();
    b.size.height -= 64;
    return b;
}

// Moves a curve number from 0 to 3 into the bits from 16 up, where UIKit's animation options hold
// the curve: 2 gives 131072. Other numbers give 0.
int animationOptionsForCurve(int curve) { return curve >= 0 && curve <= 3 ? curve << 16 : 0; }

std::shared_ptr<ui::ViewController> findViewController(const ui::View& v) {
    // Starts at the view itself and climbs, so the nearest controller is found; the result is null
    // when the superviews run out.
    for (auto view = const_cast<ui::View&>(v).self<ui::View>(); view; view = view->superview())
        if (auto vc = std::dynamic_pointer_cast<ui::ViewController>(view->nextResponder())) return vc;
    return nullptr;
}

// Switches scrolling on or off for the first direct subview that is a scroll view, then stops;
// further or nested ones keep their setting.
void setSubScrollsToTop(ui::View& v, bool enabled) {
    for (auto& sub : v.subviews())
        if (auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(sub)) {
            scroll->setScrollEnabled(enabled);
            return;
        }
}
