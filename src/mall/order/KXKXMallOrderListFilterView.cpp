/*
 * Draws a row of equally wide titles and turns a touch into a change of currentIndex.
 * setConditions rebuilds labels_ and conditions_ together, so one index fits both. The tracking
 * methods use indexAt to compare the title where a touch began with the one where it ended.
 */
#include "mall/order/KXKXMallOrderListFilterView.h"

#include <cmath>

#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

KXKXMallOrderListFilterView::KXKXMallOrderListFilterView(const gfx::Rect& frame) : ui::Control(frame) {
    setBackgroundColor(gfx::Color::white());
}

void KXKXMallOrderListFilterView::setConditions(std::vector<std::string> titles) {
    for (auto& l : labels_) l->removeFromSuperview();
    labels_.clear();
    conditions_ = std::move(titles);
    for (const auto& t : conditions_) {
        auto label = ui::Label::create();
        label->setText(t);
        label->setFont(gfx::Font::system(14));
        label->setTextAlignment(gfx::TextAlignment::Center);
        // Labels take no touches themselves, so a touch on a title reaches this control and its
        // tracking methods.
        label->userInteractionEnabled = false;
        addSubview(label);
        labels_.push_back(label);
    }
    redraw();
    setNeedsLayout();
}

void KXKXMallOrderListFilterView::layoutSubviews() {
    ui::Control::layoutSubviews();
    if (labels_.empty()) return;
    double w = bounds().width() / static_cast<double>(labels_.size());
    for (size_t i = 0; i < labels_.size(); ++i)
        labels_[i]->setFrame({w * static_cast<double>(i), 0, w, bounds().height()});
}

void KXKXMallOrderListFilterView::redraw() {
    for (size_t i = 0; i < labels_.size(); ++i)
        labels_[i]->setTextColor(static_cast<int>(i) == currentIndex ? gfx::Color::rgb255(161, 0, 0)
                                                                     : gfx::Color::whiteLevel(0.2));
}

int KXKXMallOrderListFilterView::indexAt(double x) const {
    // Both tests also keep the division below from having a zero divisor.
    if (conditions_.empty() || bounds().width() <= 0) return -1;
    // At width 300 with three titles, x = 150 gives 1. Floor matters left of the bar: x = -10
    // gives -1, where plain truncation would give 0 and pick the first title.
    int i = static_cast<int>(std::floor(x / (bounds().width() / static_cast<double>(conditions_.size()))));
    return i >= 0 && i < static_cast<int>(conditions_.size()) ? i : -1;
}

bool KXKXMallOrderListFilterView::beginTracking(const ui::Touch& touch, const ui::Event&) {
    touchedIndex_ = indexAt(touch.locationInView(this).x);
    return true;
}

void KXKXMallOrderListFilterView::endTracking(const ui::Touch* touch, const ui::Event*) {
    int began = touchedIndex_;
    touchedIndex_ = -1;
    // A null touch, a release on another title or outside the bar's width, and a tap on the
    // current title all end without an event. Height is not compared.
    if (!touch || began < 0 || began != indexAt(touch->locationInView(this).x) || began == currentIndex) return;
    // Index and colours change before the event goes out, so listeners read the new selection.
    currentIndex = began;
    redraw();
    sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
}
