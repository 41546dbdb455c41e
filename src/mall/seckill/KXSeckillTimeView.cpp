/*
 * Turns an activity's begin, end and server times into a strip with one of two layouts and a
 * running counter. setActivity compares the times, builds the layout and passes the remaining
 * seconds to setTimeInterval, which replaces the timer. The timer's ticks go to showCount, and its
 * end goes to the owner's callback. The two layouts share the label fields, and each one sets to
 * null the labels it does not use, so code that writes a label outside the layout step tests it
 * first.
 */
#include "mall/seckill/KXSeckillTimeView.h"

#include <cmath>

#include "core/DVDateFormatrer.h"
#include "core/TextSizing.h"
#include "kit/KitImages.h"
#include "mall/seckill/MallPictures.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"

KXSeckillTimeView::KXSeckillTimeView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::white());
}

// The timer's callback holds the view weakly and can outlast it; stopping here ends the counting
// itself.
KXSeckillTimeView::~KXSeckillTimeView() {
    if (timer) timer->stop();
}

// Null blanks whichever labels exist and stops the counter, but leaves the layout in place.
void KXSeckillTimeView::setActivity(const std::shared_ptr<KXSeckillActivityModel>& a) {
    activity = a;
    if (!a) {
        for (auto& l : {state, timeLab, startingDate})
            if (l) l->setText("");
        if (timer) timer->stop();
        return;
    }
    auto begin = dateFromStringWithFormate(a->beginTime, "yyyy-MM-dd HH:mm");
    auto end = dateFromStringWithFormate(a->endTime, "yyyy-MM-dd HH:mm");
    auto now = dateFromStringWithFormate(a->serviceCurrentTime, "yyyy-MM-dd HH:mm:ss");
    // Times that do not read leave the strip as it is: nothing can be counted from them.
    if (!begin || !now) return;
    // The exact begin moment already counts as started. The activity's times have no seconds but
    // the server's time has: a begin of 10:00 against a server time of 09:58:30 leaves 90 seconds
    // to wait.
    if (now->timeIntervalSince1970() >= begin->timeIntervalSince1970()) {
        setViewWithStarted();
        // The layout step has just made this label with a default text, so the activity's own
        // status has to be written after it.
        state->setText(a->activityStatusName.value_or(""));
        timeLab->setText("结束倒计时");
        if (end) setTimeInterval(end->timeIntervalSince(*now));
    } else {
        // The begin lies after the server time here, so the interval is above zero and the counter
        // starts; the immediate end in setTimeInterval cannot occur on this path.
        setTimeInterval(begin->timeIntervalSince(*now));
        setViewWithWaiting();
        startingDate->setText(toStringWithFormat(*begin, "MM月dd号 HH:mm") + "开抢");
        // The label was sized for its shorter placeholder text and has to be measured again, or
        // the date would not fit.
        startingDate->sizeToFit();
    }
}

void KXSeckillTimeView::setTimeInterval(double d) {
    bool running = timer && timer->isRunning();
    // The same interval leaves a running counter alone rather than starting it over. A stopped one
    // does start again, which is why the interval alone is not enough for the test.
    if (d == timeInterval && running) return;
    timeInterval = d;
    if (d <= 0) {
        // An activity already past its end (or at it): no counter may go on writing the boxes.
        if (timer) timer->stop();
        if (timeEndCallback) timeEndCallback();
        return;
    }
    if (timer) timer->stop();
    // The counter works in whole seconds and the fraction is dropped: 90.7 becomes 90.
    timer = CCCountTimer::initWithCount(static_cast<int64_t>(std::trunc(d)));
    // The view owns the timer and the timer owns this callback, so a strong pointer would form a
    // cycle that keeps both alive. shared_from_this also requires the view to be held by a
    // shared_ptr already, so this method cannot run from the constructor.
    std::weak_ptr<KXSeckillTimeView> weak = std::static_pointer_cast<KXSeckillTimeView>(shared_from_this());
    timer->setCountCallback([weak](int64_t count, bool finished) {
        auto self = weak.lock();
        if (!self) return;
        self->showCount(count);
        if (finished) {
            // Stopped before the owner is told: the owner may set a new activity from its
            // callback, and a stop after that would hit the new timer.
            if (self->timer) self->timer->stop();
            if (self->timeEndCallback) self->timeEndCallback();
        }
    });
    timer->start();
}

