#pragma once
#include <memory>
#include <string>

#include "platform/gfx/Image.h"
#include "platform/ui/Control.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// An on/off switch of a background picture, a knob and two white texts.
// A quick tap flips it; a drag settles on the half the finger ends on.
class RWSwithControl : public ui::Control {
public:
    static std::shared_ptr<RWSwithControl> create(const gfx::Rect& frame = {});
    explicit RWSwithControl(const gfx::Rect& frame = {});

    bool isOn() const { return on_; }
    // From code: no event.
    void setOn(bool on) { setOnAnimated(on, false); }
    void setOnAnimated(bool on, bool animated);
    void showOn(bool animated);
    void showOff(bool animated);

    void setOnText(const std::string& t);
    void setOffText(const std::string& t);
    void setBgImage(const gfx::Image& image);
    void setKnobImage(const gfx::Image& image);
    gfx::Color onColor, offColor;

    std::shared_ptr<ui::ImageView> bgImageView, knobImageView;
    std::shared_ptr<ui::Label> onLabel, offLabel;

    bool beginTracking(const ui::Touch& touch, const ui::Event& event) override;
    bool continueTracking(const ui::Touch& touch, const ui::Event& event) override;
    void endTracking(const ui::Touch* touch, const ui::Event* event) override;
    void cancelTracking(const ui::Event* event) override;

private:
    void moveKnob(const gfx::Rect& frame, bool animated);
    bool on_ = false;
    double touchStart_ = 0;
    bool touching_ = false;
};
