/*
 * Runs a one-second timer and passes the elapsed time to a RingTimerLayer. Each tick measures from
 * startDate instead of counting ticks, so late ticks add no drift. The timer's closure holds the
 * view strongly while the view holds the timer weakly, so a started view lives on until stop is
 * called or the limit is passed.
 */
#include "kit/widgets/RingTimerView.h"

#include <limits>

#include "kit/widgets/RingTimerLayer.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Label.h"

std::shared_ptr<RingTimerView> RingTimerView::create(const gfx::Rect& frame) {
    return std::make_shared<RingTimerView>(frame);
}

RingTimerView::RingTimerView(const gfx::Rect& frame) : ui::Control(frame) {
    setBackgroundColor(gfx::Color::clear());
    // The dot may stand out above the top edge.
    setClipsToBounds(false);
    progressLayer = RingTimerLayer::create();
    progressLayer->setFrame(bounds());
    progressLayer->setBackgroundColor(gfx::Color::clear());
    // The layer built its paths in create, before it had a frame, so they must be rebuilt once the
    // frame is set.
    progressLayer->layoutSublayers();
    layer()->addSublayer(progressLayer);
}

RingTimerView::~RingTimerView() {
    if (auto t = timer_.lock()) t->invalidate();
}

// Makes the label on first use. layoutSubviews therefore tests progressLabel_ itself, as calling
// this would give a label to a view that needs none.
const std::shared_ptr<ui::Label>& RingTimerView::progressLabel() {
    if (!progressLabel_) {
        progressLabel_ = ui::Label::create(bounds());
        progressLabel_->setNumberOfLines(3);
        progressLabel_->setTextAlignment(gfx::TextAlignment::Center);
        progressLabel_->setBackgroundColor(gfx::Color::clear());
        progressLabel_->setTextColor(gfx::Color::whiteLevel(0.7));
        addSubview(progressLabel_);
    }
    return progressLabel_;
}

void RingTimerView::layoutSubviews() {
    ui::Control::layoutSubviews();
    progressLayer->setFrame(bounds());
    progressLayer->layoutSublayers();
    // The label centres its lines in the whole ring: a frame cut to the measured height dropped the
    // last line of a status in mixed sizes.
    if (progressLabel_) progressLabel_->setFrame(bounds());
}

void RingTimerView::setStatus(const gfx::AttributedString& status) {
    progressLabel()->setAttributedText(status);
    setNeedsLayout();
    layoutIfNeeded();
}

void RingTimerView::setTintColor(const gfx::Color& color) {
    tintColor = color;
    progressLayer->setProgressColor(color);
    // Only the text takes the tint, since the ring ignores it. The accessor makes the label if
    // needed, so a colour set before the status isn't lost.
    progressLabel()->setTextColor(color);
}

double RingTimerView::timeLimit() const { return progressLayer->timeLimit; }
void RingTimerView::setTimeLimit(double limit) { progressLayer->timeLimit = limit; }
double RingTimerView::percent() const { return progressLayer->percent(); }

void RingTimerView::setElapsedTime(double t) {
    elapsedTime_ = t;
    progressLayer->setElapsedTime(t);
}

void RingTimerView::start() {
    // Without this a second start would leave two timers ticking, the old one still holding the
    // view.
    if (auto t = timer_.lock()) t->invalidate();
    timer_.reset();
    startDate = fnd::Date::now();
    // The timer holds the view while it runs, as the countdown must go on unattended.
    auto keep = std::static_pointer_cast<RingTimerView>(self<ui::View>());
    timer_ = fnd::Timer::scheduled(1.0, true, [keep](fnd::Timer&) { keep->timerAction(); });
    isPause = false;
}

void RingTimerView::stop() {
    if (auto t = timer_.lock()) t->invalidate();
}

void RingTimerView::pause() {
    // An infinite fire date parks the timer without ending it, so resume can wake it; it goes on
    // holding the view meanwhile.
    if (auto t = timer_.lock()) t->setFireDate(std::numeric_limits<double>::infinity());
    isPause = true;
}

void RingTimerView::resume() {
    // Due now, so the ring catches up at once. startDate is not moved, so the time spent paused
    // counts.
    if (auto t = timer_.lock()) t->setFireDate(fnd::Date::now().timeIntervalSince1970());
    isPause = false;
}

void RingTimerView::timerAction() {
    // stop and timeDidEnd may both drop references to the view, which setElapsedTime below still
    // needs.
    auto keep = std::static_pointer_cast<RingTimerView>(self<ui::View>());
    double x = fnd::Date::now().timeIntervalSince(startDate.value_or(fnd::Date::now()));
    // A tick at exactly the limit goes on; the next one ends the wait. The last time is still
    // drawn after the callback, with the arc held at a full circle.
    if (x > timeLimit()) {
        stop();
        if (timeDidEnd) timeDidEnd(true);
    }
    setElapsedTime(x);
}
