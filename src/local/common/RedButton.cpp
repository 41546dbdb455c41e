/*
 * Builds a custom-type button with a fixed font, colour and corner radius; the caller attaches the
 * action and adds the button to a view.
 */
#include "local/common/RedButton.h"

#include "local/common/HexColor.h"
#include "platform/ui/Label.h"

namespace local {

std::shared_ptr<ui::Button> redButton(const std::string& title, const gfx::Rect& frame) {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setTitleForState(title, ui::ControlStateBit::Normal);
    b->titleLabel()->setFont(gfx::Font::system(14));
    b->setBackgroundColor(colorFromHexText("b80000"));
    b->setCornerRadius(5);
    return b;
}

}  // namespace local
