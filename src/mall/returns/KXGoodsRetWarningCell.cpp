/*
 * Lays out a full-width cell with one wrapping label and fills it with red, underlined text.
 */
#include "mall/returns/KXGoodsRetWarningCell.h"

#include "kit/MainScreen.h"
#include "platform/gfx/AttributedString.h"
#include "platform/ui/Label.h"

KXGoodsRetWarningCell::KXGoodsRetWarningCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    const double w = MainScreen::bounds().width();
    setFrame({0, 0, w, 42});
    contentView()->setFrame({0, 0, w, 42});
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    // The label starts at 24 and leaves 13 free at the right, which makes 37 together: on a screen
    // 320 wide it is 283 wide.
    warningLabel = ui::Label::create(gfx::Rect{24, 0, w - 37, 42});
    warningLabel->setFont(gfx::Font::system(12));
    // Zero lifts the line limit, so a long notice wraps.
    warningLabel->setNumberOfLines(0);
    // Lets the label grow from its initial 42 when the row is given more height.
    warningLabel->autoresizingMask = ui::Autoresizing::FlexibleHeight;
    contentView()->addSubview(warningLabel);
}

void KXGoodsRetWarningCell::setWarning(const std::string& text) {
    gfx::AttributedString styled(text, gfx::Font::system(12), gfx::Color::red());
    gfx::TextAttributes underline;
    underline.underline = true;
    underline.color = gfx::Color::red();
    // The range covers the whole string, so no part of the notice is left without the underline.
    styled.addAttributes(0, styled.length(), underline);
    warningLabel->setAttributedText(styled);
}
