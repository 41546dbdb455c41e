/*
 * Draws a row of equally wide segments directly, without subviews, and reports the chosen one to a
 * single target. touchIndex_ is the segment drawn as highlighted and changes as soon as a touch
 * begins, while currentIndex is the choice, committed through setSelectedItemIndex when the touch
 * ends. A commit asks for a redraw and queues the action on the main queue. drawnItems works out
 * the layout for both draw and paintedTexts, so the two cannot disagree.
 */
#include "kit/widgets/RWSegmentControl.h"

#include <cmath>

#include "kit/widgets/RWSegmentItem.h"
#include "platform/foundation/Queue.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Touch.h"

std::shared_ptr<RWSegmentControl> RWSegmentControl::createWithFrameItems(
    const gfx::Rect& frame, const std::vector<std::shared_ptr<fnd::Object>>& items) {
    auto v = std::make_shared<RWSegmentControl>(frame);
    v->segmentItems = items;
    return v;
}

RWSegmentControl::RWSegmentControl(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::white());
}

// Keeps one target and action pair, so a new call replaces the last. The target is not owned, and
// the action stops firing once it is gone.
void RWSegmentControl::addEventforSelectChangeTargetAction(const std::weak_ptr<void>& target, Action action) {
    target_ = target;
    action_ = std::move(action);
}

int RWSegmentControl::indexAt(double x) const {
    // Counting at least one segment avoids dividing by zero. With three segments in 300 pt, x =
    // 250 gives 2; x = -5 gives -1, because floor rounds down where a plain cast would give 0.
    double s = frame().width() / std::max<size_t>(segmentItems.size(), 1);
    return static_cast<int>(std::floor(x / s));
}

void RWSegmentControl::callAction() {
    if (target_.expired() || !action_) return;
    // After the touch handling has finished.
    auto weak = std::weak_ptr<RWSegmentControl>(std::static_pointer_cast<RWSegmentControl>(self<ui::View>()));
    fnd::Queue::main().async([weak] {
        auto self = weak.lock();
        // Checked again because the control or its target may have gone between queueing and
        // running. The action receives the control and can read currentIndex from it.
        if (self && !self->target_.expired() && self->action_) self->action_(*self);
    });
}

void RWSegmentControl::setSelectedItemIndex(int k) {
    // A new index is committed and reported, whether it comes from a touch or from code.
    if (k != currentIndex) {
        currentIndex = touchIndex_ = k;
        setNeedsDisplay();
        callAction();
        return;
    }
    if (!supportDouble) return;
    if (k >= 0 && k < static_cast<int>(segmentItems.size()))
        if (auto item = std::dynamic_pointer_cast<RWSegmentItem>(segmentItems[static_cast<size_t>(k)]))
            std::swap(item->hightlightImage, item->doubleImage);
    setNeedsDisplay();
    callAction();
}

void RWSegmentControl::cancelSelcteStatus() {
    // With both at -1 nothing is highlighted and no action is sent, and the next tap on any
    // segment counts as a change.
    currentIndex = touchIndex_ = -1;
    setNeedsDisplay();
}

void RWSegmentControl::touchesBegan(const ui::Touches& touches, const ui::Event&) {
    int i = indexAt(touches.front()->locationInView(this).x);
    if (i != touchIndex_) {
        touchIndex_ = i;
        setNeedsDisplay();
    }
}

void RWSegmentControl::touchesEnded(const ui::Touches& touches, const ui::Event&) {
    // A finger lifted left of the control gives a negative index, which would read as no
    // selection, so it is raised to 0.
    setSelectedItemIndex(std::max(0, indexAt(touches.front()->locationInView(this).x)));
}

void RWSegmentControl::touchesCancelled(const ui::Touches&, const ui::Event&) {
    touchIndex_ = -1;
    setNeedsDisplay();
}

std::vector<RWSegmentControl::Drawn> RWSegmentControl::drawnItems() const {
    std::vector<Drawn> out;
    double n = static_cast<double>(segmentItems.size());
    if (n == 0) return out;
    double s = frame().width() / n, h = bounds().height();
    for (size_t i = 0; i < segmentItems.size(); ++i) {
        auto item = std::dynamic_pointer_cast<RWSegmentItem>(segmentItems[i]);
        // An object of another type draws nothing but still takes up its slot, because positions
        // come from i.
        if (!item) continue;
        double x = static_cast<double>(i) * s;
        gfx::Image picture = item->normalImage;
        gfx::Color color = textColor;
        if (showSelectStatus) {
            // The highlight follows the pressed segment, not currentIndex, so it shows before the
            // choice is committed.
            if (static_cast<int>(i) == touchIndex_) {
                picture = item->hightlightImage;
                color = gfx::Color::fromHex(selectColor);
            } else {
                color = gfx::Color::fromHex(normalColor);
            }
        }
        gfx::Size p = picture ? picture.size() : gfx::Size{};
        auto title = [&](const gfx::Rect& box, double size) {
            gfx::TextLayout l(item->title.value_or(""), gfx::Font::system(size), color);
            l.setMaxWidth(box.width());
            l.setAlignment(gfx::TextAlignment::Center);
            l.setLineBreakMode(gfx::LineBreakMode::TruncateTail);
            // Centres the text on the middle of its box by its measured height, so a line taller
            // than the box spills evenly above and below.
            gfx::Point at{box.x(), box.midY() - l.size().height / 2};
            return Title{std::move(l), at};
        };
        // Picture above title: with h = 44 and a picture 20 high, the picture starts at y = 8 and
        // ends at 28, and the title box runs from 30 to 44. In the other layout the picture is
        // centred in the slot and the title's box moves left by the picture's width plus 10.
        if (item->dicection == 1)
            out.push_back({picture, {x + (s - p.width) / 2, (h - p.height - 8) / 2}, title({x, h - 14, s, 14}, 10)});
        else
            out.push_back({picture,
                           {x + (s - p.width) / 2, (h - p.height) / 2},
                           title({x - p.width - 10, (h - 14) / 2, s, 14}, 14)});
    }
    return out;
}

std::vector<ui::View::PaintedText> RWSegmentControl::paintedTexts() const {
    std::vector<PaintedText> out;
    for (const auto& d : drawnItems())
        if (!d.title.layout.text().empty()) out.push_back(paintedText(d.title.layout, d.title.origin));
    return out;
}

void RWSegmentControl::draw(gfx::Context& ctx, const gfx::Rect& rect) {
    // The background goes first so that pictures and titles land on top of it.
    if (bgImage) ctx.drawImage(bgImage, rect);
    for (const auto& d : drawnItems()) {
        if (d.picture) ctx.drawImage(d.picture, d.pictureAt);
        d.title.layout.draw(ctx, d.title.origin);
    }
}
