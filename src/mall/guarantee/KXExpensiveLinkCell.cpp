/*
 * Lets the member enter the product link and passes it to the delegate when editing ends. The
 * constructor lays out the views, and create connects the text view and the help button to the
 * finished cell. A label on top of the text view acts as placeholder: setText and
 * textViewDidChange both hide it as soon as there is text, so it is right for stored text as well
 * as for typing.
 */
#include "mall/guarantee/KXExpensiveLinkCell.h"

#include "kit/MainScreen.h"
#include "mall/guarantee/KXGuijiupeiProductUrlView.h"
#include "platform/ca/Layer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

KXExpensiveLinkCell::KXExpensiveLinkCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setHiddenLine(true);
    const double w = MainScreen::bounds().width();
    auto title = ui::Label::create(gfx::Rect{12, 10, 120, 20});
    title->setFont(gfx::Font::system(14));
    title->setTextColor(gfx::Color::whiteLevel(0.2));
    title->setText("商品链接");
    contentView()->addSubview(title);
    questionBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    questionBtn->setFrame({w - 40, 6, 28, 28});
    questionBtn->setTitleForState("?", ui::ControlStateBit::Normal);
    questionBtn->setTitleColorForState(gfx::Color::whiteLevel(0.5), ui::ControlStateBit::Normal);
    questionBtn->layer()->setBorderWidth(1);
    questionBtn->layer()->setBorderColor(gfx::Color::whiteLevel(0.7));
    // Half of the 28 point side, which makes the button a circle.
    questionBtn->setCornerRadius(14);
    questionBtn->testId = "claim-link-help";
    contentView()->addSubview(questionBtn);
    linkView = ui::TextView::create(gfx::Rect{12, 40, w - 24, 80});
    linkView->font = gfx::Font::system(14);
    linkView->returnKeyType = ui::ReturnKeyType::Done;
    linkView->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    linkView->testId = "claim-link";
    contentView()->addSubview(linkView);
    placeholderLab = ui::Label::create(gfx::Rect{18, 48, w - 40, 18});
    placeholderLab->setFont(gfx::Font::system(14));
    placeholderLab->setTextColor(gfx::Color::whiteLevel(0.7));
    placeholderLab->setText(kPlaceholder);
    // The label lies over the text view, so it must let touches through, or a tap on the
    // placeholder would not start editing.
    placeholderLab->userInteractionEnabled = false;
    contentView()->addSubview(placeholderLab);
}

std::shared_ptr<KXExpensiveLinkCell> KXExpensiveLinkCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXExpensiveLinkCell>(std::move(reuseIdentifier));
    // Done here and not in the constructor, because a weak reference needs the shared pointer that
    // make_shared returns. The cell owns both views, so they refer back to it weakly.
    cell->linkView->setDelegate(std::weak_ptr<ui::TextViewDelegate>(cell));
    cell->questionBtn->addTarget(
        cell,
        [weak = std::weak_ptr<KXExpensiveLinkCell>(cell)](ui::Control&) {
            if (auto self = weak.lock()) self->showHelp();
        },
        ui::ControlEvent::TouchUpInside);
    return cell;
}

void KXExpensiveLinkCell::setText(const std::string& text) {
    // Each table reload comes through here; unchanged text is left alone, so that the cursor does
    // not jump.
    if (linkView->text() != text) linkView->setText(text);
    placeholderLab->setHidden(!text.empty());
}

void KXExpensiveLinkCell::showHelp() {
    auto popup = KXGuijiupeiProductUrlView::initMyNib();
    // No popup could be made, so the tap has no effect.
    if (!popup) return;
    popup->setFrame(popup->frame().offset(MainScreen::factor() * 90, 0));
    contentView()->addSubview(popup);
}

bool KXExpensiveLinkCell::textViewShouldChangeTextInRange(ui::TextView& tv, ui::TextRange, const std::string& text) {
    // The return key ends editing instead of breaking the line.
    if (text == "\n") {
        tv.resignFirstResponder();
        return false;
    }
    return true;
}

void KXExpensiveLinkCell::textViewDidBeginEditing(ui::TextView&) {
    if (auto d = delegate.lock()) d->expensiveLinkCellDidBeginEditing();
}

void KXExpensiveLinkCell::textViewDidChange(ui::TextView& tv) { placeholderLab->setHidden(!tv.text().empty()); }

void KXExpensiveLinkCell::textViewDidEndEditing(ui::TextView& tv) {
    // The delegate learns of the text here and not while typing, so whoever needs the current link
    // must end editing first.
    if (auto d = delegate.lock()) d->expensiveLinkCellDidEndEditing(tv.text());
}
