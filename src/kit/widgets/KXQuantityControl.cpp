/*
 * Draws a minus, a count and a plus in one control and turns touches into steps of one.
 * beginTracking() notes in index_ which button the touch went down on, and endTracking() changes
 * the count only if the touch also lifts over that button and the step is still allowed. A step
 * sends ValueChanged, while every other ending goes through cancelTouch() and sends TouchCancel.
 * The buttons are as wide as the control is high, and drawing and hit zones both use that width.
 */
#include "kit/widgets/KXQuantityControl.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Touch.h"

KXQuantityControl::KXQuantityControl(const gfx::Rect& frame) : ui::Control(frame) {
    btnWidth_ = frame.height();
    setBackgroundColor(gfx::Color::white());
    setClipsToBounds(true);
    setCornerRadius(2);
    setBorder(1, gfx::Color::whiteLevel(0.8));
    addImage = gfx::imageNamed("icon_add_quantity");
    addDisabledImage = gfx::imageNamed("icon_add_quantity_disabled");
    minusImage = gfx::imageNamed("icon_cut");
    minusDisabledImage = gfx::imageNamed("icon_cut_disabled");
}

void KXQuantityControl::setFrame(const gfx::Rect& frame) {
    ui::Control::setFrame(frame);
    btnWidth_ = frame.height();
    setNeedsDisplay();
}

// Sends no ValueChanged, so owners can set the count from a handler without a loop. The value is
// not held to minQuantity_ here.
void KXQuantityControl::setQuantity(unsigned q) {
    if (q == quantity_) return;
    quantity_ = q;
    setNeedsDisplay();
}

void KXQuantityControl::setEnabledAdd(bool on) {
    if (on == addBtnEnabled_) return;
    addBtnEnabled_ = on;
    setNeedsDisplay();
}

void KXQuantityControl::setEnabledMinus(bool on) {
    if (on == minusBtnEnabled_) return;
    minusBtnEnabled_ = on;
    setNeedsDisplay();
}

// Shared by draw() and paintedTexts(), so both report the same place. At 90 by 30 the buttons take
// 30 each, the box starts at x 32 and is 26 wide, and the text is centred on y 13.
std::pair<gfx::TextLayout, gfx::Point> KXQuantityControl::countText() const {
    double w = bounds().width(), h = bounds().height();
    // The text box is 12 high at h/2 - 8; the glyphs are centred on it as drawn.
    gfx::Rect textBox{btnWidth_ + 2, h / 2 - 8, w - 2 * btnWidth_ - 4, 12};
    gfx::TextLayout text(std::to_string(quantity_), gfx::Font::system(14), gfx::Color::black());
    text.setMaxWidth(textBox.width());
    text.setAlignment(gfx::TextAlignment::Center);
    text.setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    gfx::Point at{textBox.x(), textBox.midY() - text.size().height / 2};
    return {std::move(text), at};
}

std::vector<ui::View::PaintedText> KXQuantityControl::paintedTexts() const {
    auto [text, at] = countText();
    return {paintedText(text, at)};
}

void KXQuantityControl::draw(gfx::Context& ctx, const gfx::Rect&) {
    double w = bounds().width(), h = bounds().height();
    gfx::Color line = gfx::Color::whiteLevel(0.2);
    ctx.strokeLine({btnWidth_, 0}, {btnWidth_, h}, line, 0.25);
    ctx.strokeLine({w - btnWidth_, 0}, {w - btnWidth_, h}, line, 0.25);
    auto [text, at] = countText();
    text.draw(ctx, at);
    const gfx::Image& minus = canMinus() ? minusImage : minusDisabledImage;
    ctx.drawImage(minus, gfx::Point{(btnWidth_ - minus.size().width) / 2, (h - minus.size().height) / 2});
    const gfx::Image& add = addBtnEnabled_ ? addImage : addDisabledImage;
    ctx.drawImage(add, gfx::Point{w - btnWidth_ / 2 - add.size().width / 2, (h - add.size().height) / 2});
}

// Returns true even for a touch on the number, so that touch too is tracked to its end and
// finishes in cancelTouch().
bool KXQuantityControl::beginTracking(const ui::Touch& touch, const ui::Event&) {
    double x = touch.locationInView(this).x;
    if (minusBtnEnabled_ && x <= btnWidth_ && quantity_ > minQuantity_)
        index_ = -1;
    else
        index_ = (addBtnEnabled_ && x >= frame().width() - btnWidth_) ? 1 : 0;
    return true;
}

void KXQuantityControl::endTracking(const ui::Touch* touch, const ui::Event*) {
    // A handler may drop the last outside reference to the control while the event is being sent.
    auto keep = self<KXQuantityControl>();
    double x = touch ? touch->locationInView(this).x : -1;
    if (minusBtnEnabled_ && index_ < 0 && x <= btnWidth_ && quantity_ > minQuantity_)
        sendMinusEvent();
    else if (addBtnEnabled_ && index_ == 1 && x >= frame().width() - btnWidth_)
        sendAddEvent();
    else
        cancelTouch();
}

void KXQuantityControl::cancelTracking(const ui::Event*) { cancelTouch(); }

void KXQuantityControl::sendAddEvent() {
    // The count changes before the event goes out, so a handler reading quantity() gets the new
    // value.
    setQuantity(quantity_ + 1);
    sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
    setNeedsDisplay();
}

void KXQuantityControl::sendMinusEvent() {
    // The count is unsigned; endTracking() has checked that it is above the minimum, so this
    // cannot wrap below zero.
    setQuantity(quantity_ - 1);
    sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
    setNeedsDisplay();
}

void KXQuantityControl::cancelTouch() {
    index_ = 0;
    sendActionsForControlEvents(ui::ControlEvent::TouchCancel);
    setNeedsDisplay();
}
