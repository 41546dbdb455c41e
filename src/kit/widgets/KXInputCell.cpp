/*
 * Builds a transparent form row whose parts are all made once, in the constructor, and kept in
 * public members for the form to fill. The editable field and the value label both exist from the
 * start, so a form switches between them by hiding one and showing the other.
 */
#include "kit/widgets/KXInputCell.h"

#include "kit/widgets/KXTextField.h"
#include "platform/ui/Label.h"

namespace {
const gfx::Color kInputDarkText = gfx::Color::rgb255(51, 51, 51);
}

std::shared_ptr<KXInputCell> KXInputCell::createWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                         const std::string& reuseIdentifier) {
    return std::make_shared<KXInputCell>(style, reuseIdentifier);
}

KXInputCell::KXInputCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : KXBaseLineCell(style, reuseIdentifier) {
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    // A tap on the row leaves no highlight behind the field.
    selectionStyle = ui::TableViewCellSelectionStyle::None;

    nameLab = ui::Label::create();
    nameLab->setBackgroundColor(gfx::Color::clear());
    nameLab->setTextColor(kInputDarkText);

    textField = KXTextField::create();
    textField->setBorderStyle(ui::TextBorderStyle::None);
    textField->textColor = kInputDarkText;
    textField->contentVerticalAlignment = ui::ContentVerticalAlignment::Center;

    textLab = ui::Label::create();
    textLab->setBackgroundColor(gfx::Color::clear());
    textLab->setTextColor(kInputDarkText);
    textLab->setNumberOfLines(2);
    // Set only at construction: a reused cell keeps whatever the form last chose, so the form must
    // set the visibility each time it fills the row.
    textLab->setHidden(true);

    contentView()->addSubview(nameLab);
    contentView()->addSubview(textField);
    contentView()->addSubview(textLab);
}
