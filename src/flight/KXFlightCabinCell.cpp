/*
 * Draws one cabin row. The constructor creates the labels and images once, with widths scaled by
 * the screen factor, and setCabin fills them each time the row is given a cabin. The two static
 * helpers turn the raw discount and stock texts into what the row shows. The fare, its currency
 * sign and the coupon line have no fixed place: setCabin moves them according to the text widths
 * and the cash back.
 */
#include "flight/KXFlightCabinCell.h"

#include "flight/FlightTexts.h"
#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr gfx::Color kCabinDark = gfx::Color::whiteLevel(0.2);
constexpr gfx::Color kCabinRed = gfx::Color::rgb255(176, 0, 3);
constexpr gfx::Color kCabinOrange = gfx::Color::rgb255(250, 113, 17);
}  // namespace

// A missing discount counts as 0 and so takes the second branch. From 10 upwards the fare is shown
// as full price: "10" gives 全价, while "9.5" is still shown as a discount.
std::string KXFlightCabinCell::discountText(const std::optional<std::string>& discount) {
    double d = discount ? fnd::doubleValue(*discount) : 0;
    if (d >= 10) return "全价";
    return flighttext::shortNumber(discount) + "折";
}

// A missing stock counts as 0 and reads "0张". The change comes at 10: "9" gives "9张", "10" gives
// ">9张".
std::string KXFlightCabinCell::seatsText(const std::optional<std::string>& stock) {
    int64_t n = stock ? fnd::longLongValue(*stock) : 0;
    if (n < 10) return std::to_string(n) + "张";
    return ">9张";
}

KXFlightCabinCell::KXFlightCabinCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    const double f = MainScreen::factor();
    auto& c = *contentView();
    auto label = [&c](const gfx::Rect& frame, const gfx::Font& font, gfx::Color color, gfx::TextAlignment align) {
        auto l = ui::Label::create(frame);
        l->setFont(font);
        l->setTextColor(color);
        l->setTextAlignment(align);
        l->setBackgroundColor(gfx::Color::clear());
        c.addSubview(l);
        return l;
    };
    nameLab = label(gfx::Rect{12 * f, 8, 82 * f, 22}, gfx::Font::system(16), kCabinDark, gfx::TextAlignment::Left);
    nameLab->adjustsFontSizeToFitWidth = true;
    discountLab = label(gfx::Rect{94 * f, 9, 46 * f, 20}, gfx::Font::system(14), kCabinDark, gfx::TextAlignment::Right);
    seatsLab = label(gfx::Rect{150 * f, 20, 50 * f, 20}, gfx::Font::system(14), kCabinDark, gfx::TextAlignment::Center);
    // The x of 0 here and for the fare is only a start value; setCabin sets both frames from the
    // measured text.
    currencyLab = label(gfx::Rect{0, 10, 12, 16}, gfx::Font::system(12), kCabinRed, gfx::TextAlignment::Right);
    priceLab = label(gfx::Rect{0, 6, 70 * f, 22}, gfx::Font::boldSystem(16), kCabinRed, gfx::TextAlignment::Right);
    returnLab =
        label(gfx::Rect{200 * f, 28, 90 * f, 14}, gfx::Font::system(11), kCabinOrange, gfx::TextAlignment::Right);
    pointsLab =
        label(gfx::Rect{200 * f, 42, 90 * f, 14}, gfx::Font::system(11), kCabinOrange, gfx::TextAlignment::Right);
    sourceView = ui::ImageView::create(gfx::Rect{12 * f, 36, 40, 16});
    sourceView->testId = "cabin-source";
    c.addSubview(sourceView);
    arrowView = ui::ImageView::create(gfx::Rect{303 * f, 23, 8, 14});
    arrowView->setImage(gfx::imageNamed("icon_arrow"));
    c.addSubview(arrowView);
}

void KXFlightCabinCell::setCabin(const std::shared_ptr<KXFlightSKU>& sku) {
    cabin = sku;
    if (!sku) return;
    const double f = MainScreen::factor();
    const auto& record = sku->expandedResponse;
    nameLab->setText(record ? record->cabinName.value_or("") : "");
    discountLab->setText(discountText(record ? record->discount : std::nullopt));
    seatsLab->setText(seatsText(sku->stock));
    // Source 1 or 3 selects the first icon. Any other value, or a cabin without an
    // expandedResponse, gets the second.
    sourceView->setImage(gfx::imageNamed(
        record && (record->sourceFrom == 1 || record->sourceFrom == 3) ? "xc_cabin_icon" : "vantoria_cabin_icon"));
    // Without a price the sign, the fare and the coupons are all set to empty text, which also
    // clears what a reused cell showed before.
    bool hasPrice = sku->price.has_value();
    currencyLab->setText(hasPrice ? "¥" : "");
    priceLab->setText(hasPrice ? flighttext::yuan(Money::leading(sku->price)) : "");
    pointsLab->setText(hasPrice ? "送" + flighttext::shortNumber(sku->points) + "现金券" : "");
    bool cashBack = flighttext::showsCashBack(sku->returnAmount);
    // Set in both directions, because a reused cell may come from a row with the opposite state.
    returnLab->setHidden(!cashBack);
    if (cashBack) returnLab->setText("返现:¥" + sku->returnAmount.value_or(""));
    // The fare at the top right, its sign right before it; the coupons move up without cash back.
    const double right = 290 * f;
    // The fare is laid out from its right edge. With a factor of 1, a fare 40 wide and a sign 8
    // wide, the fare starts at 290 - 40 = 250 and the sign at 290 - 40 - 8 - 1 = 241, which leaves
    // a gap of one point between them.
    double pw = priceLab->sizeThatFits({200, 22}).width;
    priceLab->setFrame(gfx::Rect{right - pw, 6, pw, 22});
    double sw = currencyLab->sizeThatFits({40, 16}).width;
    currencyLab->setFrame(gfx::Rect{right - pw - sw - 1, 10, sw, 16});
    pointsLab->setFrame(gfx::Rect{200 * f, cashBack ? 42.0 : 28.0, 90 * f, 14});
}
