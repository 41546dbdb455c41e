#pragma once
#include <optional>

#include "platform/ui/ImageView.h"

// A one-point separator, horizontal or vertical, that keeps one device pixel
// coloured. Image mode shows a two-pixel line picture stretched along the
// line; drawn mode strokes a half-point line along the top or left edge.
class LineView : public ui::ImageView {
public:
    static constexpr gfx::Color kGray = gfx::Color::rgb255(0xE5, 0xE5, 0xE5);

    // Image mode in #E5E5E5.
    static std::shared_ptr<LineView> initGrayLineWithFrameVerticalIsFirstPixelOpaque(const gfx::Rect& frame,
                                                                                     bool vertical,
                                                                                     bool isFirstPixelOpaque);
    static std::shared_ptr<LineView> initWithFrameVerticalIsFirstPixelOpaqueLineColor(const gfx::Rect& frame,
                                                                                      bool vertical,
                                                                                      bool isFirstPixelOpaque,
                                                                                      const gfx::Color& lineColor);
    // Drawn mode.
    static std::shared_ptr<LineView> initWithFrameColor(const gfx::Rect& frame, const gfx::Color& color);
    static std::shared_ptr<LineView> initWithFrameColorVertical(const gfx::Rect& frame, const gfx::Color& color,
                                                                bool vertical);
    // A bare view: no line, no colour, draws nothing.
    explicit LineView(const gfx::Rect& frame = {});

    bool isVertical() const { return vertical_; }
    bool isImageMode() const { return notDrawing_; }
    const std::optional<gfx::Color>& color() const { return color_; }

    static void drawLineFromToPointAndWidthAndColorInContext(gfx::Point from, gfx::Point to, double width,
                                                             const gfx::Color& color, gfx::Context& ctx);
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;

private:
    bool vertical_ = false;
    bool notDrawing_ = true;
    std::optional<gfx::Color> color_;
};
