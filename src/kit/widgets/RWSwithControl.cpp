/*
 * Keeps the settled state in on_ and moves a knob picture to show it. While a finger is down the
 * tracking methods only move the knob; endTracking decides the new state, stores it through
 * setOnAnimated and sends ValueChanged if it differs. touching_ makes the knob 5 points wider, so
 * it has to be cleared before the closing showOn or showOff works out the frame.
 */
#include "kit/widgets/RWSwithControl.h"

#include "platform/foundation/Date.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

std::shared_ptr<RWSwithControl> RWSwithControl::create(const gfx::Rect& frame) {
    return std::make_shared<RWSwithControl>(frame);
}

// An empty frame becomes 50 by 30, which gives a first knob of 23 by 28 at (1, 1).
RWSwithControl::RWSwithControl(const gfx::Rect& frame)
    : ui::Control(frame.isEmpty() ? gfx::Rect{0, 0, 50, 30} : frame) {
    double w = bounds().width(), h = bounds().height();
    bgImageView = ui::ImageView::create(gfx::Rect{0, 0, w, h});
    knobImageView = ui::ImageView::create(gfx::Rect{1, 1, w / 2 - 2, h - 2});
    auto label = [&](double x) {
        auto l = ui::Label::create(gfx::Rect{x, 0, w / 2, h});
        l->setFont(gfx::Font::system(14));
        l->setBackgroundColor(gfx::Color::clear());
        l->setTextAlignment(gfx::TextAlignment::Center);
        l->setTextColor(gfx::Color::white());
        l->userInteractionEnabled = false;
        return l;
    };
    onLabel = label(0);
    offLabel = label(w / 2);
    bgImageView->userInteractionEnabled = knobImageView->userInteractionEnabled = false;
    // Later subviews lie on top, so the texts stay readable over the knob.
    addSubview(bgImageView);
    addSubview(knobImageView);
    addSubview(onLabel);
    addSubview(offLabel);
    setOn(false);
}

void RWSwithControl::setOnText(const std::string& t) { onLabel->setText(t); }
void RWSwithControl::setOffText(const std::string& t) { offLabel->setText(t); }
void RWSwithControl::setBgImage(const gfx::Image& image) { bgImageView->setImage(image); }
void RWSwithControl::setKnobImage(const gfx::Image& image) { knobImageView->setImage(image); }

void RWSwithControl::setOnAnimated(bool on, bool animated) {
    on_ = on;
    on ? showOn(animated) : showOff(animated);
}

void RWSwithControl::moveKnob(const gfx::Rect& f, bool animated) {
    auto knob = knobImageView;
    if (!animated) {
        knob->setFrame(f);
        return;
    }
    // Starting from the current state keeps the knob from jumping when a new move cuts into a
    // running one. The closure holds the knob, not the control, so the control may go away
    // meanwhile.
    ui::View::animate(0.3, 0, ui::AnimationOption::CurveEaseOut | ui::AnimationOption::BeginFromCurrentState,
                      [knob, f] { knob->setFrame(f); });
}

void RWSwithControl::showOn(bool animated) {
    double w = bounds().width(), h = bounds().height();
    double k = h - 2 + (touching_ ? 5 : 0);
    gfx::Rect f = knobImageView->frame();
    // The right edge stays 1 point inside: at 50 by 30 the knob is 28 wide at x 21, or 33 wide at
    // x 16 while touched.
    moveKnob({w - (k + 1), f.y(), k, f.height()}, animated);
}

void RWSwithControl::showOff(bool animated) {
    double w = bounds().width();
    gfx::Rect f = knobImageView->frame();
    moveKnob({1, f.y(), w / 2 - 2 + (touching_ ? 5 : 0), f.height()}, animated);
}

bool RWSwithControl::beginTracking(const ui::Touch&, const ui::Event&) {
    touchStart_ = fnd::Date::now().timeIntervalSince1970();
    touching_ = true;
    double w = bounds().width();
    auto knob = knobImageView;
    double kw = knob->frame().width();
    // The press already slides the knob to the opposite half, where a tap would leave it; on_
    // stays as it was, so a cancel can go back.
    double x = on_ ? kw / 2 + 1 : w / 2 + 1 + kw / 2;
    ui::View::animate(0.3, 0, ui::AnimationOption::CurveEaseOut | ui::AnimationOption::BeginFromCurrentState,
                      [knob, x] {
                          knob->setCenter({x, knob->center().y});
                      });
    return true;
}

bool RWSwithControl::continueTracking(const ui::Touch& touch, const ui::Event&) {
    if (touch.locationInView(this).x > bounds().width() / 2)
        showOn(true);
    else
        showOff(true);
    return true;
}

void RWSwithControl::endTracking(const ui::Touch* touch, const ui::Event*) {
    // Keeps the control alive if a ValueChanged handler drops the last reference to it.
    auto keep = std::static_pointer_cast<RWSwithControl>(self<ui::View>());
    touching_ = false;
    bool tap = fnd::Date::now().timeIntervalSince1970() - touchStart_ <= 0.2;
    double x = touch ? touch->locationInView(this).x : 0;
    // Up to 0.2 seconds counts as a tap and flips the state wherever the finger is. A longer touch
    // goes by the half, and a null touch gives x 0, the off half.
    bool newOn = tap ? !on_ : x > bounds().width() / 2;
    bool changed = newOn != on_;
    setOnAnimated(newOn, true);
    if (changed) sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
}

void RWSwithControl::cancelTracking(const ui::Event*) {
    touching_ = false;
    on_ ? showOn(true) : showOff(true);
}
