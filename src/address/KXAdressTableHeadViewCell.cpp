/*
 * Builds a fixed table row in its constructor: an 18-point icon and a label are placed at set
 * points in the content view, so they neither scale with the screen width nor need refilling when
 * the row is reused.
 */
#include "address/KXAdressTableHeadViewCell.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXAdressTableHeadViewCell::KXAdressTableHeadViewCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(gfx::Color::clear());
    accessoryType = ui::TableViewCellAccessoryType::DisclosureIndicator;
    auto icon = ui::ImageView::create(gfx::imageNamed("icon_add"));
    icon->setFrame({10, 12, 18, 18});
    contentView()->addSubview(icon);
    auto label = ui::Label::create(gfx::Rect{30, 0, 240, 40});
    label->setFont(gfx::Font::system(16));
    label->setTextColor(gfx::Color::whiteLevel(0.25));
    label->setText("新增收货地址");
    contentView()->addSubview(label);
}
