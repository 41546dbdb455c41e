/*
 * Collects stateless helpers together with a few values kept in function-local statics: two
 * picture caches, the screen width and the version text. A kept value is worked out at the first
 * request and then returned until resetCaches drops it. Rounded marks are made in steps: a
 * coloured view is rendered, cropped to the wanted size, clipped and then cached. The statics have
 * no lock.
 */
#include "core/views/UIUtils.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/Constants.h"
#include "core/views/MainScreen.h"
#include "platform/ca/Render.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Url.h"
#include "platform/gfx/Context.h"
#include "platform/ui/View.h"

namespace {
// One cached picture with the three values it was made from; lookups compare these in a linear
// search.
struct LineImageCacheKey {
    bool isVertical;
    bool isFirstPixelOpaque;
    gfx::Color highlightColor;
    gfx::Image image;
};

struct RoundMarkCacheKey {
    gfx::Size size;
    double radius;
    gfx::Color color;
    gfx::Image image;
};

std::vector<LineImageCacheKey>& lineImageCache() {
    static std::vector<LineImageCacheKey> cache;
    return cache;
}

std::vector<RoundMarkCacheKey>& roundMarkCache() {
    static std::vector<RoundMarkCacheKey> cache;
    return cache;
}

struct DeviceFlags {
    // Tells whether the width has been read, so the width itself needs no special value for that.
    bool known = false;
    double width = 0;
};

DeviceFlags& deviceFlags() {
    static DeviceFlags flags;
    return flags;
}

double keptScreenWidth() {
    auto& f = deviceFlags();
    if (!f.known) {
        f.width = mainScreenBounds().width();
        f.known = true;
    }
    return f.width;
}

std::optional<std::string>& keptVersion() {
    static std::optional<std::string> version;
    return version;
}

}  // namespace

bool UIUtils::isPad() { return false; }  // the app runs on phones only
// The device tests compare for exact equality, so a width such as 390 matches none of them.
bool UIUtils::iPhone6Puls() { return keptScreenWidth() == 414; }
bool UIUtils::iPhone6() { return keptScreenWidth() == 375; }
bool UIUtils::iPhone5() { return keptScreenWidth() == 320; }

gfx::Color UIUtils::getColor(const std::string& hex) {
    auto channel = [&hex](size_t at) {
        // A pair that runs past the end becomes an empty string, which strtol reads as 0: "ff80"
        // gives red 1, green 128/255 and blue 0. The digits must start at the first character,
        // without a leading "#".
        std::string pair = hex.size() >= at + 2 ? hex.substr(at, 2) : std::string();
        return static_cast<double>(std::strtol(pair.c_str(), nullptr, 16)) / 255.0;
    };
    return gfx::Color{channel(0), channel(2), channel(4), 1};
}

std::string UIUtils::stringToUTF8(const std::string& text) { return fnd::url::escapeForUrl(text); }

std::string UIUtils::getVersion() {
    auto& v = keptVersion();
    if (!v) v = kAppShortVersion();
    return *v;
}

std::string UIUtils::timestamp() {
    // Seconds become milliseconds and the fraction is cut, not rounded: 12.3456 gives "12345".
    auto ms = static_cast<long long>(std::trunc(fnd::RunLoop::main().now() * 1000.0));
    return std::to_string(ms);
}

