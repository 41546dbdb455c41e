/*
 * Lays out a product tile once and refills it as its data changes. The constructor places the
 * subviews at positions mostly scaled by MainScreen::factor(). setData then chooses a fill method
 * by the object's runtime type. Both fill methods set the price text before they call placeBadge,
 * because the badge's room depends on how wide that text is. The stock note is built by
 * stockView() the first time a list entry is low or sold out.
 */
#include "mall/product/KXMallProductView.h"

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "HttpKit/Product/KXProductListSummary.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/widgets/KXShengView.h"
#include "mall/product/ProductTexts.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallProductView::KXMallProductView(const gfx::Rect& frame) : ui::Control(frame) {
    const double s = MainScreen::factor();
    imageView = ui::ImageView::create(gfx::Rect{10 * s, 0, 135 * s, 170 * s});
    imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    imageView->setClipsToBounds(true);
    // The subviews here take no touches, so a tap on the picture or a text lands on the tile
    // itself, which is the control that reports it.
    imageView->userInteractionEnabled = false;
    addSubview(imageView);
    // Room for two whole lines of the 14-point face, which is taller than 36 points.
    titleLabel = ui::Label::create(gfx::Rect{4, 170 * s, 152 * s, 42});
    titleLabel->setFont(gfx::Font::system(14));
    titleLabel->setTextColor(gfx::Color::whiteLevel(0.2));
    titleLabel->setNumberOfLines(0);
    titleLabel->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    titleLabel->setTextAlignment(gfx::TextAlignment::Left);
    titleLabel->userInteractionEnabled = false;
    addSubview(titleLabel);
    priceLabel = ui::Label::create(gfx::Rect{4, 213 * s, 152 * s, 20 * s});
    priceLabel->setFont(gfx::Font::system(16));
    priceLabel->setTextColor(gfx::Color::rgb255(255, 0, 0));
    priceLabel->setTextAlignment(gfx::TextAlignment::Left);
    priceLabel->userInteractionEnabled = false;
    addSubview(priceLabel);
    cameraView = ui::ImageView::create(gfx::Rect{130 * s, 140 * s, 20, 20});
    cameraView->setImage(kitImage("home_video"));
    cameraView->setHidden(true);
    cameraView->userInteractionEnabled = false;
    addSubview(cameraView);
    sheng = KXShengView::createWithDirectionHeight(0, 20 * s);
    sheng->userInteractionEnabled = false;
    addSubview(sheng);
}

const std::shared_ptr<ui::ImageView>& KXMallProductView::stockView() {
    // Calling this builds the note and adds it to the tile. Code that only wants to hide the note
    // tests stockView_ directly, so that hiding does not create one.
    if (!stockView_) {
        const double s = MainScreen::factor();
        stockView_ = ui::ImageView::create(gfx::Rect{120 * s, 10 * s, 30 * s, 30 * s});
        stockView_->userInteractionEnabled = false;
        stockLabel = ui::Label::create(gfx::Rect{4 * s, 4 * s, 20 * s, 24 * s});
        // Two lines in the note's 24 points: our CJK face's line box is 1.45 em, so two 10-point
        // lines would need 29; 8-point ones fit whole.
        stockLabel->setFont(gfx::Font::system(8));
        stockLabel->setTextAlignment(gfx::TextAlignment::Center);
        stockLabel->setNumberOfLines(2);
        stockView_->addSubview(stockLabel);
        addSubview(stockView_);
    }
    return stockView_;
}

void KXMallProductView::setData(const std::shared_ptr<fnd::Object>& data) {
    // The comparison is by pointer, not by content: the same object changed in place is not drawn
    // again, while a different object with equal fields is.
    if (data == data_) return;
    data_ = data;
    if (auto entry = std::dynamic_pointer_cast<KXProductListSummary>(data))
        setWithProductListSummaryData(*entry);
    else if (auto item = std::dynamic_pointer_cast<KXMallHomeItem>(data))
        setWithHomeItem(*item);
}

void KXMallProductView::placeBadge(int64_t points) {
    const double s = MainScreen::factor();
    // The price label's frame is a fixed 152 * s wide, so the text itself is measured to find
    // where the price ends. In a tile 160 wide, with a price 40 wide starting at x 4, the badge
    // may take 160 - 40 - 4 - 20 = 96 points.
    double priceWidth = gfx::TextLayout(priceLabel->text(), priceLabel->font()).size().width;
    double maxWidth = bounds().width() - priceWidth - priceLabel->frame().x() - 20;
    sheng->setPointMaxWidth({imageView->frame().maxX(), 211 * s}, maxWidth);
    sheng->setSheng(std::to_string(points));
}

void KXMallProductView::setWithProductListSummaryData(KXProductListSummary& entry) {
    ui::ImageLoader::shared().setImage(imageView, entry.productPicUrl(), kitImage("logo_loading"));
    titleLabel->setText(entry.productName.value_or(""));
    // A stock of 10 or more hides the note, 1 to 9 shows the number left, and 0 or less shows the
    // grey sold-out form. Hiding is needed because the tile may still carry the note of the entry
    // it showed before.
    if (entry.stock > 9) {
        if (stockView_) stockView_->setHidden(true);
    } else {
        const auto& note = stockView();
        note->setHidden(false);
        bool soldOut = entry.stock <= 0;
        note->setImage(kitImage(soldOut ? "stock_icon_gray" : "stock_icon"));
        stockLabel->setTextColor(soldOut ? gfx::Color::black() : gfx::Color::white());
        stockLabel->setText(soldOut ? "卖光了" : "剩余" + std::to_string(entry.stock) + "件");
    }
    priceLabel->setText(wholeYuanText(entry.price, kFullWidthYenSign));
    placeBadge(entry.points);
    cameraView->setHidden(!fnd::hasLength(entry.productVideoUrl));
}

void KXMallProductView::setWithHomeItem(const KXMallHomeItem& item) {
    ui::ImageLoader::shared().setImage(imageView, item.pictureUrl.value_or(""), kitImage("logo_loading"));
    titleLabel->setText(item.name.value_or(""));
    if (stockView_) stockView_->setHidden(true);
    priceLabel->setText(wholeYuanText(moneyOfText(item.price), kFullWidthYenSign));
    // A home item carries its points as text, so they are parsed to a number here; missing points
    // are parsed as empty text.
    placeBadge(fnd::longLongValue(item.points.value_or("")));
}
