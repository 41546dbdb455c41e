#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Rect.h"

namespace ui {
class View;
class ImageView;
}  // namespace ui

// Class-level helpers of the local-services module: device tests, colours, escaping, the version
// and time-stamp texts of its signed envelope, line pictures and rounded marks.
class UIUtils {
public:
    // Device tests, worked out at first use and kept (resetCaches forgets them).
    static bool isPad();
    static bool iPhone6Puls();  // the main screen exactly 414 points wide
    static bool iPhone6();      // 375
    static bool iPhone5();      // 320

    // "e5e5e5": characters 1-2, 3-4 and 5-6 as red, green and blue; opaque.
    static gfx::Color getColor(const std::string& hex);
    // The text percent-escaped as UTF-8.
    static std::string stringToUTF8(const std::string& text);
    // The app's short version, read at the first call and kept.
    static std::string getVersion();
    // The app clock's time as whole milliseconds since 1970, in decimal digits.
    static std::string timestamp();

    // A grey hairline added to `view` along its top (or bottom) edge between the margins; it
    // follows the view's width. Defined by the module's views (local/common), which own LineView.
    static std::shared_ptr<ui::ImageView> addLineInViewTopLeftMarginRightMargin(const std::shared_ptr<ui::View>& view,
                                                                                bool top, double leftMargin,
                                                                                double rightMargin);

    // A line picture at scale 1, two pixels across the line and one along it
    // (2 x 1 vertical, 1 x 2 horizontal): the first pixel across (left or
    // top) or the second is the colour, the other clear. Cached per
    // orientation, flag and colour.
    static gfx::Image getLineImageWithIsVerticalIsFirstPixelOpaqueHighlightColor(bool isVertical,
                                                                                 bool isFirstPixelOpaque,
                                                                                 const gfx::Color& highlightColor);
    // A rounded rectangle of `size` filled with `color`, clipped to (cut outer) or around its
    // corners; kept per size, radius and colour (the flag and stroke are not part of the match).
    static gfx::Image getRoundImageWithCutOuterSizeRadiusColorWithStrokeColor(bool cutOuter, gfx::Size size,
                                                                              double radius, const gfx::Color& color,
                                                                              const std::optional<gfx::Color>& stroke);
    // The part of the view's rendering (scale 1) inside `frame`.
    static gfx::Image getImageFromViewAtFrame(const std::shared_ptr<ui::View>& view, const gfx::Rect& frame);
    // The image clipped to (cut outer) or around a rounded rectangle of its size; null for a
    // missing or empty image.
    static gfx::Image clipRoundImageWithImageCutOuterRadiusStrokeColor(const gfx::Image& image, bool cutOuter,
                                                                       double radius,
                                                                       const std::optional<gfx::Color>& stroke);
    // Forgets the cached pictures and device tests (tests).
    static void resetCaches();
};
