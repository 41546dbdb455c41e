#pragma once
#include <functional>
#include <string>

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/services/ImagePicker.h"

namespace ui {
class View;
class ImageView;
}  // namespace ui

// The named picture; on 4.7-inch screens (height above 568 and at most 667
// points) the one named name + "_i6" instead, when there is one.
gfx::Image imageWithNamedAutoLayout(const std::string& name);
// The rule itself, for every loader of named pictures: the name to load on this screen, given
// whether the loader has a picture of a name.
std::string autoLayoutImageName(const std::string& name, const std::function<bool(const std::string&)>& has);
// A copy whose middle stretches between the caps.
gfx::Image utilResizableImageWithCapInsets(const gfx::Image& image, const gfx::EdgeInsets& caps);
// The picture redrawn to fill the size exactly, at its own scale.
gfx::Image imageWithSize(const gfx::Image& image, gfx::Size size);

// A 1 x 1 picture of the colour (a stretchable background).
gfx::Image imageWithColor(const gfx::Color& color);
// A canvas of the rectangle's size at scale 1 with the rectangle filled.
gfx::Image imageWithColorWithFrame(const gfx::Color& color, const gfx::Rect& frame);

// Aspect-fill scaling down to the target (never enlarging); the picture
// itself when the target is its own size.
gfx::Image scaledToSize(const gfx::Image& image, gfx::Size target);
gfx::Image scaledToSizeHighQuality(const gfx::Image& image, gfx::Size target, bool highQuality);
// The longer side fitted to its limit; the picture itself when it is smaller.
gfx::Image scaledToMaxSize(const gfx::Image& image, gfx::Size maxSize);

// The picture's shape filled flat with the colour.
gfx::Image imageWithTintColor(const gfx::Image& image, const gfx::Color& color);
// The colour laid over the picture's shading.
gfx::Image imageWithGradientTintColor(const gfx::Image& image, const gfx::Color& color);
gfx::Image imageWithTintColorBlendMode(const gfx::Image& image, const gfx::Color& color, gfx::BlendMode mode);

// Pictures of the photo library: the full-resolution picture with the representation's scale
// and orientation (turned upright), and the same fitted into the screen.
gfx::Image fullResolutionImageFromALAsset(const sdk::PhotoAsset& asset);
gfx::Image fullScreenImageALAsset(const sdk::PhotoAsset& asset);

// The view's layer rendered at the device's scale.
gfx::Image getImage(const ui::View& view);
gfx::Image convertViewToImage(const ui::View& view);

// Scales the image view's layer to the factor and keeps it there; the
// animation is named "ScaleTransform" (under "AnimationName") and the
// completion hears when it ends.
void scaleWithDurationToScaleDelegate(ui::ImageView& view, double duration, double scale,
                                      std::function<void(bool finished)> completion = nullptr);
void pauseLayer(ui::View& view);
void resumeLayer(ui::View& view);
void stopLayer(ui::View& view);
