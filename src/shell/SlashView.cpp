/*
 * Shows a picture that shrinks to the size of the view, then fades to a neighbouring one and takes
 * the whole view off screen. createWithFrame builds the subviews, and beginAnimate starts the
 * shrinking. Its end calls animationDidStopFinished, which picks the next slide from prev and
 * next, the two flags that clickButton sets. The view's removal follows when the fade completes.
 */
#include "shell/SlashView.h"

#include <string>

#include "core/views/ImageAddition.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/ca/Animation.h"
#include "platform/ca/Layer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace {
// End scale of the shrinking, and the divisor that makes the starting frame larger; using one
// value for both makes the slide end exactly at the view's size.
constexpr double kShrunk = 0.8;
}  // namespace

SlashView::SlashView(const gfx::Rect& frame) : ui::View(frame) {}

// Use this rather than create alone: the constructor adds no subviews, and the animation methods
// dereference the imageView that build makes.
std::shared_ptr<SlashView> SlashView::createWithFrame(const gfx::Rect& frame) {
    auto v = create(frame);
    v->build();
    return v;
}

const char* SlashView::slidePicture(int i, bool tall) {
    static const char* pictures[2][3] = {{"spl_1.jpg", "spl_2.jpg", "spl_3.jpg"},
                                         {"spl_1_568h.jpg", "spl_2_568h.jpg", "spl_3_568h.jpg"}};
    // Slides count from 1; a number outside 1 to 3, such as 0 or 4, gives the first picture.
    return pictures[tall ? 1 : 0][(i < 1 || i > 3) ? 0 : i - 1];
}

gfx::Rect SlashView::slideFrame() const {
    // A quarter larger than the view, centred: it shrinks to the view's size.
    gfx::Rect b = bounds();
    // For a view of 320 by 480 this gives 400 by 600 at (-40, -60), and 400 * 0.8 is 320 again.
    double w = b.width() / kShrunk, h = b.height() / kShrunk;
    return {(b.width() - w) / 2, (b.height() - h) / 2, w, h};
}

void SlashView::build() {
    is4InchScreen = MainScreen::bounds().height() > 480;
    double w = bounds().width(), h = bounds().height();
    // Added first so that the panel, the progress line and the caption lie above the slide.
    imageView = ui::ImageView::create(slideFrame());
    imageView->setImage(kitImage(slidePicture(1, is4InchScreen)));
    addSubview(imageView);
    index = 1;

    panelView = ui::View::create(gfx::Rect{0, h - 84, w, 84});
    panelView->setBackgroundColor(gfx::Color::black().withAlpha(0.5));
    addSubview(panelView);

    progressView = ui::View::create(gfx::Rect{0, h - 86, w, 2});
    progressView->setBackgroundColor(gfx::Color::gray().withAlpha(0.5));
    addSubview(progressView);
    progressImage = ui::ImageView::create(gfx::Rect{0, h - 86, 106, 2});
    progressImage->setImage(kitImage("progress.jpg"));
    addSubview(progressImage);

    // Makes one arrow inside the panel. The tag is what clickButton uses to tell the two apart: 1
    // goes back, any other value goes forward.
    auto arrow = [this](int tag, const char* picture, double cx) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->tag = tag;
        b->setFrame({0, 0, 14, 17});
        b->setCenter({cx, 42});
        b->setImageForState(kitImage(picture), ui::ControlStateBit::Normal);
        b->addAction(ui::ControlEvent::TouchUpInside,
                     [this](ui::Control& c) { clickButton(static_cast<ui::Button&>(c)); });
        panelView->addSubview(b);
        return b;
    };
    leftButton = arrow(1, "arrowLeft", 15);
    rightButton = arrow(2, "arrowRight", w - 15);
    wordImageView = ui::ImageView::create(gfx::Rect{40, 10, 277, 64});
    wordImageView->setImage(kitImage("word1"));
    panelView->addSubview(wordImageView);

    // Exactly one of the two flags is true at a time; the start is forward.
    prev = false;
    next = true;
    // The slide starts larger than the view and would otherwise be drawn outside it.
    setClipsToBounds(true);
}

void SlashView::beginAnimate() {
    auto weak = weakSelf<SlashView>();
    // The weak pointer lets the view go away during the three seconds; the end report is then
    // dropped.
    scaleWithDurationToScaleDelegate(*imageView, 3.0, kShrunk, [weak](bool finished) {
        if (auto self = weak.lock()) self->animationDidStopFinished(finished);
    });
}

void SlashView::pauseAnimate() { pauseLayer(*imageView); }

void SlashView::resumeAnimate() { resumeLayer(*imageView); }

void SlashView::clickButton(ui::Button& button) {
    pauseLayer(*imageView);
    if (button.tag == 1) {
        prev = true;
        next = false;
    } else {
        next = true;
        prev = false;
    }
    // The direction takes effect when the scale animation reports its end.
    imageView->stopAnimating();
    stopLayer(*imageView);
}

// Turns one slide. The animation must still be on the layer under its key when this runs,
// otherwise nothing happens.
void SlashView::animationDidStopFinished(bool finished) {
    auto scale = imageView->layer()->animationForKey("ScaleTransform");
    if (!finished || !scale || scale->valueForKey("AnimationName") != std::optional<std::string>("ScaleTransform"))
        return;
    if (next) {
        // The index wraps round: forward from 3 gives 1, back from 1 gives 3.
        index = index == 3 ? 1 : index + 1;
    } else if (prev) {
        index = index == 1 ? 3 : index - 1;
        // A step back counts once; the direction then returns to forward.
        prev = false;
        next = true;
    }
    auto incoming = ui::ImageView::create(imageView->frame());
    incoming->setImage(kitImage(slidePicture(index, is4InchScreen)));
    // Placed under the old picture, which fades out and uncovers it; the panel and the progress
    // line stay above both.
    insertSubviewBelow(incoming, imageView.get());
    auto old = imageView;
    auto bar = progressImage;
    // Centre of the bar for this slide: with a width of 106, slides 1, 2 and 3 give 53, 159 and
    // 265.
    double barX = bar->frame().width() * (index - 0.5);
    auto weak = weakSelf<SlashView>();
    ui::View::animate(
        2.0,
        [old, bar, barX] {
            old->setAlpha(0);
            bar->setCenter({barX, bar->center().y});
        },
        [weak, old, incoming](bool) {
            // The strong pointer keeps the view alive to the end of this block, even if its
            // superview held the last other reference.
            auto self = weak.lock();
            if (!self) return;
            self->wordImageView->setImage(kitImage(("word" + std::to_string(self->index)).c_str()));
            old->removeFromSuperview();
            // Replaced only after the fade, so until then imageView is still the old picture.
            self->imageView = incoming;
            // Puts the right edge at x = 0 of the superview, just out of sight on the left: a view
            // 320 wide gets its centre at -160.
            self->setCenter({-self->bounds().width() / 2, self->center().y});
            pauseLayer(*self);
            self->removeFromSuperview();
        });
}
