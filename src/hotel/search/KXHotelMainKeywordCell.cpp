#include "hotel/search/KXHotelMainKeywordCell.h"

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
}

void KXHotelMainKeywordCell::layoutSubviews() {
    KXHotelViewBaseCell::layoutSubviews();
    auto b = contentView()->bounds();
    keyField->setFrame({10, (b.height() - 30) / 2, b.width() - 15, 30});
}
