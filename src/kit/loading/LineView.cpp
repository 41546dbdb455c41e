/*
 * Makes thin separators in two ways that share one class. The image factories hand a ready line
 * picture to the image view and leave draw() with nothing to do; the colour factories store a
 * colour and let draw() stroke the line. notDrawing_ tells the two apart, and both force the view
 * to a thickness of 1 whatever the given frame says.
 */
#include "kit/loading/LineView.h"

#include "core/views/UIUtils.h"
#include "platform/gfx/Context.h"

LineView::LineView(const gfx::Rect& frame) : ui::ImageView(frame) {
    setBackgroundColor(gfx::Color::clear());
    setClipsToBounds(true);
}

std::shared_ptr<LineView> LineView::initGrayLineWithFrameVerticalIsFirstPixelOpaque(const gfx::Rect& frame,
                                                                                    bool vertical,
                                                                                    bool isFirstPixelOpaque) {
    return initWithFrameVerticalIsFirstPixelOpaqueLineColor(frame, vertical, isFirstPixelOpaque, kGray);
}

std::shared_ptr<LineView> LineView::initWithFrameVerticalIsFirstPixelOpaqueLineColor(const gfx::Rect& frame,
                                                                                     bool vertical,
                                                                                     bool isFirstPixelOpaque,
                                                                                     const gfx::Color& lineColor) {
    auto v = std::make_shared<LineView>(frame);
    v->notDrawing_ = true;
    v->vertical_ = vertical;
    auto picture =
        UIUtils::getLineImageWithIsVerticalIsFirstPixelOpaqueHighlightColor(vertical, isFirstPixelOpaque, lineColor);
    // Only the length is taken from here; the thickness is replaced by 1 below. A horizontal line
    // asked for as 320 x 10 ends up 320 x 1.
    auto b = v->bounds();
    if (vertical) {
        // The mask frees the long side only, so a resized superview stretches the line without
        // thickening it.
        v->autoresizingMask = ui::Autoresizing::FlexibleHeight;
        v->setFrame({frame.x(), frame.y(), 1, b.height()});
    } else {
        v->autoresizingMask = ui::Autoresizing::FlexibleWidth;
        v->setFrame({frame.x(), frame.y(), b.width(), 1});
    }
    v->setImage(picture);
    return v;
}

std::shared_ptr<LineView> LineView::initWithFrameColor(const gfx::Rect& frame, const gfx::Color& color) {
    return initWithFrameColorVertical(frame, color, false);
}

std::shared_ptr<LineView> LineView::initWithFrameColorVertical(const gfx::Rect& frame, const gfx::Color& color,
                                                               bool vertical) {
    gfx::Rect f = vertical ? gfx::Rect{frame.x(), frame.y(), 1, frame.height()}
                           : gfx::Rect{frame.x(), frame.y(), frame.width(), 1};
    auto v = std::make_shared<LineView>(f);
    v->vertical_ = vertical;
    v->notDrawing_ = false;
    v->color_ = color;
    // The mode and colour are set after construction, so a repaint is requested once both are in
    // place.
    v->setNeedsDisplay();
    return v;
}

void LineView::drawLineFromToPointAndWidthAndColorInContext(gfx::Point from, gfx::Point to, double width,
                                                            const gfx::Color& color, gfx::Context& ctx) {
    ctx.setStrokeColor(color);
    ctx.beginPath();
    ctx.moveTo(from);
    ctx.lineTo(to);
    ctx.setLineWidth(width);
    ctx.setLineCap(gfx::LineCap::Square);
    ctx.stroke();
}

void LineView::draw(gfx::Context& ctx, const gfx::Rect&) {
    // Image mode has no stroke to make, and a view built by the bare constructor has no colour, so
    // the dereference below is reached only with one.
    if (notDrawing_ || !color_) return;
    auto b = bounds();
    // The path starts at the origin: a 320 x 1 horizontal line runs from (0, 0) to (320, 0), a
    // vertical one down the left edge.
    gfx::Point end = vertical_ ? gfx::Point{0, b.height()} : gfx::Point{b.width(), 0};
    drawLineFromToPointAndWidthAndColorInContext({0, 0}, end, 0.5, *color_, ctx);
}
