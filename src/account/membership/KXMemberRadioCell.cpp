/*
 * Shows two radio buttons side by side and reports a tap as 1 or 0. A tap goes through
 * radioAction, which updates both buttons and then calls onChoice; setSex alone changes the
 * display without calling back.
 */
#include "account/membership/KXMemberRadioCell.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {
// The selected image is the only visual difference between the states, so setSelected is enough to
// switch a button.
std::shared_ptr<ui::Button> memberRadioButton(const char* title) {
    auto b = ui::Button::create();
    b->setTitleForState(std::string(title), ui::ControlStateBit::Normal);
    b->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    b->setImageForState(gfx::imageNamed("pay_icon_radio"), ui::ControlStateBit::Normal);
    b->setImageForState(gfx::imageNamed("pay_icon_radio_on"), ui::ControlStateBit::Selected);
    b->setFont(gfx::Font::system(14));
    b->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Left;
    b->titleEdgeInsets = gfx::EdgeInsets{0, 10, 0, 0};
    return b;
}
}  // namespace

KXMemberRadioCell::KXMemberRadioCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    textLabel()->setFont(gfx::Font::system(14));
    left_ = memberRadioButton("男");
    right_ = memberRadioButton("女");
    contentView()->addSubview(left_);
    contentView()->addSubview(right_);
}

// Kept out of the constructor because shared_from_this needs an owning shared_ptr, which exists
// only after make_shared returns. The weak pointer keeps the buttons from owning their own row.
void KXMemberRadioCell::connect() {
    std::weak_ptr<KXMemberRadioCell> weak = std::static_pointer_cast<KXMemberRadioCell>(shared_from_this());
    left_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->radioAction(1);
    });
    right_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->radioAction(0);
    });
}

void KXMemberRadioCell::setSex(int sex) {
    left_->setSelected(sex == 1);
    right_->setSelected(sex == 0);
}

void KXMemberRadioCell::radioAction(int value) {
    // The buttons change first, so onChoice already sees the new state.
    setSex(value);
    if (onChoice) onChoice(value);
}

void KXMemberRadioCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    auto b = bounds();
    // A 320-point row gives each button 101 points: 108 to 209 and 209 to 310.
    double half = (b.width() - 118) / 2;
    textLabel()->setFrame({26, 0, 78, b.height()});
    left_->setFrame({108, 0, half, b.height()});
    right_->setFrame({108 + half, 0, half, b.height()});
}
