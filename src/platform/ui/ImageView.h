/*
 * Declares a view whose displayed image follows from its two still images, the highlight flag and
 * a running animation. The setters redraw at once, while the public animation fields are plain
 * data read by startAnimating() and the timer it creates.
 */
#pragma once
#include <memory>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace fnd {
class Timer;
}

namespace ui {

// Shows an image placed by contentMode (as the layer's contents), or cycles
// through animationImages on the loop clock.
class ImageView : public View {
    FND_CREATE(ImageView)
public:
    explicit ImageView(const gfx::Rect& frame = {});
    explicit ImageView(const gfx::Image& image);
    ~ImageView() override;

    const gfx::Image& image() const { return image_; }
    void setImage(const gfx::Image& image);
    const gfx::Image& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(const gfx::Image& image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h);
    void setContentMode(ContentMode mode);

    // Assigning these does not redraw. A running animation reads the images on each tick, but
    // takes its duration only at the start.
    std::vector<gfx::Image> animationImages;
    double animationDuration = 0;  // 0: 1/30 s per image
    int animationRepeatCount = 0;  // 0: forever
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != nullptr; }

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void didMoveToWindow() override;

private:
    void refresh();
    gfx::Image image_, highlightedImage_;
    bool highlighted_ = false;
    // Null exactly when no animation runs; isAnimating() relies on this.
    std::shared_ptr<fnd::Timer> timer_;
    size_t frameIndex_ = 0;
    int cycles_ = 0;
};

}  // namespace ui
