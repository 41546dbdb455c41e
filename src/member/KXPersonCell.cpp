/*
 * Builds a row with a grey name on the left and a value beside it, held in a text field that takes
 * no touches. setUp adds both to the content view once, and the owner fills them for each row.
 */
#include "member/KXPersonCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

KXPersonCell::KXPersonCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void KXPersonCell::setUp() {
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    textLabel()->setFont(gfx::Font::system(16));
    textLabel()->setTextColor(gfx::Color::whiteLevel(0.4));
    NameLab = ui::Label::create(gfx::Rect{30, 5, 80, 40});
    NameLab->setBackgroundColor(gfx::Color::clear());
    NameLab->setTextColor(gfx::Color::whiteLevel(0.4));
    NameLab->setFont(gfx::Font::system(16));
    contentView()->addSubview(NameLab);
    VauleLab = ui::TextField::create(gfx::Rect{110, 5, 200, 40});
    VauleLab->textColor = gfx::Color::whiteLevel(0.2);
    VauleLab->setBackgroundColor(gfx::Color::clear());
    VauleLab->font = gfx::Font::system(16);
    // Makes the text field act as a plain label: no cursor, no keyboard.
    VauleLab->userInteractionEnabled = false;
    contentView()->addSubview(VauleLab);
}

void KXPersonCell::layoutSubviews() {
    // Goes first because the 13-point shift starts from the frame the base layout leaves.
    KXBaseLineCell::layoutSubviews();
    textLabel()->setFrame(textLabel()->frame().offset(13, 0));
}
