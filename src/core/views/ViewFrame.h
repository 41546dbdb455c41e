#pragma once
#include <memory>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

namespace ui {
class View;
}

// Shortcuts for reading and changing one part of a view's frame (in the
// superview's coordinates); a setter keeps every other part.
double x(const ui::View& v);
double y(const ui::View& v);
double left(const ui::View& v);
double top(const ui::View& v);
double width(const ui::View& v);
double height(const ui::View& v);
double right(const ui::View& v);
double bottom(const ui::View& v);
double centerX(const ui::View& v);
double centerY(const ui::View& v);
gfx::Size size(const ui::View& v);
gfx::Point origin(const ui::View& v);
gfx::Point topRight(const ui::View& v);
gfx::Point bottomLeft(const ui::View& v);
gfx::Point bottomRight(const ui::View& v);

void setX(ui::View& v, double value);
void setY(ui::View& v, double value);
void setLeft(ui::View& v, double value);
void setTop(ui::View& v, double value);
void setWidth(ui::View& v, double value);
void setHeight(ui::View& v, double value);
// Moves the view so its right (bottom) edge lands on the value.
void setRight(ui::View& v, double value);
void setBottom(ui::View& v, double value);
void setCenterX(ui::View& v, double value);
void setCenterY(ui::View& v, double value);
void setSize(ui::View& v, gfx::Size value);
void setOrigin(ui::View& v, gfx::Point value);

// Moving and sizing.
void moveBy(ui::View& v, gfx::Point offset);
void scaleBy(ui::View& v, double factor);
// Shrinks the view (keeping its aspect and origin) until it fits; never enlarges.
void fitInSize(ui::View& v, gfx::Size size);

// Scales the view's non-zero frame parts by main-screen width / 320 when
// scaleSelf is set, then every descendant once, for layouts drawn for a
// 320-point-wide screen.
void transformSubviewFrame(ui::View& v, bool scaleSelf);

// Layer styling.
void addCorner(ui::View& v, double radius);
void addBorderBorderColor(ui::View& v, double borderWidth, const gfx::Color& color);
void addShadow(ui::View& v, gfx::Size offset);
void addGrident(ui::View& v, const std::vector<gfx::Color>& colors);

// The first direct subview with the tag (grandchildren are not searched).
std::shared_ptr<ui::View> subViewWithTag(const ui::View& v, int tag);
