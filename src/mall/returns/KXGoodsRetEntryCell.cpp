/*
 * Turns the grey row into an input row by laying a text field over the emptied value label.
 */
#include "mall/returns/KXGoodsRetEntryCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

KXGoodsRetEntryCell::KXGoodsRetEntryCell(std::string reuseIdentifier) : KXGoodsRetGrayCell(std::move(reuseIdentifier)) {
    setNessary(false);
    setSelectable(false);
    valueLab->setText("");
    // Taken after setSelectable(false), which has widened the label to the panel's end.
    textField = ui::TextField::create(valueLab->frame());
    textField->setBackgroundColor(gfx::Color::clear());
    textField->font = gfx::Font::system(14);
    grayView->addSubview(textField);
}
