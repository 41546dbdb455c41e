/*
 * Shows a caption and a right-aligned value, with a disclosure arrow to mark the row as one that
 * opens a choice. It handles no taps; the table's delegate does.
 */
#include "insurance/KXCITableViewSelectCell.h"

#include "platform/ui/Label.h"

KXCITableViewSelectCell::KXCITableViewSelectCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    nameLab = ui::Label::create(gfx::Rect{15, 0, 110, 44});
    nameLab->setFont(gfx::Font::system(15));
    nameLab->setTextColor(gfx::Color::rgb255(51, 51, 51));
    contentView()->addSubview(nameLab);
    contentLab = ui::Label::create(gfx::Rect{125, 0, 160, 44});
    contentLab->setFont(gfx::Font::system(15));
    contentLab->setTextColor(gfx::Color::rgb255(102, 102, 102));
    contentLab->setTextAlignment(gfx::TextAlignment::Right);
    contentView()->addSubview(contentLab);
    setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
}

void KXCITableViewSelectCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    auto b = contentView()->bounds();
    nameLab->setFrame({15, 0, 110, b.height()});
    // Measured on the content view: at a width of 320 the value gets 190 and ends at 315, 5 short
    // of the edge.
    contentLab->setFrame({125, 0, b.width() - 130, b.height()});
}
