/*
 * Shows a row of equally wide segments and selects the one in which a touch ends. Titles are label
 * subviews, while the selection fill, outline and dividers are painted by draw(). Changes to the
 * segments or the selection end in refresh(), which recolours the labels and requests layout and
 * redrawing. Hit testing, layout and drawing all take their geometry from rectForSegment(), so
 * they stay in step.
 */
#include "platform/ui/SegmentedControl.h"

#include <algorithm>

#include "platform/gfx/Context.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

namespace ui {

SegmentedControl::SegmentedControl(const std::vector<std::string>& items) : Control(gfx::Rect{0, 0, 0, 29}) {
    for (auto& t : items) insertSegmentWithTitle(t, numberOfSegments());
    sizeToFit();
}

void SegmentedControl::insertSegmentWithTitle(const std::string& title, int index) {
    // Positions out of range are pulled to the nearest end: with three segments, 10 becomes 3 and
    // appends, while -1 becomes 0.
    index = std::clamp(index, 0, numberOfSegments());
    auto l = Label::create();
    l->setText(title);
    l->setFont(gfx::Font::system(13));
    l->setTextAlignment(gfx::TextAlignment::Center);
    labels_.insert(labels_.begin() + index, l);
    enabled_.insert(enabled_.begin() + index, true);
    addSubview(l);
    // The selection stays with its segment: if 1 is selected, inserting at 0 or 1 makes it 2. With
    // nothing selected, -1 is below any clamped index and stays.
    if (selected_ >= index) ++selected_;
    refresh();
}

void SegmentedControl::removeSegmentAtIndex(int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    labels_[static_cast<size_t>(index)]->removeFromSuperview();
    labels_.erase(labels_.begin() + index);
    enabled_.erase(enabled_.begin() + index);
    // Removing the selected segment clears the selection, and removing an earlier one shifts it
    // down, so 2 becomes 1. No ValueChanged is sent.
    if (selected_ == index)
        selected_ = kNoSegment;
    else if (selected_ > index)
        --selected_;
    refresh();
}

void SegmentedControl::removeAllSegments() {
    while (numberOfSegments() > 0) removeSegmentAtIndex(0);
}

void SegmentedControl::setTitleForSegmentAtIndex(const std::string& title, int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    labels_[static_cast<size_t>(index)]->setText(title);
    refresh();
}

std::string SegmentedControl::titleForSegmentAtIndex(int index) const {
    return index >= 0 && index < numberOfSegments() ? labels_[static_cast<size_t>(index)]->text() : std::string();
}

void SegmentedControl::setEnabledForSegmentAtIndex(bool enabled, int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    enabled_[static_cast<size_t>(index)] = enabled;
    refresh();
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    // An index out of range clears the selection. Disabled segments can still be selected from
    // code, and no event is sent.
    selected_ = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
    refresh();
}

gfx::Rect SegmentedControl::rectForSegment(int index) const {
    gfx::Rect b = bounds();
    // The check avoids dividing by zero when there are no segments. With three in a width of 300,
    // segment 2 starts at 200.
    double w = numberOfSegments() ? b.width() / numberOfSegments() : 0;
    return {b.x() + w * index, b.y(), w, b.height()};
}

void SegmentedControl::endTracking(const Touch* touch, const Event*) {
    if (!touch) return;
    gfx::Point p = touch->locationInView(this);
    if (!bounds().contains(p)) return;
    for (int i = 0; i < numberOfSegments(); ++i) {
        // A disabled segment is passed over, so a touch on it changes nothing.
        if (!rectForSegment(i).contains(p) || !enabled_[static_cast<size_t>(i)]) continue;
        bool changed = i != selected_;
        selected_ = i;
        refresh();
        // The index is already updated, so handlers read the new one. Touching the selected
        // segment again sends nothing unless the control is momentary.
        if (changed || momentary) sendActionsForControlEvents(ControlEvent::ValueChanged);
        if (momentary) {
            // Cleared only after the event is sent, so that a handler can still ask which segment
            // was touched.
            selected_ = kNoSegment;
            refresh();
        }
        return;
    }
}

void SegmentedControl::refresh() {
    gfx::Color tint = effectiveTintColor();
    for (int i = 0; i < numberOfSegments(); ++i) {
        auto& l = labels_[static_cast<size_t>(i)];
        bool on = i == selected_;
        gfx::Color c = on ? selectedTextColor.value_or(gfx::Color::white()) : tint;
        if (!enabled_[static_cast<size_t>(i)] || !isEnabled()) c = c.withAlpha(0.4);
        l->setTextColor(c);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void SegmentedControl::layoutSubviews() {
    Control::layoutSubviews();
    for (int i = 0; i < numberOfSegments(); ++i)
        labels_[static_cast<size_t>(i)]->setFrame(rectForSegment(i).inset(4, 0));
}

gfx::Size SegmentedControl::sizeThatFits(gfx::Size) const {
    double w = 0;
    // The widest title sets the width for all: labels 30 and 50 wide give segments of 70, 140 in
    // total.
    for (auto& l : labels_) w = std::max(w, l->sizeThatFits({0, 0}).width + 20);
    return {w * numberOfSegments(), 29};
}

void SegmentedControl::draw(gfx::Context& ctx, const gfx::Rect&) {
    // Half the line width is taken off each side so that the outline stays within the bounds.
    gfx::Rect b = bounds().inset(0.5, 0.5);
    gfx::Color tint = effectiveTintColor();
    // Filled first, so the outline and dividers lie on top.
    if (selected_ >= 0) ctx.fillRect(rectForSegment(selected_), tint);
    ctx.strokePath(gfx::Path::roundedRect(b, 4), tint, 1);
    for (int i = 1; i < numberOfSegments(); ++i) {
        double x = rectForSegment(i).x();
        ctx.strokeLine({x, b.y()}, {x, b.maxY()}, tint, 1);
    }
}

}  // namespace ui
