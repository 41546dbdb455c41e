/*
 * Builds a row whose check box keeps the button's selected state and the cell's own flag equal. A
 * tap flips the button, copies the result into the flag and then tells the delegate; setting the
 * state from code updates both without a notice. Cells have to come from the factory method, since
 * the constructor alone leaves the button without a handler.
 */
#include "insurance/KXCICheckBoxCell.h"

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

KXCICheckBoxCell::KXCICheckBoxCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    textLabel()->setFont(gfx::Font::system(17));
    detailTextLabel()->setFont(gfx::Font::system(17));
    detailTextLabel()->setTextAlignment(gfx::TextAlignment::Right);
    separatorInset = gfx::EdgeInsets{};
    checkBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    // Scales the position from a width of 320: there the box starts at 280, and at a width of 375
    // it starts at 328.125.
    checkBtn->setFrame({MainScreen::bounds().width() / 320 * 280, 0, 44, 44});
    checkBtn->setImageForState(gfx::imageNamed("icon_check"), ui::ControlStateBit::Normal);
    checkBtn->setImageForState(gfx::imageNamed("icon_check_on"), ui::ControlStateBit::Selected);
    checkBtn->testId = "ci.checkBox";
    contentView()->addSubview(checkBtn);
}

std::shared_ptr<KXCICheckBoxCell> KXCICheckBoxCell::create(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    auto cell = std::make_shared<KXCICheckBoxCell>(style, std::move(reuseIdentifier));
    // A weak reference to the cell exists only once a shared pointer owns it, which is why the
    // handler is attached here and not in the constructor.
    std::weak_ptr<KXCICheckBoxCell> weak = cell;
    cell->checkBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            auto self = weak.lock();
            if (!self) return;
            self->checkBtn->setSelected(!self->checkBtn->isSelected());
            // Updated before the delegate is called, so the delegate reads the new state.
            self->isChecked = self->checkBtn->isSelected();
            if (auto d = self->delegate.lock()) d->checkBoxCellIsChecked(*self);
        },
        ui::ControlEvent::TouchUpInside);
    return cell;
}

void KXCICheckBoxCell::setIsChecked(bool checked) {
    if (checked == isChecked) return;
    isChecked = checked;
    checkBtn->setSelected(checked);
}

void KXCICheckBoxCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double h = contentView()->bounds().height();
    textLabel()->setFrame({8, 0, 170, h});
    double right = checkBtn->frame().x();
    // The detail fills the space from 180 up to the box, 100 points at a width of 320, and its
    // width never falls below 0.
    detailTextLabel()->setFrame({180, 0, right > 180 ? right - 180 : 0, h});
}
