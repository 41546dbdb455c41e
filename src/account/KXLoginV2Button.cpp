/*
 * Builds a custom button with a white title and separate normal and disabled backgrounds; the
 * caller adds the action.
 */
#include "account/KXLoginV2Button.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"

std::shared_ptr<ui::Button> KXLoginV2Button(const std::string& title, const gfx::Rect& frame) {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setBackgroundImageForState(gfx::imageNamed("btn_login_new"), ui::ControlStateBit::Normal);
    // Caps of 3 and 5 keep the image's edges from being distorted when it is stretched to the
    // frame.
    b->setBackgroundImageForState(gfx::imageNamed("btn_login_new_disable").stretchable(3, 5),
                                  ui::ControlStateBit::Disabled);
    b->setTitleForState(title, ui::ControlStateBit::Normal);
    b->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    return b;
}
