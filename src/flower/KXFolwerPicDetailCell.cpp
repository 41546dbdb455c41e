#include "flower/KXFolwerPicDetailCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXFolwerPicDetailCell::KXFolwerPicDetailCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(std::nullopt);
    contentView()->setBackgroundColor(std::nullopt);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    icon = ui::ImageView::create(gfx::Rect{14, 17.5, 15, 15});
    icon->contentMode = ui::ContentMode::ScaleAspectFit;
    contentView()->addSubview(icon);
    caption = ui::Label::create(gfx::Rect{40, 17, 200, 16});
    caption->setFont(gfx::Font::system(14));
    caption->setTextColor(gfx::Color::gray());
    caption->setBackgroundColor(std::nullopt);
    contentView()->addSubview(caption);
}
