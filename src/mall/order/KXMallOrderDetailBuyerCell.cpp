/*
 * Draws a receiver line and an address block over a picture that is fitted to the row. The free
 * functions in the second unnamed namespace hold the measurements, and both heightFor and
 * layoutSubviews use them, so the table's row height and the frames come from the same numbers.
 * setAdressInfo stores the record, fills the labels and asks for layout, which then moves the
 * address block down when the name wraps.
 */
#include "mall/order/KXMallOrderDetailBuyerCell.h"

#include <algorithm>
#include <cmath>

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr const char* kReceiverCaption = "收货人：  ";
}  // namespace

KXMallOrderDetailBuyerCell::KXMallOrderDetailBuyerCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    const double w = MainScreen::bounds().width(), s = MainScreen::factor();
    backgroundImage = ui::ImageView::create(gfx::Rect{0, 0, w, s * 90});
    backgroundImage->setImage(kitImage("mallOrder_address"));
    contentView()->addSubview(backgroundImage);
    receiverIcon = ui::ImageView::create(gfx::Rect{15, 20, 20, 20});
    receiverIcon->setImage(kitImage("mallOrder_receiver"));
    contentView()->addSubview(receiverIcon);
    addressIcon = ui::ImageView::create(gfx::Rect{15, 50, 20, 20});
    addressIcon->setImage(kitImage("mallOrder_AddressIcon"));
    contentView()->addSubview(addressIcon);
    auto label = [this, s](const gfx::Rect& frame) {
        auto l = ui::Label::create(frame);
        l->setFont(gfx::Font::system(s * 13));
        l->setTextColor(gfx::Color::black());
        l->setBackgroundColor(gfx::Color::clear());
        contentView()->addSubview(l);
        return l;
    };
    receiverCaptionLab = label({40, 20, 120, 20});
    receiverCaptionLab->setText(kReceiverCaption);
    receiverCaptionLab->setHidden(true);
    receiverLab = label({40, 20, 120, 20});
    receiverLab->setNumberOfLines(0);
    receiverLab->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    mobileLab = label({w - 140, 20, 120, 20});
    mobileLab->setTextAlignment(gfx::TextAlignment::Right);
    captionLab = label({40, 50, s * 70, 20});
    captionLab->setText("收获地址:");
    // Beside the caption, as many lines as the street needs; the row grows with it (heightFor).
    addressLab = label({captionLab->frame().maxX(), 50, w - 10 - captionLab->frame().maxX(), 20});
    addressLab->setNumberOfLines(0);
    addressLab->setLineBreakMode(gfx::LineBreakMode::CharWrap);
}

namespace {
std::string joinedAddress(const KXAddressInfo& address) {
    std::string text;
    // Parts that are absent are skipped, and the rest are joined without a separator.
    for (const auto* part : {&address.provinceName, &address.cityName, &address.regionName, &address.address})
        if (*part) text += **part;
    return text;
}
double wrappedHeight(const std::string& text, double width) {
    if (text.empty()) return 0;
    // Must use the same font size as the labels, 13 times the screen factor, or the measured
    // height would not fit the drawn text.
    gfx::TextLayout layout(text, gfx::Font::system(MainScreen::factor() * 13));
    layout.setLineBreakMode(gfx::LineBreakMode::CharWrap);
    layout.setMaxWidth(width);
    return std::ceil(layout.size().height);
}
double oneLineWidth(const std::string& text) {
    if (text.empty()) return 0;
    gfx::TextLayout layout(text, gfx::Font::system(MainScreen::factor() * 13));
    layout.setSingleLine(true);
    // Rounded up so that a label given this width does not cut its last character.
    return std::ceil(layout.size().width);
}
// The mobile keeps its one line at the right; the name takes the rest of the line after its caption
// and wraps within it, so a long name and the number are both whole.
double mobileWidth(const KXAddressInfo& address) { return oneLineWidth(address.mobile.value_or("")); }
double captionWidth() { return oneLineWidth(kReceiverCaption); }
double receiverWidth(const KXAddressInfo& address) {
    const double w = MainScreen::bounds().width();
    // Takes off the right margin of 20, the mobile, a gap of 10, the left edge at 40 and the
    // caption: on a 320 screen, a mobile of 80 and a caption of 55 leave 115. A very long number
    // still leaves the name 60.
    return std::max(60.0, w - 20 - mobileWidth(address) - 10 - 40 - captionWidth());
}
double receiverHeight(const KXAddressInfo& address) {
    return std::max(20.0, wrappedHeight(address.realName.value_or(""), receiverWidth(address)));
}
// Repeats the constructor's geometry: the caption starts at 40 and is 70 times the factor wide, so
// 320 points at factor 1 leave 200.
double addressWidth() { return MainScreen::bounds().width() - 10 - (40 + MainScreen::factor() * 70); }
}  // namespace

void KXMallOrderDetailBuyerCell::setAdressInfo(const std::shared_ptr<KXAddressInfo>& address) {
    // Compares pointers, so a record changed in place and set again is not redrawn.
    if (address == adressInfo) return;
    adressInfo = address;
    receiverCaptionLab->setHidden(!address);
    if (!address) {
        receiverLab->setText("");
        mobileLab->setText("");
        addressLab->setText("");
        return;
    }
    receiverLab->setText(address->realName.value_or(""));
    mobileLab->setText(address->mobile.value_or(""));
    addressLab->setText(joinedAddress(*address));
    setNeedsLayout();
}

double KXMallOrderDetailBuyerCell::heightFor(const std::shared_ptr<KXAddressInfo>& address) {
    const double s = MainScreen::factor();
    if (!address) return s * 90;
    // What the name needs beyond its single 20-point line; everything below shifts by that much.
    const double down = receiverHeight(*address) - 20;
    // Below the address, room for the envelope's stripe, which grows a little with the picture.
    const double text = 50 + down + wrappedHeight(joinedAddress(*address), addressWidth());
    // At factor 1 with a one-line name, an address 16 high gives 66 + 16 = 82, so the minimum of
    // 90 holds; one 96 high gives 146 + 16 + 4.6 = 166.6.
    return std::max(s * 90, text + 16 + std::max(0.0, text - 100) / 10);
}

void KXMallOrderDetailBuyerCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    backgroundImage->setFrame(contentView()->bounds());
    // Without an address only the picture is refitted.
    if (!adressInfo) return;
    const double w = MainScreen::bounds().width(), s = MainScreen::factor();
    const double mobile = mobileWidth(*adressInfo);
    // The width is measured, so the number ends 20 points from the right edge and leaves the rest
    // to the name.
    mobileLab->setFrame({w - 20 - mobile, 20, mobile, 20});
    const double receiver = receiverHeight(*adressInfo);
    receiverCaptionLab->setFrame({40, 20, captionWidth(), 20});
    receiverLab->setFrame({receiverCaptionLab->frame().maxX(), 20, receiverWidth(*adressInfo), receiver});
    const double down = receiver - 20;
    addressIcon->setFrame({15, 50 + down, 20, 20});
    captionLab->setFrame({40, 50 + down, s * 70, 20});
    addressLab->setFrame({captionLab->frame().maxX(), 50 + down, addressWidth(),
                          std::max(20.0, wrappedHeight(addressLab->text(), addressWidth()))});
}
