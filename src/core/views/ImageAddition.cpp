/*
 * Looks up, draws, scales and tints pictures, renders views into pictures and steers the
 * animations of a view's layer. The drawing functions leave their input untouched and return a new
 * picture, or the input itself in cases where no redraw is needed. The scale of the result varies:
 * some draw at 1, others at the source's or the screen's scale. pauseLayer and resumeLayer work as
 * a pair through the layer's speed, timeOffset and beginTime.
 */
#include "core/views/ImageAddition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/views/MainScreen.h"
#include "platform/ca/Animation.h"
#include "platform/ca/Layer.h"
#include "platform/ca/Render.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"

// On a screen 667 points high "bg" becomes "bg_i6" if has() knows that name; at 568 or 736 it
// stays "bg" and has() is not asked.
std::string autoLayoutImageName(const std::string& name, const std::function<bool(const std::string&)>& has) {
    double h = mainScreenBounds().height();
    // Most pictures have no larger variant: the base one is drawn rather than a missing one.
    if (h > 568 && h <= 667 && has(name + "_i6")) return name + "_i6";
    return name;
}

gfx::Image imageWithNamedAutoLayout(const std::string& name) {
    return gfx::imageNamed(
        autoLayoutImageName(name, [](const std::string& n) { return gfx::ImageCatalog::shared().contains(n); }));
}

gfx::Image utilResizableImageWithCapInsets(const gfx::Image& image, const gfx::EdgeInsets& caps) {
    return image.resizable(caps);
}

// Proportions are not kept: a 100 x 50 picture drawn to 50 x 50 is squeezed sideways.
gfx::Image imageWithSize(const gfx::Image& image, gfx::Size size) {
    return gfx::Image::draw(size, image.scale(), [&](gfx::Context& c) { c.drawImage(image, gfx::Rect{{0, 0}, size}); });
}

gfx::Image imageWithColor(const gfx::Color& color) { return imageWithColorWithFrame(color, {0, 0, 1, 1}); }

// The canvas starts at 0,0 whatever the frame's origin, so an origin other than 0,0 shifts the
// fill and leaves part of the canvas unpainted.
gfx::Image imageWithColorWithFrame(const gfx::Color& color, const gfx::Rect& frame) {
    return gfx::Image::draw(frame.size, 1, [&](gfx::Context& c) { c.fillRect(frame, color); });
}

gfx::Image scaledToSize(const gfx::Image& image, gfx::Size target) {
    auto s = image.size();
    // Stays 0 when the target equals the picture's size or a side is empty; the canvas below then
    // comes out empty and the input is returned.
    double factor = 0;
    if (!(target == s) && s.width > 0 && s.height > 0)
        factor = std::max(target.width / s.width, target.height / s.height);
    // The larger ratio was taken so that the result covers the target: 400 x 200 for 100 x 100 has
    // ratios 0.25 and 0.5 and becomes 200 x 100, with nothing cropped. The limit of 1 prevents
    // enlarging.
    factor = std::min(factor, 1.0);
    float w = static_cast<float>(s.width * factor), h = static_cast<float>(s.height * factor);
    gfx::Size canvas{std::floor(w), std::floor(h)};
    if (canvas.isEmpty()) {
        std::fprintf(stderr, "could not scale image\n");
        return image;
    }
    // The canvas is rounded down and the drawing up, so a width of 100.5 paints 101 on a canvas of
    // 100 and no edge pixel is left partly covered.
    return gfx::Image::draw(canvas, 1, [&](gfx::Context& c) {
        c.drawImage(image, gfx::Rect{0, 0, std::ceil(w), std::ceil(h)});
    });
}

gfx::Image scaledToSizeHighQuality(const gfx::Image& image, gfx::Size target, bool highQuality) {
    // The result has scale 1, so doubling the target supplies the pixels for a screen with two
    // pixels to the point.
    return scaledToSize(image, highQuality ? target * 2 : target);
}

gfx::Image scaledToMaxSize(const gfx::Image& image, gfx::Size maxSize) {
    auto s = image.size();
    if (s.width <= 0 || s.height <= 0) return image;
    // Only the longer side decides; a square goes by its height. 400 x 200 with limits of 100 x
    // 100 gives 0.25, so 100 x 50.
    double factor = s.width > s.height ? maxSize.width / s.width : maxSize.height / s.height;
    if (factor > 1) return image;
    return image.scaledTo(s * factor, mainScreenScale());
}

gfx::Image imageWithTintColor(const gfx::Image& image, const gfx::Color& color) {
    return imageWithTintColorBlendMode(image, color, gfx::BlendMode::DestinationIn);
}

gfx::Image imageWithGradientTintColor(const gfx::Image& image, const gfx::Color& color) {
    return imageWithTintColorBlendMode(image, color, gfx::BlendMode::Overlay);
}

