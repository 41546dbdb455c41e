/*
 * Holds one text field that fills the row, and an area button that takes 50 points from it when
 * visible. The button starts hidden, and the layout pass reads its visibility to share out the
 * width.
 */
#include "hotel/search/KXHotelMainKeywordCell.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

KXHotelMainKeywordCell::KXHotelMainKeywordCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXHotelViewBaseCell(style, std::move(reuseIdentifier)) {
    keyField = ui::TextField::create(gfx::Rect{10, 7, 300, 30});
    keyField->font = gfx::Font::system(16);
    keyField->textColor = gfx::Color::black();
    keyField->setPlaceholder("关键字/位置/品牌/酒店名");
    keyField->returnKeyType = ui::ReturnKeyType::Done;
    keyField->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    contentView()->addSubview(keyField);
    areaBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    areaBtn->setTitleForState("商圈", ui::ControlStateBit::Normal);
    areaBtn->setTitleColorForState(gfx::Color::rgb255(51, 147, 196), ui::ControlStateBit::Normal);
    areaBtn->titleLabel()->setFont(gfx::Font::system(15));
    areaBtn->setHidden(true);
    contentView()->addSubview(areaBtn);
}

void KXHotelMainKeywordCell::layoutSubviews() {
    KXHotelViewBaseCell::layoutSubviews();
    auto b = contentView()->bounds();
    // Visibility is read only here, so showing or hiding the button moves the frames at the next
    // layout pass. In a row 320 wide the field spans 10 to 315 with the button hidden; with it
    // visible the field ends at 265 and the button fills 265 to 315.
    const double room = areaBtn->isHidden() ? 0 : 50;
    // 7 pt above and below: a field of 30 in a row of 44, taller in a row grown for its lines.
    keyField->setFrame({10, 7, b.width() - 15 - room, std::max(30.0, b.height() - 14)});
    areaBtn->setFrame({b.width() - 5 - room, (b.height() - 30) / 2, room, 30});
}
