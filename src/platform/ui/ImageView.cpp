/*
 * Picks which image a view shows and writes it, with its gravity, scale and tint, to the layer.
 * The setters, both constructors, window changes and animation ticks end in refresh(), which
 * derives the layer's state afresh from the fields. An animation is a repeating timer that
 * advances frameIndex_ and counts finished rounds in cycles_. A non-null timer_ is what marks the
 * view as animating, so starting, stopping and the choice of image all depend on it.
 */
#include "platform/ui/ImageView.h"

#include "platform/ca/Layer.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/WindowTimer.h"

namespace ui {

namespace {
ca::ContentsGravity gravityFor(ContentMode m) {
    switch (m) {
        case ContentMode::ScaleToFill:
        case ContentMode::Redraw:
            return ca::ContentsGravity::Resize;
        case ContentMode::ScaleAspectFit:
            return ca::ContentsGravity::ResizeAspect;
        case ContentMode::ScaleAspectFill:
            return ca::ContentsGravity::ResizeAspectFill;
        case ContentMode::Center:
            return ca::ContentsGravity::Center;
        case ContentMode::Top:
            return ca::ContentsGravity::Top;
        case ContentMode::Bottom:
            return ca::ContentsGravity::Bottom;
        case ContentMode::Left:
            return ca::ContentsGravity::Left;
        case ContentMode::Right:
            return ca::ContentsGravity::Right;
        case ContentMode::TopLeft:
            return ca::ContentsGravity::TopLeft;
        case ContentMode::TopRight:
            return ca::ContentsGravity::TopRight;
        case ContentMode::BottomLeft:
            return ca::ContentsGravity::BottomLeft;
        case ContentMode::BottomRight:
            return ca::ContentsGravity::BottomRight;
    }
    return ca::ContentsGravity::Resize;
}
}  // namespace

ImageView::ImageView(const gfx::Rect& frame) : View(frame) {
    userInteractionEnabled = false;
    refresh();
}

ImageView::ImageView(const gfx::Image& image) : View(gfx::Rect{{0, 0}, image.size()}), image_(image) {
    userInteractionEnabled = false;
    refresh();
}

ImageView::~ImageView() {
    // The callback holds only a weak reference and would do nothing by now, but a repeating timer
    // has to be told to stop firing.
    if (timer_) timer_->invalidate();
}

void ImageView::setImage(const gfx::Image& image) {
    image_ = image;
    refresh();
}

void ImageView::setHighlightedImage(const gfx::Image& image) {
    highlightedImage_ = image;
    refresh();
}

void ImageView::setHighlighted(bool h) {
    highlighted_ = h;
    refresh();
}

void ImageView::setContentMode(ContentMode mode) {
    contentMode = mode;
    refresh();
}

void ImageView::refresh() {
    auto& l = *layer();
    // An animation frame wins over the highlighted image, which wins over the plain one;
    // highlighting without a highlighted image falls back to image_. The modulo keeps the index in
    // range if animationImages was shortened between ticks: index 5 with 3 images left shows image
    // 2.
    gfx::Image shown = timer_ && !animationImages.empty()    ? animationImages[frameIndex_ % animationImages.size()]
                       : (highlighted_ && highlightedImage_) ? highlightedImage_
                                                             : image_;
    l.contents = shown;
    l.contentsGravity = gravityFor(contentMode);
    l.contentsScale = shown ? shown.scale() : 1;
    if (shown.isTemplate())
        l.contentsTint = effectiveTintColor();
    else
        l.contentsTint.reset();
}

void ImageView::didMoveToWindow() {
    if (timer_ && timer_->decorative) runWhileInWindow(*this, timer_.get());
    refresh();
}

void ImageView::startAnimating() {
    if (animationImages.empty() || timer_) return;
    // The duration covers one whole round, so 10 images over 2 seconds change every 0.2 seconds.
    // The early return above rules out a division by zero.
    double step = animationDuration > 0 ? animationDuration / static_cast<double>(animationImages.size()) : 1.0 / 30;
    frameIndex_ = 0;
    cycles_ = 0;
    std::weak_ptr<ImageView> weak = self<ImageView>();
    timer_ = fnd::Timer::scheduled(step, true, [weak](fnd::Timer&) {
        auto me = weak.lock();
        if (!me) return;
        // With 3 images the index runs 0, 1, 2 and wraps on the third tick. A repeat count of 2
        // therefore stops on the sixth tick.
        if (++me->frameIndex_ >= me->animationImages.size()) {
            me->frameIndex_ = 0;
            if (me->animationRepeatCount > 0 && ++me->cycles_ >= me->animationRepeatCount) {
                me->stopAnimating();
                return;
            }
        }
        me->refresh();
    });
    // An endless flip-book is decoration; a counted one is a transition to wait for.
    timer_->decorative = animationRepeatCount <= 0;
    if (timer_->decorative) runWhileInWindow(*this, timer_.get());
    refresh();
}

void ImageView::stopAnimating() {
    if (!timer_) return;
    timer_->invalidate();
    // Must be cleared before refresh(), which would otherwise still pick an animation frame
    // instead of the still image.
    timer_.reset();
    refresh();
}

gfx::Size ImageView::sizeThatFits(gfx::Size) const { return image_ ? image_.size() : gfx::Size{}; }

}  // namespace ui
