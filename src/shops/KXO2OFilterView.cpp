/*
 * Draws a bar of equal parts with a title each and reports which part the user taps. currentIndex
 * is the chosen part and clickSelected_ tells whether it is highlighted; redraw() turns the two
 * into title colours. A touch on another part moves currentIndex at once, but the colours and the
 * ValueChanged event wait until the finger lifts, and a touch that ends over a different part or
 * is cancelled restores the index.
 */
#include "shops/KXO2OFilterView.h"

#include <algorithm>
#include <cmath>

#include "kit/KitImages.h"
#include "platform/gfx/Context.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

namespace {
const gfx::Color kChosenTitle = gfx::Color::rgb255(161, 0, 0);
}  // namespace

KXO2OFilterView::KXO2OFilterView(const gfx::Rect& frame) : ui::Control(frame) {
    setBackgroundColor(gfx::Color::white());
    // Made for a bar of two parts.
    double w = frame.width(), h = frame.height();
    // For a width of 320 the arrows start at 145 and 305, each ending 5 points before the edge of
    // its half. layoutSubviews() does not move them.
    for (double x : {w * 0.5 - 15, w - 15}) {
        auto arrow = ui::ImageView::create(gfx::Rect{x, h - 15, 10, 10});
        arrow->setImage(kitImage("aroundMall_input"));
        arrow->userInteractionEnabled = false;
        addSubview(arrow);
        arrows_.push_back(arrow);
    }
}

double KXO2OFilterView::partWidth() const {
    return conditions_.empty() ? bounds().width() : bounds().width() / static_cast<double>(conditions_.size());
}

int KXO2OFilterView::partAt(double x) const {
    double w = partWidth();
    if (w <= 0 || conditions_.empty()) return 0;
    // With two parts in 320 points, x = 200 gives 200 / 160 = 1.25, so part 1. Positions outside
    // the bar are clamped: 330 gives 1, -5 gives 0.
    return std::clamp(static_cast<int>(std::floor(x / w)), 0, static_cast<int>(conditions_.size()) - 1);
}

void KXO2OFilterView::setConditions(std::vector<std::string> titles) {
    if (titles == conditions_ && !labels_.empty()) return;
    for (auto& l : labels_) l->removeFromSuperview();
    labels_.clear();
    conditions_ = std::move(titles);
    for (const auto& t : conditions_) {
        auto label = ui::Label::create();
        label->setText(t);
        label->setFont(gfx::Font::system(14));
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        label->userInteractionEnabled = false;
        addSubview(label);
        labels_.push_back(label);
    }
    // The new labels were added above the arrows and would otherwise lie over them.
    for (auto& a : arrows_) bringSubviewToFront(a.get());
    redraw();
    setNeedsLayout();
}

void KXO2OFilterView::setClickSelected(bool selected) {
    clickSelected_ = selected;
    redraw();
}

void KXO2OFilterView::redraw() {
    // -1 matches no label, so no title is highlighted.
    drawnIndex_ = clickSelected_ ? currentIndex : -1;
    for (size_t i = 0; i < labels_.size(); ++i)
        labels_[i]->setTextColor(static_cast<int>(i) == drawnIndex_ ? kChosenTitle : gfx::Color::whiteLevel(0.2));
    setNeedsDisplay();
}

void KXO2OFilterView::layoutSubviews() {
    ui::Control::layoutSubviews();
    double w = partWidth(), h = bounds().height();
    for (size_t i = 0; i < labels_.size(); ++i)
        labels_[i]->setFrame({w * static_cast<double>(i), (h - 14) / 2 - 2, w, 28});
}

void KXO2OFilterView::draw(gfx::Context& ctx, const gfx::Rect&) {
    const double w = bounds().width(), h = bounds().height();
    const gfx::Color grey = gfx::Color::whiteLevel(0.6);
    // Centred 0.125 above the bottom edge, the 0.25 line lies just inside the bounds.
    ctx.strokeLine({0, h - 0.125}, {w, h - 0.125}, grey, 0.25);
    for (size_t i = 1; i < conditions_.size(); ++i) {
        double x = partWidth() * static_cast<double>(i);
        ctx.strokeLine({x, 3}, {x, h - 6}, grey, 0.25);
    }
}

bool KXO2OFilterView::beginTracking(const ui::Touch& touch, const ui::Event&) {
    indexBeforeTouch_ = currentIndex;
    touchBeganIndex_ = partAt(touch.locationInView(this).x);
    valueChange_ = touchBeganIndex_ != currentIndex;
    if (valueChange_) currentIndex = touchBeganIndex_;
    return true;
}

void KXO2OFilterView::endTracking(const ui::Touch* touch, const ui::Event*) {
    if (!valueChange_) {
        // The chosen part tapped again: its highlight goes on or off, wherever the finger comes up.
        clickSelected_ = !clickSelected_;
        // The event goes out before the drawing, so a handler that calls setClickSelected() has
        // its choice drawn.
        sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
        redraw();
        return;
    }
    valueChange_ = false;
    // A missing touch gives -1, which no starting part equals, so it counts as lifted elsewhere.
    // Only x is compared: lifting above or below the same part still chooses it.
    int lifted = touch ? partAt(std::max(0.0, touch->locationInView(this).x)) : -1;
    if (lifted != touchBeganIndex_) {
        // Lifted over another part: nothing is chosen, so the choice stays the one drawn.
        currentIndex = indexBeforeTouch_;
        return;
    }
    currentIndex = lifted;
    clickSelected_ = true;
    redraw();
    sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
}

void KXO2OFilterView::cancelTracking(const ui::Event*) {
    // Without a change of part there is nothing to undo, since the highlight is toggled in
    // endTracking().
    if (valueChange_) currentIndex = indexBeforeTouch_;
    valueChange_ = false;
}
