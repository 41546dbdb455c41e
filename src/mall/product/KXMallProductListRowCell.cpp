/*
 * Fills a table row with one product and passes taps on its video button to the delegate. setItem
 * keeps the entry and picks the filler for its type, and both fillers set the picture, name, price
 * and video button, so a reused row keeps nothing of its last product. Layout follows the fill,
 * because the width of the name depends on whether the video button is hidden. The stored entry is
 * read again when the button is tapped.
 */
#include "mall/product/KXMallProductListRowCell.h"

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "HttpKit/Product/KXProductListSummary.h"
#include "kit/KitImages.h"
#include "mall/product/ProductTexts.h"
#include "platform/gfx/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
// Side of the square picture; the left edge of the text and the height of the price line are
// derived from it too.
constexpr double kRowPicture = 67;
}

KXMallProductListRowCell::KXMallProductListRowCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    setSeparatorLeftInset(0);
    img = ui::ImageView::create(gfx::Rect{20, 15, kRowPicture, kRowPicture});
    img->setContentMode(ui::ContentMode::ScaleAspectFit);
    img->setBorder(0.5, gfx::Color::whiteLevel(0.6));
    contentView()->addSubview(img);
    title = ui::Label::create();
    title->setFont(gfx::Font::system(14));
    title->setTextColor(gfx::Color::black());
    title->setNumberOfLines(2);
    contentView()->addSubview(title);
    price = ui::Label::create();
    price->setFont(gfx::Font::system(13));
    price->setTextColor(gfx::Color::whiteLevel(0.6));
    contentView()->addSubview(price);
    video = ui::Button::createWithType(ui::ButtonType::Custom);
    gfx::Image icon = kitImage("home_video2");
    video->setImageForState(icon.scaledTo({icon.size().width * 1.5, icon.size().height * 1.5}),
                            ui::ControlStateBit::Normal);
    video->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { videoAction(); });
    contentView()->addSubview(video);
}

void KXMallProductListRowCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const double w = contentView()->bounds().width();
    const double left = 20 + kRowPicture + 20;
    const double priceBottom = 15 + kRowPicture - 10;
    // The button's centre lies on that of the price line: priceBottom is 15 + 67 - 10 = 72, so the
    // price spans 52 to 72 and the button 40 to 84, both centred on 62.
    video->setFrame({w - 15 - 44, priceBottom - 10 - 22, 44, 44});
    // The name stops short of the video button, which would cover its end.
    title->setFrame({left, 10, (video->isHidden() ? w - 20 : video->frame().x()) - left, 42});
    price->setFrame({left, priceBottom - 20, video->frame().x() - left, 20});
}

void KXMallProductListRowCell::setItem(const std::shared_ptr<fnd::Object>& item) {
    // Compares the object, not its contents: an entry changed in place and set again is not
    // redrawn.
    if (item == item_) return;
    item_ = item;
    setNeedsLayout();
    if (auto entry = std::dynamic_pointer_cast<KXProductListSummary>(item))
        setWithProductListSummaryData(*entry);
    else if (auto home = std::dynamic_pointer_cast<KXMallHomeItem>(item))
        setWithHomeItem(*home);
}

void KXMallProductListRowCell::showPrice(const std::string& money, int64_t points) {
    // The money is red and the coupons grey in one label, so a price of 199 with 20 points ends in
    // "199 + 20现金券".
    gfx::AttributedString text(money, price->font(), gfx::Color::rgb255(230, 0, 0));
    gfx::TextAttributes grey;
    grey.color = gfx::Color::whiteLevel(0.43);
    text.append(" + " + std::to_string(points) + "现金券", grey);
    price->setAttributedText(text);
}

void KXMallProductListRowCell::setWithProductListSummaryData(KXProductListSummary& data) {
    ui::ImageLoader::shared().setImage(img, data.productPicUrl(), kitImage("logo_loading"));
    title->setText(data.productName.value_or(""));
    showPrice(wholeYuanText(data.price, kFullWidthYenSign), data.points);
    video->setHidden(!fnd::hasLength(data.productVideoUrl));
}

void KXMallProductListRowCell::setWithHomeItem(const KXMallHomeItem& data) {
    ui::ImageLoader::shared().setImage(img, data.pictureUrl.value_or(""), kitImage("logo_loading"));
    title->setText(data.name.value_or(""));
    if (data.price)
        showPrice(std::string(kFullWidthYenSign) + *data.price, fnd::intValue(data.points.value_or("")));
    else {
        // Without a price both forms of the text are cleared, or a reused row would go on showing
        // the previous product's price.
        price->setAttributedText(std::nullopt);
        price->setText("");
    }
    video->setHidden(!fnd::hasLength(data.vidoUrl));
}

void KXMallProductListRowCell::videoAction() {
    auto d = delegate.lock();
    if (!d) return;
    // The entry is looked up at tap time, so the button's action need not be set again when the
    // row is reused.
    if (auto entry = std::dynamic_pointer_cast<KXProductListSummary>(item_))
        d->checkVideoWithURL(entry->productVideoUrl.value_or(""));
    else if (auto home = std::dynamic_pointer_cast<KXMallHomeItem>(item_))
        d->checkVideoWithURL(home->vidoUrl.value_or(""));
}
