#include "flower/KXFolwerDetailCell.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
std::shared_ptr<ui::Label> listLabel(double size, gfx::Color color) {
    auto label = ui::Label::create();
    label->setFont(gfx::Font::system(size));
    label->setTextColor(color);
    label->setBackgroundColor(std::nullopt);
    return label;
}
}  // namespace

KXFolwerDetailCell::KXFolwerDetailCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(std::nullopt);
    contentView()->setBackgroundColor(std::nullopt);
    selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    picture = ui::ImageView::create(gfx::Rect{10, 10, 100, 100});
    picture->setBackgroundColor(std::nullopt);
    contentView()->addSubview(picture);
    nameLabel = listLabel(15, gfx::Color::rgb255(16, 16, 16));
    contentView()->addSubview(nameLabel);
    priceLabel = listLabel(14, gfx::Color::white());
    priceLabel->setTextAlignment(gfx::TextAlignment::Center);
    priceLabel->setBackgroundColor(gfx::Color::rgb255(237, 86, 101));
    contentView()->addSubview(priceLabel);
    languageLabel = listLabel(10, gfx::Color::rgb255(116, 114, 114));
    languageLabel->setNumberOfLines(4);
    contentView()->addSubview(languageLabel);
    couponLabel = listLabel(8, gfx::Color::rgb255(47, 46, 46));
    couponLabel->setBackgroundColor(gfx::Color::rgb255(246, 248, 242));
    contentView()->addSubview(couponLabel);
}

void KXFolwerDetailCell::setFlowerData(const std::shared_ptr<KXProductListSummary>& entry) {
    if (entry == flowerData) return;
    flowerData = entry;
    if (!entry) return;
    ui::ImageLoader::shared().setImage(picture, entry->productPicUrl(), gfx::imageNamed("loading"));
    nameLabel->setText(entry->productName.value_or(""));
    priceLabel->setText("¥" + entry->price.text());
    auto flower = std::dynamic_pointer_cast<KXFlowerListSummary>(entry);
    languageLabel->setText(flower ? flower->flowerLanguage.value_or("") : std::string());
    couponLabel->setText("    赠送现金券:" + std::to_string(entry->points));
    setNeedsLayout();
}

void KXFolwerDetailCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = bounds().width();
    // 22 high: a 15-pt line needs it whole.
    nameLabel->setFrame({132.5, 12.5, w - 202.5, 22});
    priceLabel->setFrame({132.5 + (w - 202.5), 14.5, 70, 16});
    languageLabel->setFrame({132.5, 38, w - 142.5, 56});
    couponLabel->setFrame({122.5, 98, w - 132.5, 16});
}
