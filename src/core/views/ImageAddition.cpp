#include "core/views/ImageAddition.h"

#include <cmath>
#include <cstdio>

#include "core/views/MainScreen.h"
#include "platform/ca/Animation.h"
#include "platform/ca/Layer.h"
#include "platform/ca/Render.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"

gfx::Image imageWithNamedAutoLayout(const std::string& name) {
    double h = mainScreenBounds().height();
    if (h > 568 && h <= 667) return gfx::imageNamed(name + "_i6");
    return gfx::imageNamed(name);
}

gfx::Image utilResizableImageWithCapInsets(const gfx::Image& image, const gfx::EdgeInsets& caps) {
    return image.resizable(caps);
}

gfx::Image imageWithSize(const gfx::Image& image, gfx::Size size) {
    return gfx::Image::draw(size, image.scale(), [&](gfx::Context& c) { c.drawImage(image, gfx::Rect{{0, 0}, size}); });
}

gfx::Image imageWithColor(const gfx::Color& color) { return imageWithColorWithFrame(color, {0, 0, 1, 1}); }

gfx::Image imageWithColorWithFrame(const gfx::Color& color, const gfx::Rect& frame) {
    return gfx::Image::draw(frame.size, 1, [&](gfx::Context& c) { c.fillRect(frame, color); });
}

gfx::Image scaledToSize(const gfx::Image& image, gfx::Size target) {
    auto s = image.size();
    double factor = 0;
    if (!(target == s) && s.width > 0 && s.height > 0)
        factor = std::max(target.width / s.width, target.height / s.height);
    factor = std::min(factor, 1.0);
    float w = static_cast<float>(s.width * factor), h = static_cast<float>(s.height * factor);
    gfx::Size canvas{std::floor(w), std::floor(h)};
    if (canvas.isEmpty()) {
        std::fprintf(stderr, "could not scale image\n");
        return image;
    }
    return gfx::Image::draw(canvas, 1, [&](gfx::Context& c) {
        c.drawImage(image, gfx::Rect{0, 0, std::ceil(w), std::ceil(h)});
    });
}

gfx::Image scaledToSizeHighQuality(const gfx::Image& image, gfx::Size target, bool highQuality) {
    return scaledToSize(image, highQuality ? target * 2 : target);
}

gfx::Image scaledToMaxSize(const gfx::Image& image, gfx::Size maxSize) {
    auto s = image.size();
    if (s.width <= 0 || s.height <= 0) return image;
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
    layer.removeAllAnimations();
    auto a = ca::BasicAnimation::create("transform.scale");
    a->duration = static_cast<float>(duration);
    a->toValue = ca::AnimValue{static_cast<double>(static_cast<float>(scale))};
    a->fillMode = ca::FillMode::Forwards;
    a->removedOnCompletion = false;
    a->completion = std::move(completion);
    layer.addAnimation(a, "ScaleTransform");
}

void pauseLayer(ui::View& view) {
    auto& l = *view.layer();
    double now = l.localTime();
    l.speed = 0;
    l.timeOffset = now;
}

void resumeLayer(ui::View& view) {
    auto& l = *view.layer();
    double paused = l.timeOffset;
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
