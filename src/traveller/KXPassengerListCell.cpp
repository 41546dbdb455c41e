/*
 * Draws one traveller row and keeps its check box, text and edit button in step with the record it
 * is given. build() has to run before any setter or layout pass, because it creates the subviews
 * they use.
 */
#include "traveller/KXPassengerListCell.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXPassengerListCell::KXPassengerListCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {}

void KXPassengerListCell::build() {
    selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    checkImage = ui::ImageView::create(gfx::Rect{10, 13, 18, 18});
    // Matches the initial isCheck_ of false. setIsCheck returns early when nothing changes, so a
    // different starting image would stay wrong.
    checkImage->setImage(gfx::imageNamed("checkbox_unselected"));
    contentView()->addSubview(checkImage);
    textLabel()->setFont(gfx::Font::system(16));
    textLabel()->setTextColor(gfx::Color::whiteLevel(0.4));
    eidtBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    eidtBtn->setImageForState(gfx::imageNamed("icon_dest_review"), ui::ControlStateBit::Normal);
    contentView()->addSubview(eidtBtn);
}

void KXPassengerListCell::setPassenger(const std::shared_ptr<KXPassengers>& p) {
    passenger = p;
    textLabel()->setText(p ? p->name.value_or("") : "");
    if (detailTextLabel()) detailTextLabel()->setText(p ? p->cardID.value_or("") : "");
    // Copies the flag as it is now. A later change to isSelected shows only when the row is filled
    // again, and a null record leaves the row blank and unticked.
    setIsCheck(p && p->isSelected);
}

void KXPassengerListCell::setIsCheck(bool check) {
    if (check == isCheck_) return;
    isCheck_ = check;
    checkImage->setImage(gfx::imageNamed(check ? "checkbox_selected" : "checkbox_unselected"));
}

void KXPassengerListCell::setShowCheckBox(bool show) {
    if (show == showCheckBox_) return;
    showCheckBox_ = show;
    checkImage->setHidden(!show);
    // The label's left edge depends on the box being shown, so the row has to be laid out again.
    setNeedsLayout();
}

void KXPassengerListCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    auto b = contentView()->bounds();
    checkImage->setFrame({10, (b.height() - 18) / 2, 18, 18});
    // In a row 320 wide the label runs from 34 to 240 with the box and from 16 to 240 without it,
    // ending where the button starts.
    double x = showCheckBox_ ? 34 : 16;
    textLabel()->setFrame({x, 0, b.width() - x - 80, b.height()});
    eidtBtn->setFrame({b.width() - 80, (b.height() - 44) / 2, 80, 44});
}
