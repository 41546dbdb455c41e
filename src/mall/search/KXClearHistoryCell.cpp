/*
 * Sets up a fixed-size text button in the constructor and centres it again at each layout; the
 * cell itself shows no selection.
 */
#include "mall/search/KXClearHistoryCell.h"

#include "platform/ui/Label.h"

KXClearHistoryCell::KXClearHistoryCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    clearBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    clearBtn->titleLabel()->setFont(gfx::Font::system(13));
    clearBtn->setTitleForState("清空历史记录", ui::ControlStateBit::Normal);
    clearBtn->setTitleColorForState(gfx::Color::whiteLevel(0.45), ui::ControlStateBit::Normal);
    contentView()->addSubview(clearBtn);
}

void KXClearHistoryCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto b = contentView()->bounds();
    // In a 320 by 44 content view the button lands at (90, 7).
    clearBtn->setFrame({(b.width() - 140) / 2, (b.height() - 30) / 2, 140, 30});
}
