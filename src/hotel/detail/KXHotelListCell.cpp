/*
 * Fills and places one row of the hotel results. The constructor makes the views once,
 * setHotleSummary puts a summary's values into their texts, picture and hidden flags, and
 * layoutSubviews then works out the frames. The layout reads back the star text's width and
 * whether the icons are hidden, so a change of contents has to be followed by a layout pass.
 */
#include "hotel/detail/KXHotelListCell.h"

#include <algorithm>

#include "kit/KitImages.h"
#include "platform/foundation/Text.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

const gfx::Color kOrange = gfx::Color::rgb255(250, 113, 17);

std::shared_ptr<ui::Label> rowLabel(const gfx::Font& font, const gfx::Color& color) {
    auto l = ui::Label::create(gfx::Rect{});
    l->setFont(font);
    l->setTextColor(color);
    l->setBackgroundColor(gfx::Color::clear());
    return l;
}

}  // namespace

KXHotelListCell::KXHotelListCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    hotelImageView = ui::ImageView::create(gfx::Rect{12, 10, 55, 55});
    hotelImageView->contentMode = ui::ContentMode::ScaleAspectFill;
    // Aspect fill lets a picture that is not square spill over the 55-pt frame, so the overflow is
    // clipped.
    hotelImageView->setClipsToBounds(true);
    hotelNameLabel = rowLabel(gfx::Font::system(14), gfx::Color::black());
    hotelStarLabel = rowLabel(gfx::Font::system(12), gfx::Color::rgb255(77, 208, 246));
    hotelZoneLabel = rowLabel(gfx::Font::system(12), gfx::Color::rgb255(147, 147, 147));
    hotelPriceLabel = rowLabel(gfx::Font::boldSystem(18), kOrange);
    hotelPriceLabel->setTextAlignment(gfx::TextAlignment::Right);
    hotelPriceLabel->testId = "hotel.row.price";
    wifi = ui::ImageView::create(gfx::Rect{0, 0, 15, 15});
    wifi->setImage(kitImage("icon_wifi"));
    wifi->setHidden(true);
    wifi->testId = "hotel.row.wifi";
    park = ui::ImageView::create(gfx::Rect{0, 0, 15, 15});
    park->setImage(kitImage("icon_park"));
    park->setHidden(true);
    park->testId = "hotel.row.park";
    for (const std::shared_ptr<ui::View>& v :
         {std::shared_ptr<ui::View>(hotelImageView), std::shared_ptr<ui::View>(hotelNameLabel),
          std::shared_ptr<ui::View>(hotelStarLabel), std::shared_ptr<ui::View>(hotelZoneLabel),
          std::shared_ptr<ui::View>(hotelPriceLabel), std::shared_ptr<ui::View>(wifi), std::shared_ptr<ui::View>(park)})
        contentView()->addSubview(v);
}

std::string KXHotelListCell::priceText(const Money& price) { return "¥" + price.plainText() + "起"; }

// The comparison is by pointer: a summary changed in place and set again is not redrawn. A null
// summary is stored, but the views keep what they last showed.
void KXHotelListCell::setHotleSummary(std::shared_ptr<KXHotelListSummary> summary) {
    if (summary == summary_) return;
    summary_ = std::move(summary);
    if (!summary_) return;
    hotelNameLabel->setText(summary_->productName.value_or(""));
    if (summary_->price.isPositive()) {
        std::string text = priceText(summary_->price);
        gfx::AttributedString a(text, gfx::Font::system(16), kOrange);
        a.addAttributes(0, 1, {.font = gfx::Font::system(11)});
        // Attribute ranges count UTF-16 units, not the bytes of the string. "¥299.5起" has 7 units
        // but 10 UTF-8 bytes, so the small grey suffix is at index 6. This styling relies on
        // priceText putting exactly one unit before and one after the amount.
        size_t len = fnd::u16len(text);
        a.addAttributes(len - 1, 1, {.font = gfx::Font::system(10), .color = gfx::Color::whiteLevel(0.5)});
        hotelPriceLabel->setAttributedText(a);
    } else {
        // A reused row may still hold the styled price of another hotel, so that is cleared before
        // the plain text is set.
        hotelPriceLabel->setAttributedText(std::nullopt);
        hotelPriceLabel->setText(kNoPrice);
    }
    // The type stands in only when the star value is absent; a star value that is present but
    // blank still wins.
    hotelStarLabel->setText(summary_->hotelStar ? *summary_->hotelStar : summary_->hotelType.value_or(""));
    wifi->setHidden(summary_->wifi < 1);
    park->setHidden(summary_->park < 1);
    hotelZoneLabel->setText(summary_->commercialName.value_or(""));
    ui::ImageLoader::shared().setImage(hotelImageView, summary_->smallLogoUrl.value_or(""),
                                       kitImage("default_hotel_logo_200"));
    setNeedsLayout();
}

// With a content height of 75, top is 10: the name starts at 10, the star line at 34 and the area
// at 55, while the price starts at 30.
void KXHotelListCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    auto b = contentView()->bounds();
    hotelImageView->setFrame({12, (b.height() - 55) / 2, 55, 55});
    double x = 12 + 55 + 5;
    double priceW = 100;
    double top = (b.height() - 55) / 2;
    // The name may run over the price column, so the price sits just below it.
    hotelNameLabel->setFrame({x, top, b.width() - x - 5, 18});
    hotelPriceLabel->setFrame({b.width() - priceW, top + 20, priceW, 24});
    gfx::Size starSize = hotelStarLabel->sizeThatFits({200, 16});
    hotelStarLabel->setFrame({x, top + 18 + 10 - 4, starSize.width, 16});
    // The icons follow the measured star text. With a star width of 40, the Wi-Fi icon starts at
    // 117 and the parking icon at 137, or at 122 when there is no Wi-Fi icon.
    double iconX = x + starSize.width + 5;
    double midY = hotelStarLabel->frame().y() + 8;
    double wifiW = wifi->isHidden() ? 0 : 15;
    wifi->setFrame({iconX, midY - 7.5, wifiW, wifiW});
    // With no Wi-Fi icon the parking icon sits 10 pt after the star text.
    double parkX = wifi->isHidden() ? x + starSize.width + 10 : iconX + 15 + 5;
    double parkW = park->isHidden() ? 0 : 15;
    park->setFrame({parkX, midY - 7.5, parkW, parkW});
    hotelZoneLabel->setFrame({x, hotelStarLabel->frame().maxY() + 5, b.width() - x - priceW, 16});
}
