/*
 * Shows a name and a check button in the first two thirds of a row and reports taps to a delegate.
 * A tap does not change the button's selected state here; the delegate does that.
 */
#include "insurance/KXCITableViewQuoteCheckCell.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

KXCITableViewQuoteCheckCell::KXCITableViewQuoteCheckCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setHiddenLine(true);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    nameLab = ui::Label::create(gfx::Rect{10, 12, 86, 30});
    nameLab->setFont(gfx::Font::system(15));
    contentView()->addSubview(nameLab);
    checkBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    checkBtn->setFrame({116, 5, 86, 44});
    checkBtn->setImageForState(gfx::imageNamed("icon_check"), ui::ControlStateBit::Normal);
    checkBtn->setImageForState(gfx::imageNamed("icon_check_on"), ui::ControlStateBit::Selected);
    checkBtn->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Left;
    checkBtn->testId = "ci.forceSwitch";
    contentView()->addSubview(checkBtn);
}

// The tap handler is attached here because it needs a weak pointer to the finished cell, which a
// constructor cannot obtain. A cell made directly through the constructor would not report taps.
std::shared_ptr<KXCITableViewQuoteCheckCell> KXCITableViewQuoteCheckCell::create() {
    auto cell = std::make_shared<KXCITableViewQuoteCheckCell>();
    std::weak_ptr<KXCITableViewQuoteCheckCell> weak = cell;
    cell->checkBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto d = self->delegate.lock()) d->checkCellDidCheck(*self);
        },
        ui::ControlEvent::TouchUpInside);
    return cell;
}

// With a width of 330 each column is 110: the name starts at 10 and the button at 120, both 90
// wide. The vertical position and height set in the constructor are kept.
void KXCITableViewQuoteCheckCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double W = bounds().width();
    auto f = nameLab->frame();
    nameLab->setFrame({10, f.y(), W / 3 - 20, f.height()});
    auto b = checkBtn->frame();
    checkBtn->setFrame({W / 3 + 10, b.y(), W / 3 - 20, b.height()});
}
