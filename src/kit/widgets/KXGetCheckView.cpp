/*
 * Builds a row from a name label, a borderless text field and an optional button. Both factories
 * end in the one constructor, where the authcode flag alone decides whether the button exists.
 * Nothing here sets the frames of the parts or attaches an action to the button; that is left to
 * the owner.
 */
#include "kit/widgets/KXGetCheckView.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

std::shared_ptr<KXGetCheckView> KXGetCheckView::createWithFrame(const gfx::Rect& frame) {
    return createWithFrameAuthcode(frame, false);
}

std::shared_ptr<KXGetCheckView> KXGetCheckView::createWithFrameAuthcode(const gfx::Rect& frame, bool authcode) {
    return std::make_shared<KXGetCheckView>(frame, authcode);
}

KXGetCheckView::KXGetCheckView(const gfx::Rect& frame, bool authcode) : ui::View(frame) {
    const gfx::Color dark = gfx::Color::rgb255(51, 51, 51);
    nameLab = ui::Label::create();
    nameLab->setBackgroundColor(gfx::Color::clear());
    nameLab->setTextColor(dark);
    textField = ui::TextField::create();
    textField->setBorderStyle(ui::TextBorderStyle::None);
    textField->textColor = dark;
    // Keeps the text in the middle of whatever height the form gives the field.
    textField->contentVerticalAlignment = ui::ContentVerticalAlignment::Center;
    addSubview(nameLab);
    addSubview(textField);
    // Without the flag sendCheck stays null, so code handling both kinds of row has to test it
    // before use.
    if (authcode) {
        sendCheck = ui::Button::createWithType(ui::ButtonType::Custom);
        sendCheck->setBackgroundImageForState(gfx::imageNamed("person_buttom_orange2_normal"),
                                              ui::ControlStateBit::Normal);
        // The pressed look comes from this second picture, shown while a finger holds the button
        // down.
        sendCheck->setBackgroundImageForState(gfx::imageNamed("person_buttom_orange2_press"),
                                              ui::ControlStateBit::Highlighted);
        sendCheck->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
        addSubview(sendCheck);
    }
}