// Splits the seconds into the three boxes: 3725 gives 01, 02 and 05. Hours are not carried into
// days, so 90000 shows 25 hours. While the strip waits for a begin the boxes are null and the
// ticks write nothing.
void KXSeckillTimeView::showCount(int64_t s) {
    if (second) second->setText(fnd::format("%02ld", static_cast<long>(s % 60)));
    if (minute) minute->setText(fnd::format("%02ld", static_cast<long>((s / 60) % 60)));
    if (hour) hour->setText(fnd::format("%02ld", static_cast<long>(s / 3600)));
}

void KXSeckillTimeView::configTimeLab(ui::Label& label) {
    label.setTextColor(gfx::Color::white());
    label.setFont(gfx::Font::system(14));
    label.setBackgroundColor(gfx::Color::black());
    label.setTextAlignment(gfx::TextAlignment::Center);
}

void KXSeckillTimeView::setViewWithStarted() {
    // Works on a copy of the list, since removing a view changes the parent's own children during
    // the loop.
    auto old = subviews();
    for (auto& v : old) v->removeFromSuperview();
    const double h = bounds().height(), w = bounds().width();
    const gfx::Font font = gfx::Font::system(15);
    state = ui::Label::create();
    state->setTextColor(gfx::Color::black());
    state->setFont(font);
    state->setText("抢购中");
    state->setFrame({15, 0, w / 2 - 15, h});
    addSubview(state);
    const gfx::Font boxFont = gfx::Font::system(14);
    // Two digits set the box size, with 10 added to the width and 2 to the height as padding, so
    // the boxes keep one size while the numbers change.
    auto boxSize = getSizeWithFontConstrainedToSize("60", boxFont, {100, 100});
    double bw = boxSize.width + 10, bh = boxSize.height + 2;
    auto box = [&](double x) {
        auto l = ui::Label::create(gfx::Rect{x, (h - bh) / 2, bw, bh});
        configTimeLab(*l);
        l->setText("00");
        addSubview(l);
        return l;
    };
    // The boxes are placed from the right edge leftwards, each from the frame of the one before,
    // so the order matters. With a strip 320 wide and boxes 26 wide, they start at 279, 251 and
    // 223.
    second = box(w - 15 - bw);
    minute = box(second->frame().x() - 2 - bw);
    hour = box(minute->frame().x() - 2 - bw);
    timeLab = ui::Label::create();
    timeLab->setFont(boxFont);
    timeLab->setTextColor(gfx::Color::whiteLevel(0.7));
    timeLab->setText("结束倒计时");
    timeLab->sizeToFit();
    auto tf = timeLab->frame();
    timeLab->setFrame(
        {hour->frame().x() - 2 - tf.width(), hour->frame().midY() - tf.height() / 2, tf.width(), tf.height()});
    addSubview(timeLab);
    startingDate = nullptr;
}

void KXSeckillTimeView::setViewWithWaiting() {
    auto old = subviews();
    for (auto& v : old) v->removeFromSuperview();
    const double h = bounds().height();
    auto icon = ui::ImageView::create();
    icon->setImage(mallPicture("seckill_icon"));
    auto size = icon->image().size();
    icon->setFrame({15, (h - size.height) / 2, size.width, size.height});
    addSubview(icon);
    auto notice = ui::Label::create();
    notice->setFont(gfx::Font::system(14));
    notice->setTextColor(gfx::Color::whiteLevel(0.7));
    notice->setText("秒杀预告");
    notice->sizeToFit();
    auto nf = notice->frame();
    notice->setFrame({icon->frame().maxX() + 5, (h - nf.height()) / 2, nf.width(), nf.height()});
    addSubview(notice);
    startingDate = ui::Label::create();
    startingDate->setFont(gfx::Font::system(15));
    startingDate->setTextColor(gfx::Color::rgb255(225, 16, 33));
    startingDate->setText("开抢");
    startingDate->sizeToFit();
    auto sf = startingDate->frame();
    startingDate->setFrame({notice->frame().maxX() + 10, (h - sf.height()) / 2, sf.width(), sf.height()});
    addSubview(startingDate);
    // Their views were removed above; clearing the pointers keeps later ticks and a null activity
    // from writing to labels that are off the screen.
    state = timeLab = hour = minute = second = nullptr;
}