gfx::Image imageWithTintColorBlendMode(const gfx::Image& image, const gfx::Color& color, gfx::BlendMode mode) {
    auto s = image.size();
    gfx::Rect r{{0, 0}, s};
    // The colour must be laid down first, because DestinationIn keeps what is already drawn in
    // proportion to the picture's opacity.
    return gfx::Image::draw(s, mainScreenScale(), [&](gfx::Context& c) {
        c.fillRect(r, color);
        c.drawImage(image, r, 1, mode);
        // Keeps the picture's transparency for the other modes.
        if (mode != gfx::BlendMode::DestinationIn) c.drawImage(image, r, 1, gfx::BlendMode::DestinationIn);
    });
}

gfx::Image getImage(const ui::View& view) { return ca::renderToImage(*view.layer(), mainScreenScale()); }

gfx::Image convertViewToImage(const ui::View& view) { return ca::renderToImage(*view.layer(), mainScreenScale()); }

void scaleWithDurationToScaleDelegate(ui::ImageView& view, double duration, double scale,
                                      std::function<void(bool finished)> completion) {
    auto& layer = *view.layer();
    // Clears every animation on the layer, not just an earlier scaling.
    layer.removeAllAnimations();
    auto a = ca::BasicAnimation::create("transform.scale");
    a->duration = static_cast<float>(duration);
    a->toValue = ca::AnimValue{static_cast<double>(static_cast<float>(scale))};
    // Together with removedOnCompletion = false this holds the final scale on screen. The layer's
    // own transform is not changed, so removing the animation brings back the unscaled look.
    a->fillMode = ca::FillMode::Forwards;
    a->removedOnCompletion = false;
    a->completion = std::move(completion);
    a->setValueForKey("ScaleTransform", "AnimationName");
    layer.addAnimation(a, "ScaleTransform");
}

void pauseLayer(ui::View& view) {
    auto& l = *view.layer();
    // Read before the speed becomes 0, because the layer's local time depends on its speed; as the
    // offset, it then freezes the animations at that moment.
    double now = l.localTime();
    l.speed = 0;
    l.timeOffset = now;
}

void resumeLayer(ui::View& view) {
    auto& l = *view.layer();
    double paused = l.timeOffset;
    // The timing is reset before localTime() is read, so that the difference is the length of the
    // pause. Paused at 10 and resumed at 15, beginTime becomes 5 and the animation goes on from
    // 10.
    l.speed = 1;
    l.timeOffset = 0;
    l.beginTime = 0;
    l.beginTime = l.localTime() - paused;
}

void stopLayer(ui::View& view) {
    auto& l = *view.layer();
    double paused = l.timeOffset;
    l.speed = 1;
    l.timeOffset = l.localTime() - paused;
}

gfx::Image fullResolutionImageFromALAsset(const sdk::PhotoAsset& asset) {
    gfx::Image stored = gfx::Image::fromFile(asset.file, asset.scale > 0 ? asset.scale : 1);
    if (stored.isNull() || asset.orientation == sdk::PhotoOrientation::Up) return stored;
    // Turned upright as the representation says.
    gfx::Size s = stored.size();
    // Orientations other than Up and Down swap the sides: 400 x 300 stored gives a canvas of 300 x
    // 400.
    bool quarter = asset.orientation != sdk::PhotoOrientation::Down;
    gfx::Size upright = quarter ? gfx::Size{s.height, s.width} : s;
    return gfx::Image::draw(upright, stored.scale(), [&](gfx::Context& ctx) {
        // With the origin at the canvas's centre, the rotation turns about the middle, and drawing
        // from minus half the stored size centres the picture.
        ctx.translate(upright.width / 2, upright.height / 2);
        switch (asset.orientation) {
            case sdk::PhotoOrientation::Down:
                ctx.rotate(M_PI);
                break;
            // Stored a quarter turn away from upright: "Right" (the camera held upright) is shown
            // turned a quarter clockwise, "Left" a quarter anticlockwise.
            case sdk::PhotoOrientation::Left:
                ctx.rotate(-M_PI / 2);
                break;
            default:
                ctx.rotate(M_PI / 2);
                break;
        }
        ctx.drawImage(stored, gfx::Rect{-s.width / 2, -s.height / 2, s.width, s.height});
    });
}

gfx::Image fullScreenImageALAsset(const sdk::PhotoAsset& asset) {
    gfx::Image full = fullResolutionImageFromALAsset(asset);
    if (full.isNull()) return full;
    // Fitted into the screen, never enlarged, at the device's scale.
    double scale = mainScreenScale() > 0 ? mainScreenScale() : 1;
    gfx::Size screen = mainScreenBounds().size;
    gfx::Size s = full.size();
    // A 3000 x 4000 picture on a 375 x 667 screen has ratios 0.125 and about 0.167; the smaller
    // makes it 375 x 500, so both sides fit.
    double factor = std::min({1.0, screen.width / s.width, screen.height / s.height});
    return full.scaledTo({s.width * factor, s.height * factor}, scale);
}
