/*
 * Builds and lays out a merchant row in two sizes, one for the list and one for the map. Filling a
 * row sets the texts first, then places the bottom line from the measured width of the distance,
 * working leftwards from the screen's right edge. The logo, name and offer text are placed later,
 * in layoutSubviews, because they depend on the cell's final bounds. Both filling methods
 * therefore end by asking for a new layout.
 */
#include "local/merchant/BusinesslistCell.h"

#include <cstdio>

#include "core/views/ColorHex.h"
#include "kit/MainScreen.h"
#include "local/common/AdaptiveFont.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// Creates the subviews once, without frames. The font sizes set here are those of the list row;
// setWithShopToMapView replaces them.
BusinesslistCell::BusinesslistCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseCell(style, std::move(reuseIdentifier)) {
    auto content = contentView();
    imageV = ui::ImageView::create();
    // Aspect fill lets a logo that isn't square spill over its frame, so clipping has to be on to
    // keep it off the text beside it.
    imageV->contentMode = ui::ContentMode::ScaleAspectFill;
    imageV->setClipsToBounds(true);
    content->addSubview(imageV);
    nameLabel = ui::Label::create();
    nameLabel->setTextColor(colorWithHexColorAlpha("272727", 1));
    nameLabel->setFont(gfx::Font::system(16));
    // A long name or address ends in "…" within the row.
    nameLabel->truncatesOnPurpose = true;
    content->addSubview(nameLabel);
    desLabel = ui::Label::create();
    desLabel->setFont(gfx::Font::system(15));
    desLabel->setNumberOfLines(2);
    desLabel->setTextColor(colorWithHexColorAlpha("434343", 1));
    content->addSubview(desLabel);
    categoryLabel = ui::Label::create();
    categoryLabel->setFont(gfx::Font::system(15));
    categoryLabel->setTextColor(colorWithHexColorAlpha("919191", 1));
    categoryLabel->truncatesOnPurpose = true;
    content->addSubview(categoryLabel);
    distanceLabel = ui::Label::create();
    distanceLabel->setFont(gfx::Font::system(14));
    distanceLabel->setTextAlignment(gfx::TextAlignment::Right);
    distanceLabel->setTextColor(colorWithHexColorAlpha("b80000", 1));
    content->addSubview(distanceLabel);
    addressImageV = ui::ImageView::create(gfx::imageNamed("location"));
    content->addSubview(addressImageV);
}

// Only an exact zero gives "0km": 0.004 becomes "0.00km" and 1.236 becomes "1.24km". snprintf cuts
// an overlong number to the buffer instead of writing past it.
std::string BusinesslistCell::distanceText(double km) {
    if (km == 0) return "0km";
    char text[48];
    std::snprintf(text, sizeof text, "%.2fkm", km);
    return text;
}

// With a category the line reads category, three spaces, address. A missing or empty category is
// replaced by 18 spaces, so the address still starts indented.
std::string BusinesslistCell::categoryText(const BusinessListInfo& shop) {
    const std::string address = shop.Address.value_or("");
    if (shop.Category && !shop.Category->empty()) return *shop.Category + "   " + address;
    return std::string(18, ' ') + address;
}

double BusinesslistCell::listRowHeight() { return adaptiveFontSize({100, 110, 115}); }
double BusinesslistCell::mapRowHeight() { return adaptiveFontSize({64.5, 75.5, 83.5}); }

namespace {
// Top of the map row's bottom line, from its three size steps: 64.5 - 20 = 44.5, 75.5 - 22.5 = 53
// and 83.5 - 30 = 53.5.
double mapBottomLineY() { return BusinesslistCell::mapRowHeight() - adaptiveFontSize({20, 22.5, 30}); }
}  // namespace

// The font here must match the one setWithShopToMapView gives the distance label. With a line
// height of 16, the text starts (20 - 16) / 2 = 2 points below the label's top.
double BusinesslistCell::mapBottomLineTextTop() {
    // The distance label is 20 points high and centres its one line.
    return mapBottomLineY() + (20 - adaptiveSystemFont({12, 13, 13}).lineHeight()) / 2;
}

