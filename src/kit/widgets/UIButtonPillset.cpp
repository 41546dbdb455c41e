/*
 * Gives buttons a pill shape and one of several colour schemes, and builds ready-styled buttons
 * from a style number. Every style starts with pillsetStyle for the shape and then sets its own
 * colours over it. Radius and fill images are computed from the button's size at that moment, so
 * the button needs its final frame before styling and must be styled again after a resize.
 */
#include "kit/widgets/UIButtonPillset.h"

#include "platform/ca/Layer.h"
#include "platform/ui/Label.h"

namespace {
using PillState = ui::ControlState;
constexpr PillState kPillNormal = ui::ControlStateBit::Normal;
constexpr PillState kPillHighlighted = ui::ControlStateBit::Highlighted;
constexpr PillState kPillDisabled = ui::ControlStateBit::Disabled;

// The resting fill is the plain background colour; only the highlighted state gets an image, and
// the disabled state gets no colours of its own.
void pillSolid(ui::Button& b, unsigned background, unsigned border, unsigned highlighted) {
    UIButtonPillset::pillsetStyle(b);
    b.setTitleColorForState(gfx::Color::white(), kPillNormal);
    b.setBackgroundColor(gfx::Color::fromHex(background));
    b.layer()->setBorderColor(gfx::Color::fromHex(border));
    b.setBackgroundImageForState(UIButtonPillset::buttonImageFromColor(b, gfx::Color::fromHex(highlighted)),
                                 kPillHighlighted);
}

// Paints each state with its own image, with title and fill at half opacity when disabled, and
// clears the border so that the fill alone shows the shape.
void pillFilled(ui::Button& b, unsigned normal, unsigned highlighted) {
    UIButtonPillset::pillsetStyle(b);
    b.setTitleColorForState(gfx::Color::white(), kPillNormal);
    b.setTitleColorForState(gfx::Color::white(), kPillHighlighted);
    b.setTitleColorForState(gfx::Color::white().withAlpha(0.5), kPillDisabled);
    b.layer()->setBorderColor(gfx::Color::clear());
    b.setBackgroundImageForState(UIButtonPillset::buttonImageFromColor(b, gfx::Color::fromHex(normal)), kPillNormal);
    b.setBackgroundImageForState(UIButtonPillset::buttonImageFromColor(b, gfx::Color::fromHex(normal, 0.5)),
                                 kPillDisabled);
    b.setBackgroundImageForState(UIButtonPillset::buttonImageFromColor(b, gfx::Color::fromHex(highlighted)),
                                 kPillHighlighted);
}
}  // namespace

void UIButtonPillset::pillsetStyle(ui::Button& b) {
    b.layer()->setBorderWidth(1);
    // Half the height makes round ends: a height of 40 gives a radius of 20. Clipping also cuts
    // the rectangular state images to that outline.
    b.setCornerRadius(b.bounds().height() * 0.5);
    b.setClipsToBounds(true);
    b.adjustsImageWhenHighlighted = false;
    b.setTitleColorForState(gfx::Color::white(), kPillNormal);
    // No pictogram font is installed: the system font at the title's size stands in.
    b.setFont(gfx::Font::system(b.titleLabel()->font().size));
}

void UIButtonPillset::defaultStyle(ui::Button& b) {
    pillsetStyle(b);
    // Must follow pillsetStyle, whose white title would not show on the white background set
    // below.
    b.setTitleColorForState(gfx::Color::fromHex(0x3BBD79), kPillNormal);
    b.setTitleColorForState(gfx::Color::fromHex(0x3BBD79), kPillHighlighted);
    b.setBackgroundColor(gfx::Color::white());
    b.layer()->setBorderColor(gfx::Color::rgb255(204, 204, 204));
    b.setBackgroundImageForState(buttonImageFromColor(b, gfx::Color::rgb255(235, 235, 235)), kPillHighlighted);
}

void UIButtonPillset::primaryStyle(ui::Button& b) { pillSolid(b, 0x3BBD79, 0x3BBD79, 0x28A464); }
void UIButtonPillset::successStyle(ui::Button& b) { pillFilled(b, 0x3BBC79, 0x32A067); }
void UIButtonPillset::infoStyle(ui::Button& b) { pillFilled(b, 0x4E90BF, 0x4E90BF); }
void UIButtonPillset::warningStyle(ui::Button& b) { pillSolid(b, 0xFF5847, 0xFF5847, 0xEF4837); }
void UIButtonPillset::dangerStyle(ui::Button& b) { pillSolid(b, 0xD9534F, 0xD43F3A, 0xD23033); }

gfx::Image UIButtonPillset::buttonImageFromColor(const ui::Button& b, const gfx::Color& color) {
    gfx::Size s = b.frame().size;
    // An unsized button gets a 1 by 1 image in place of an empty one.
    if (s.isEmpty()) s = {1, 1};
    return gfx::Image::filled(s, color);
}

std::shared_ptr<ui::Button> UIButtonPillset::buttonWithStyleAndTitleAndFrameTargetAction(
    int style, const std::string& title, const gfx::Rect& frame, const std::weak_ptr<void>& target,
    ui::Control::Action action) {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setTitleForState(title, kPillNormal);
    b->addTarget(target, std::move(action), ui::ControlEvent::TouchUpInside);
    // The style number is the index here: 0 is the bare pill shape and 6 is danger. Reordering the
    // table changes what callers' numbers mean; a number outside 0 to 6 leaves an unstyled custom
    // button.
    static void (*const styles[])(ui::Button&) = {pillsetStyle, defaultStyle, primaryStyle, successStyle,
                                                  infoStyle,    warningStyle, dangerStyle};
    if (style >= 0 && style < 7) styles[style](*b);
    return b;
}
