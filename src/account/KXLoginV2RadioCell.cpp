/*
 * Builds a row with two buttons of which at most one is selected, and turns a tap into a value.
 * Both buttons lead to radioAction, which updates the pair through setSex and then reports the
 * value to the listeners. The selection lives only in the buttons' selected flags.
 */
#include "account/KXLoginV2RadioCell.h"

#include <any>

#include "core/ZXObject.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<ui::Button> radioButton(const char* title) {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    b->setImageForState(gfx::imageNamed("pay_icon_radio"), ui::ControlStateBit::Normal);
    b->setImageForState(gfx::imageNamed("pay_icon_radio_on"), ui::ControlStateBit::Selected);
    b->setTitleForState(std::string(title), ui::ControlStateBit::Normal);
    b->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    b->setFont(gfx::Font::system(14));
    b->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Left;
    b->titleEdgeInsets = gfx::EdgeInsets{0, 10, 0, 0};
    return b;
}

}  // namespace

KXLoginV2RadioCell::KXLoginV2RadioCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    textLabel()->setFont(gfx::Font::system(14));
    left = radioButton("男");
    right = radioButton("女");
    // The row owns its buttons; their actions never outlive it.
    for (auto& b : {left, right})
        b->addAction(ui::ControlEvent::TouchUpInside,
                     [this](ui::Control& c) { radioAction(static_cast<ui::Button&>(c)); });
    contentView()->addSubview(left);
    contentView()->addSubview(right);
}

// Touches only the buttons: neither listener runs, so filling the row from a stored value reports
// nothing back.
void KXLoginV2RadioCell::setSex(int64_t sex) {
    left->setSelected(sex == 1);
    right->setSelected(sex == 0);
}

void KXLoginV2RadioCell::radioAction(ui::Button& tapped) {
    int64_t value = &tapped == left.get() ? 1 : 0;
    setSex(value);
    // The block gets a std::any holding an int64_t, so it must be cast back to exactly that type.
    if (auto block = blockForDefaultEvent(*this)) block(std::any(value));
    if (onChoice) onChoice(value);
}

void KXLoginV2RadioCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    auto b = contentView()->bounds();
    // 118 is the 108 left of the buttons plus 10 at the right edge. At width 320 each half is 101:
    // left spans 108 to 209, right 209 to 310.
    double h = b.height(), half = (b.width() - 118) / 2;
    textLabel()->setFrame({26, 0, 78, h});
    left->setFrame({108, 0, half, h});
    right->setFrame({108 + half, 0, half, h});
}
