/*
 * Builds the shared button and table with their look only; the caller adds actions, data source
 * and delegate.
 */
#include "account/LoginV2Widgets.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

std::shared_ptr<ui::Button> LoginV2Button(const std::string& title, const gfx::Rect& frame) {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setBackgroundImageForState(gfx::imageNamed("btn_login_new"), ui::ControlStateBit::Normal);
    // Only the disabled image is made stretchable, with caps of 3 and 5; the normal one is set as
    // it is.
    b->setBackgroundImageForState(gfx::imageNamed("btn_login_new_disable").stretchable(3, 5),
                                  ui::ControlStateBit::Disabled);
    b->setTitleForState(title, ui::ControlStateBit::Normal);
    b->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    return b;
}

std::shared_ptr<ui::TableView> LoginV2Table(const gfx::Rect& bounds) {
    auto table = ui::TableView::create(bounds, ui::TableViewStyle::Plain);
    // Fixed height for each row, so three rows take 180 points.
    table->rowHeight = 60;
    table->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    table->setBackgroundColor(gfx::Color::clear());
    return table;
}
