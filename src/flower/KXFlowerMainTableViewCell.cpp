/*
 * Lays out a table row as two squares side by side, a picture and a caption over a background
 * image. setItem fills the contents and setEvenIndex picks the sides, which take effect at the
 * next layoutSubviews.
 */
#include "flower/KXFlowerMainTableViewCell.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXFlowerMainTableViewCell::KXFlowerMainTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Subtitle, reuseIdentifier) {
    picture_ = ui::ImageView::create();
    picture_->contentMode = ui::ContentMode::ScaleAspectFit;
    picture_->setClipsToBounds(true);
    contentView()->addSubview(picture_);
    textBackground_ = ui::ImageView::create(gfx::imageNamed("flower_text_bg"));
    contentView()->addSubview(textBackground_);
    auto label = textLabel();
    label->setFont(gfx::Font::system(18));
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setTextColor(gfx::Color(0.951, 0.160, 0.243));
    // Added after the background image, so that the text is drawn above it.
    contentView()->addSubview(label);
}

void KXFlowerMainTableViewCell::setItem(const std::shared_ptr<KXFlowerTypeInfo>& info) {
    // Pointers are compared: the same object again starts no new image load, and a change made
    // inside it isn't shown.
    if (info == item) return;
    item = info;
    ui::ImageLoader::shared().setImage(picture_, info ? info->categoryPicUrl.value_or("") : std::string(),
                                       gfx::imageNamed("logo_loading"));
    textLabel()->setText(info ? info->categoryName.value_or("") : std::string());
}

void KXFlowerMainTableViewCell::setEvenIndex(bool even) {
    evenIndex = even;
    setNeedsLayout();
}

void KXFlowerMainTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // In a 320-point row h is 160. With evenIndex true the text is at 0 and the picture at 160;
    // with false they swap.
    double h = bounds().width() / 2;
    double textX = evenIndex ? 0 : h;
    picture_->setFrame({h - textX, 0, h, h});
    textBackground_->setFrame({textX, 0, h, h});
    textLabel()->setFrame({textX, h / 2 - 10, h, 20});
    textLabel()->setHidden(false);
}