gfx::Image UIUtils::getLineImageWithIsVerticalIsFirstPixelOpaqueHighlightColor(bool isVertical, bool isFirstPixelOpaque,
                                                                               const gfx::Color& highlightColor) {
    auto& cache = lineImageCache();
    for (auto& e : cache)
        if (e.isVertical == isVertical && e.isFirstPixelOpaque == isFirstPixelOpaque &&
            e.highlightColor == highlightColor)
            return e.image;
    int w = isVertical ? 2 : 1, h = isVertical ? 1 : 2;
    std::vector<unsigned char> rgba(static_cast<size_t>(w * h * 4), 0);
    // A pixel takes four bytes, so offset 4 is the second pixel in both shapes: the right one of 2
    // x 1 and the lower one of 1 x 2. The other pixel keeps its zero bytes and stays transparent.
    size_t lit = isFirstPixelOpaque ? 0 : 4;
    // Rounds to the nearest byte, so 0.5 becomes 128; components are expected between 0 and 1.
    auto byte = [](double v) { return static_cast<unsigned char>(v * 255 + 0.5); };
    rgba[lit] = byte(highlightColor.r);
    rgba[lit + 1] = byte(highlightColor.g);
    rgba[lit + 2] = byte(highlightColor.b);
    rgba[lit + 3] = byte(highlightColor.a);
    auto image = gfx::Image::fromRGBA(rgba.data(), w, h, 1);
    cache.push_back({isVertical, isFirstPixelOpaque, highlightColor, image});
    return image;
}

gfx::Image UIUtils::getRoundImageWithCutOuterSizeRadiusColorWithStrokeColor(bool cutOuter, gfx::Size size,
                                                                            double radius, const gfx::Color& color,
                                                                            const std::optional<gfx::Color>& stroke) {
    auto& cache = roundMarkCache();
    for (auto& e : cache)
        if (e.size.width == size.width && e.size.height == size.height && e.radius == radius && e.color == color)
            return e.image;
    // The view is 2 points larger each way than the mark, so the crop lies inside the filled area:
    // a 20 x 20 mark is cut from a 22 x 22 rendering.
    auto plain = std::make_shared<ui::View>(gfx::Rect{0, 0, size.width + 2, size.height + 2});
    plain->setBackgroundColor(color);
    auto square = getImageFromViewAtFrame(plain, {0, 0, size.width, size.height});
    auto image = clipRoundImageWithImageCutOuterRadiusStrokeColor(square, cutOuter, radius, stroke);
    cache.push_back({size, radius, color, image});
    return image;
}

gfx::Image UIUtils::getImageFromViewAtFrame(const std::shared_ptr<ui::View>& view, const gfx::Rect& frame) {
    if (!view) return {};
    // At scale 1 a pixel equals a point, so the frame can be used for the crop as it is, in the
    // view's own coordinates.
    auto whole = ca::renderToImage(*view->layer(), 1);
    if (whole.isNull()) return whole;
    return whole.cropped(frame);
}

gfx::Image UIUtils::clipRoundImageWithImageCutOuterRadiusStrokeColor(const gfx::Image& image, bool cutOuter,
                                                                     double radius,
                                                                     const std::optional<gfx::Color>& stroke) {
    if (image.isNull()) return {};
    gfx::Size size = image.size();
    if (size.width <= 0 || size.height <= 0) return {};
    gfx::Rect r{0, 0, size.width, size.height};
    return gfx::Image::draw(size, mainScreenScale(), [&](gfx::Context& ctx) {
        if (!cutOuter) {
            ctx.addRoundedRect(r, radius);
            ctx.setFillColor(gfx::Color::clear());
            ctx.fill();
        }
        // The stroke is drawn before the clip is set, and the picture is then painted over it
        // within the clip.
        if (stroke) {
            ctx.addRoundedRect(r, radius);
            ctx.setStrokeColor(*stroke);
            ctx.setLineWidth(1);
            ctx.stroke();
        }
        if (cutOuter) {
            ctx.addRoundedRect(r, radius);
            ctx.clip();
        } else {
            // The plane outside the rounded rectangle.
            ctx.addRect({-1e6, -1e6, 2e6, 2e6});
            ctx.addRoundedRect(r, radius);
            // Even-odd keeps points covered an odd number of times. A corner point lies in the
            // large rectangle alone and is kept; a point inside the rounded rectangle lies in both
            // and is left out.
            ctx.clip(gfx::FillRule::EvenOdd);
        }
        ctx.drawImage(image, r);
    });
}

void UIUtils::resetCaches() {
    lineImageCache().clear();
    roundMarkCache().clear();
    // The kept width and version go too, so the next request reads the window and the app version
    // afresh.
    deviceFlags() = DeviceFlags{};
    keptVersion().reset();
}
