/*
 * Divides its width evenly among text labels, one for each condition, and keeps a short underline
 * beneath one of them. Selection changes either through setCurrentIndex, which sends no event, or
 * through a touch: beginTracking notes the tab, and endTracking confirms it and sends
 * value-changed. Both paths end in redraw, which recolours the labels from currentIndex, and in an
 * animated move of the underline to lineFrame. Label frames are set in layoutSubviews.
 */
#include "kit/widgets/KXKXMallOrderListFilterView.h"

#include <cmath>

#include "platform/gfx/Context.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

namespace {
const gfx::Color kFilterBarChosen = gfx::Color::rgb255(161, 0, 0);
constexpr double kFilterBarLineWidth = 38;
}  // namespace

KXKXMallOrderListFilterView::KXKXMallOrderListFilterView(const gfx::Rect& frame) : ui::Control(frame) {
    setBackgroundColor(gfx::Color::rgb255(246, 246, 246));
    lineView_ = std::make_shared<ui::View>();
    lineView_->setBackgroundColor(kFilterBarChosen);
    // Neither the underline nor the labels take touches, so a touch on them goes to this control's
    // tracking methods.
    lineView_->userInteractionEnabled = false;
    addSubview(lineView_);
}

double KXKXMallOrderListFilterView::tabWidth() const {
    // An empty list counts as one full-width tab, which avoids dividing by zero.
    return conditions_.empty() ? bounds().width() : bounds().width() / static_cast<double>(conditions_.size());
}

int KXKXMallOrderListFilterView::tabAt(double x) const {
    double w = tabWidth();
    if (w <= 0) return 0;
    // Floor, unlike a plain cast, keeps a point left of the bar out of tab 0: with 80-point tabs,
    // x = -5 gives -1.
    return static_cast<int>(std::floor(x / w));
}

gfx::Rect KXKXMallOrderListFilterView::lineFrame(int index) const {
    double w = tabWidth();
    // In a bar 320 wide with four tabs, w is 80, so index 1 starts at (80 - 38) / 2 + 80 = 101.
    return {(w - kFilterBarLineWidth) / 2 + w * index, bounds().height() - 3, kFilterBarLineWidth, 2};
}

void KXKXMallOrderListFilterView::setConditions(std::vector<std::string> titles) {
    if (titles == conditions_ && !labels_.empty()) return;
    for (auto& l : labels_) l->removeFromSuperview();
    labels_.clear();
    conditions_ = std::move(titles);
    for (const auto& t : conditions_) {
        auto label = ui::Label::create();
        label->setText(t);
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        label->userInteractionEnabled = false;
        addSubview(label);
        labels_.push_back(label);
    }
    // The new labels were added after the underline and would otherwise lie over it.
    bringSubviewToFront(lineView_.get());
    redraw();
    // Under the first tab, whichever is chosen.
    lineView_->setFrame(lineFrame(0));
    setNeedsLayout();
}

void KXKXMallOrderListFilterView::setCurrentIndex(int index) {
    if (index == currentIndex) return;
    currentIndex = index;
    redraw();
    auto line = lineView_;
    auto to = lineFrame(index);
    ui::View::animate(0.33, [line, to] { line->setFrame(to); });
}

void KXKXMallOrderListFilterView::redraw() {
    drawnIndex_ = currentIndex;
    for (size_t i = 0; i < labels_.size(); ++i) {
        labels_[i]->setFont(titleFont);
        labels_[i]->setTextColor(static_cast<int>(i) == drawnIndex_ ? kFilterBarChosen : gfx::Color::whiteLevel(0.2));
    }
    setNeedsDisplay();
}

void KXKXMallOrderListFilterView::layoutSubviews() {
    ui::Control::layoutSubviews();
    double w = tabWidth();
    double h = bounds().height();
    for (size_t i = 0; i < labels_.size(); ++i)
        labels_[i]->setFrame({w * static_cast<double>(i), (h - 14) / 2 - 2, w, 28});
}

void KXKXMallOrderListFilterView::draw(gfx::Context& ctx, const gfx::Rect&) {
    if (!showSpecLine) return;
    const double w = bounds().width(), h = bounds().height();
    const gfx::Color grey = gfx::Color::whiteLevel(0.6);
    ctx.strokeLine({0, h - 0.25}, {w, h - 0.25}, grey, 0.25);
    // Starting at 1 puts separators only between tabs; a single tab gets none.
    for (size_t i = 1; i < conditions_.size(); ++i) {
        double x = tabWidth() * static_cast<double>(i);
        ctx.strokeLine({x, 6}, {x, h - 12}, grey, 0.25);
    }
}

bool KXKXMallOrderListFilterView::beginTracking(const ui::Touch& touch, const ui::Event&) {
    touchBeganIndex_ = tabAt(touch.locationInView(this).x);
    // The tab counts as chosen at once; it is drawn so only when the finger comes up on it.
    valueChange_ = touchBeganIndex_ != currentIndex;
    if (valueChange_) currentIndex = touchBeganIndex_;
    return true;
}

void KXKXMallOrderListFilterView::endTracking(const ui::Touch* touch, const ui::Event*) {
    // A touch that began on the tab already chosen ends here without an event.
    if (!valueChange_) return;
    valueChange_ = false;
    // A finger that slid off the left edge counts as on tab 0, while a missing touch gives -1.
    int lifted = touch ? tabAt(std::max(0.0, touch->locationInView(this).x)) : -1;
    if (lifted != touchBeganIndex_) return;
    currentIndex = lifted;
    redraw();
    auto line = lineView_;
    auto to = lineFrame(lifted);
    ui::View::animate(0.33, [line, to] { line->setFrame(to); });
    sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
}

void KXKXMallOrderListFilterView::cancelTracking(const ui::Event*) {
    valueChange_ = false;
    // Since -1 matches no tab, the next tap counts as a change even on the tab still drawn as
    // chosen.
    currentIndex = -1;
}
