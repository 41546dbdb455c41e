/*
 * Shows a rating by laying a highlighted picture over a normal one for each star. Each highlighted
 * picture sits in a clip view, and layout sets the clip's width from litPart(). A new rating
 * therefore only needs to be stored and a layout pass requested.
 */
#include "platform/ui/StarRatingView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Event.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Touch.h"

namespace ui {

StarRatingView::StarRatingView(const gfx::Rect& frame, const gfx::Image& normal, const gfx::Image& highlighted,
                               int stars, double spacing)
    : View(frame), normal_(normal), highlighted_(highlighted), stars_(std::max(1, stars)), spacing_(spacing) {
    // The loop uses the member stars_, which is at least 1, not the raw argument; later divisions
    // by it rely on that.
    for (int i = 0; i < stars_; ++i) {
        auto under = ImageView::create(normal_);
        under->setContentMode(ContentMode::ScaleAspectFit);
        addSubview(under);
        under_.push_back(under);
        auto clip = View::create();
        clip->setClipsToBounds(true);
        clip->userInteractionEnabled = false;
        addSubview(clip);
        clips_.push_back(clip);
        auto over = ImageView::create(highlighted_);
        over->setContentMode(ContentMode::ScaleAspectFit);
        clip->addSubview(over);
        over_.push_back(over);
    }
    setNeedsLayout();
}

void StarRatingView::setRating(double rating) {
    // The finite check comes first because std::clamp would let NaN through. Infinity also becomes
    // 0, not a full row.
    rating_ = std::clamp(std::isfinite(rating) ? rating : 0.0, 0.0, static_cast<double>(stars_));
    setNeedsLayout();
}

double StarRatingView::litPart(int i) const {
    double shown = allowsFraction ? rating_ : std::round(rating_);
    // A rating of 2.5 lights stars 0 and 1 fully and half of star 2; without fractions it rounds
    // to 3 and lights star 2 fully.
    return std::clamp(shown - i, 0.0, 1.0);
}

void StarRatingView::layoutSubviews() {
    View::layoutSubviews();
    const double h = bounds().height();
    // Five stars spaced by 10 in 240 by 50 get (240 - 40) / 5 = 40 each. A width too small for the
    // gaps gives 0, not a negative size.
    const double side = std::max(0.0, std::min(h, (bounds().width() - spacing_ * (stars_ - 1)) / stars_));
    for (int i = 0; i < stars_; ++i) {
        gfx::Rect star{i * (side + spacing_), (h - side) / 2, side, side};
        under_[i]->setFrame(star);
        clips_[i]->setFrame({star.x(), star.y(), side * litPart(i), side});
        // The picture keeps its full size inside the clip, so a narrow clip crops it instead of
        // shrinking it.
        over_[i]->setFrame({0, 0, side, side});
    }
}

void StarRatingView::touchesEnded(const Touches& touches, const Event& event) {
    if (!inputEnabled || touches.empty()) return View::touchesEnded(touches, event);
    double x = touches.front()->locationInView(this).x;
    double side = (bounds().width() - spacing_ * (stars_ - 1)) / stars_;
    setRating(std::min<double>(stars_, std::floor(x / (side + spacing_)) + 1));
}

}  // namespace ui