void BusinesslistCell::fill(const BusinessListInfo& shop) {
    nameLabel->setText(shop.MerchantsName.value_or(""));
    desLabel->setText(shop.Strategy.value_or(""));
    categoryLabel->setText(categoryText(shop));
    distanceLabel->setText(distanceText(shop.Distance));
    ui::ImageLoader::shared().setImage(imageV, shop.Logo.value_or("") + "?imageView2/1/w/200/h/200",
                                       gfx::imageNamed("loading"));
}

// Needs the distance text already set, since its width moves everything else. On a 375-point
// screen with a 50-point distance, the label starts at 315 and the pin at 303; with a list row
// height of 100 and a 10-point pin, the category line starts at 100 and is 203 wide, ending where
// the pin begins.
void BusinesslistCell::placeBottomLine(double distanceY, double categoryX, double rowHeight, double measureSize) {
    const double w = MainScreen::bounds().width();
    const double dw = gfx::measureText(distanceLabel->text(), gfx::Font::system(measureSize), w * 0.5).width;
    distanceLabel->setFrame({w - dw - 10, distanceY, dw, 20});
    const auto pin = addressImageV->image().size();
    addressImageV->setFrame({distanceLabel->frame().x() - 12, 0, pin.width, pin.height});
    // The frame above sets only x and size; centring on the distance label then gives the pin its
    // height in the row, whatever its image size.
    addressImageV->setCenter({addressImageV->center().x, distanceLabel->center().y});
    categoryLabel->setFrame({categoryX, 0, w - rowHeight - pin.width - dw - 12, 20});
    categoryLabel->setCenter({categoryLabel->center().x, distanceLabel->center().y});
}

// A null shop leaves the cell showing what it had. Fonts aren't reset here, so a cell once filled
// for the map keeps the smaller type; don't share cells between the two layouts.
void BusinesslistCell::setWithShop(const std::shared_ptr<BusinessListInfo>& shop) {
    if (!shop) return;
    fill(*shop);
    const double r = listRowHeight();
    // In a 100-point row the bottom line starts at 70 and is 20 high, leaving 10 points below it.
    placeBottomLine(r - 30, r, r, 14);
    setNeedsLayout();
}

void BusinesslistCell::setWithShopToMapView(const std::shared_ptr<BusinessListInfo>& shop) {
    if (!shop) return;
    nameLabel->setFont(adaptiveSystemFont({12, 13, 13}));
    desLabel->setFont(adaptiveSystemFont({11, 12, 12}));
    categoryLabel->setFont(adaptiveSystemFont({12, 13, 13}));
    distanceLabel->setFont(adaptiveSystemFont({12, 13, 13}));
    fill(*shop);
    // Measured at 13, the largest size the distance label takes here, so the width also holds the
    // text at 12.
    placeBottomLine(mapBottomLineY(), adaptiveFontSize({69.5, 80.5, 83.5}), mapRowHeight(), 13);
    setNeedsLayout();
}

void BusinesslistCell::layoutSubviews() {
    BaseCell::layoutSubviews();
    // The logo fills the row's height less its insets; name and offer text sit to its right.
    const auto b = contentView()->bounds();
    const double inset = adaptiveFontSize({5, 5, 10});
    // Clamped because a cell not yet sized has zero height, which would make the side negative. A
    // 100-point row with an inset of 5 gives a 90-point logo, and text from x = 105.
    const double side = std::max(0.0, b.height() - 2 * inset);
    imageV->setFrame({inset, inset, side, side});
    const double x = imageV->frame().maxX() + 10;
    const double textW = std::max(0.0, b.width() - 10 - x);
    nameLabel->setFrame({x, inset, textW, nameLabel->font().lineHeight()});
    const double desH = gfx::measureText(desLabel->text(), desLabel->font(), textW).height;
    // Caps the height at the label's two lines, plus a point of slack. With a line height of 18,
    // text measuring 90 gets 37, and is then centred on the logo's middle.
    const double desShown = std::min(desH, 2 * desLabel->font().lineHeight() + 1);
    desLabel->setFrame({x, imageV->frame().midY() - desShown / 2, textW, desShown});
}
