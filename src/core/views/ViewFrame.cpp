/*
 * Reads and changes view geometry through free functions that hold no state of their own. The
 * frame setters copy the frame, edit one part and write the whole frame back, while the centre
 * setters and moveBy go through the view's centre. The edge setters build on setX and setY, so
 * they move a view and never resize it. The later functions resize single views or whole trees,
 * style the layer and look up a subview.
 */
#include "core/views/ViewFrame.h"

#include "core/views/MainScreen.h"
#include "platform/ca/GradientLayer.h"
#include "platform/ui/View.h"

double x(const ui::View& v) { return v.frame().x(); }
double y(const ui::View& v) { return v.frame().y(); }
double left(const ui::View& v) { return v.frame().x(); }
double top(const ui::View& v) { return v.frame().y(); }
double width(const ui::View& v) { return v.frame().width(); }
double height(const ui::View& v) { return v.frame().height(); }
double right(const ui::View& v) { return v.frame().x() + v.frame().width(); }
double bottom(const ui::View& v) { return v.frame().y() + v.frame().height(); }
double centerX(const ui::View& v) { return v.center().x; }
double centerY(const ui::View& v) { return v.center().y; }
gfx::Size size(const ui::View& v) { return v.frame().size; }
gfx::Point origin(const ui::View& v) { return v.frame().origin; }
gfx::Point topRight(const ui::View& v) { return {right(v), y(v)}; }
gfx::Point bottomLeft(const ui::View& v) { return {x(v), bottom(v)}; }
gfx::Point bottomRight(const ui::View& v) { return {right(v), bottom(v)}; }

void setX(ui::View& v, double value) {
    auto f = v.frame();
    f.origin.x = value;
    v.setFrame(f);
}
void setY(ui::View& v, double value) {
    auto f = v.frame();
    f.origin.y = value;
    v.setFrame(f);
}
void setLeft(ui::View& v, double value) { setX(v, value); }
void setTop(ui::View& v, double value) { setY(v, value); }
void setWidth(ui::View& v, double value) {
    auto f = v.frame();
    f.size.width = value;
    v.setFrame(f);
}
void setHeight(ui::View& v, double value) {
    auto f = v.frame();
    f.size.height = value;
    v.setFrame(f);
}
// The current width is subtracted, so set the width first and the right edge afterwards. With
// width 100 and value 320, x becomes 220; widening the view later would push its right edge past
// 320.
void setRight(ui::View& v, double value) { setX(v, value - width(v)); }
void setBottom(ui::View& v, double value) { setY(v, value - height(v)); }
void setCenterX(ui::View& v, double value) { v.setCenter({value, v.center().y}); }
void setCenterY(ui::View& v, double value) { v.setCenter({v.center().x, value}); }
void setSize(ui::View& v, gfx::Size value) {
    auto f = v.frame();
    f.size = value;
    v.setFrame(f);
}
void setOrigin(ui::View& v, gfx::Point value) {
    auto f = v.frame();
    f.origin = value;
    v.setFrame(f);
}

void moveBy(ui::View& v, gfx::Point offset) { v.setCenter(v.center() + offset); }

// Only the size is multiplied and the origin stays, so the view grows or shrinks from its top left
// corner, not around its centre.
void scaleBy(ui::View& v, double factor) {
    auto f = v.frame();
    f.size = f.size * factor;
    v.setFrame(f);
}

// Height is fitted first, then width on the already reduced size; each step scales both sides by
// one factor, which keeps the aspect. A 400 x 200 view in a 100 x 100 limit becomes 200 x 100,
// then 100 x 50. The second step can only shrink, so the height still fits after it.
void fitInSize(ui::View& v, gfx::Size limit) {
    double w = width(v), h = height(v);
    if (h != 0 && h > limit.height) {
        double s = limit.height / h;
        w *= s;
        h *= s;
    }
    // The test includes equality, so without the zero check a zero width against a zero limit
    // would divide 0 by 0.
    if (w != 0 && w >= limit.width) {
        double s = limit.width / w;
        w *= s;
        h *= s;
    }
    setSize(v, {w, h});
}

// Each call multiplies the current frames, so a second call on the same tree scales it again. On a
// 375-point-wide screen the factor is 1.171875, and a width of 32 becomes 37.5.
void transformSubviewFrame(ui::View& v, bool scaleSelf) {
    if (scaleSelf) {
        double s = mainScreenBounds().width() / 320.0;
        auto f = v.frame();
        // Zero parts stay zero; multiplying keeps that already.
        v.setFrame({f.x() * s, f.y() * s, f.width() * s, f.height() * s});
    }
    // A copy: scaling may lay out and change the list.
    auto subs = v.subviews();
    for (auto& sub : subs) transformSubviewFrame(*sub, true);
}

void addCorner(ui::View& v, double radius) {
    v.setClipsToBounds(true);
    v.setCornerRadius(radius);
}

void addBorderBorderColor(ui::View& v, double borderWidth, const gfx::Color& color) { v.setBorder(borderWidth, color); }

void addShadow(ui::View& v, gfx::Size offset) {
    // A shadow falls outside the bounds, and clipping would cut it off. addCorner turns clipping
    // on, so of the two the later call decides.
    v.setClipsToBounds(false);
    auto& l = *v.layer();
    l.setShadowOffset(offset);
    l.setShadowRadius(10);
    l.setShadowOpacity(0.4);
}

void addGrident(ui::View& v, const std::vector<gfx::Color>& colors) {
    auto g = ca::GradientLayer::create();
    g->colors = colors;
    g->setFrame(v.layer()->bounds());
    // Index 0 puts the gradient beneath the sublayers already there. Its frame comes from the
    // bounds at this moment, so size the view first.
    v.layer()->insertSublayer(g, 0);
    v.setNeedsDisplay();
}

std::shared_ptr<ui::View> subViewWithTag(const ui::View& v, int tag) {
    for (auto& sub : v.subviews())
        if (sub->tag == tag) return sub;
    return nullptr;
}
