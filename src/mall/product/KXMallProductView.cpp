#include "mall/product/KXMallProductView.h"

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "HttpKit/Product/KXProductListSummary.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "mall/product/ProductTexts.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallProductView::KXMallProductView(const gfx::Rect& frame) : ui::Control(frame) {
    const double s = MainScreen::factor();
    imageView = ui::ImageView::create(gfx::Rect{10 * s, 0, 135 * s, 170 * s});
    imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    imageView->setClipsToBounds(true);
    imageView->userInteractionEnabled = false;
    addSubview(imageView);
    titleLabel = ui::Label::create(gfx::Rect{4, 170 * s, 152 * s, 42});  // two lines of 14-point text
    titleLabel->setFont(gfx::Font::system(14));
    titleLabel->setTextColor(gfx::Color::whiteLevel(0.2));
    titleLabel->setNumberOfLines(0);
    titleLabel->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    addSubview(titleLabel);
    priceLabel = ui::Label::create(gfx::Rect{4, 213 * s, 152 * s, 20 * s});
    priceLabel->setFont(gfx::Font::system(16));
    priceLabel->setTextColor(gfx::Color::rgb255(230, 0, 0));
    addSubview(priceLabel);
}

void KXMallProductView::setData(const std::shared_ptr<fnd::Object>& data) {
    if (data == data_) return;
    data_ = data;
    if (auto entry = std::dynamic_pointer_cast<KXProductListSummary>(data)) {
        ui::ImageLoader::shared().setImage(imageView, entry->productPicUrl(), kitImage("logo_loading"));
        titleLabel->setText(entry->productName.value_or(""));
        priceLabel->setText(wholeYuanText(entry->price, kFullWidthYenSign));
    } else if (auto item = std::dynamic_pointer_cast<KXMallHomeItem>(data)) {
        ui::ImageLoader::shared().setImage(imageView, item->pictureUrl.value_or(""), kitImage("logo_loading"));
        titleLabel->setText(item->name.value_or(""));
        priceLabel->setText(wholeYuanText(moneyOfText(item->price), kFullWidthYenSign));
    }
}
