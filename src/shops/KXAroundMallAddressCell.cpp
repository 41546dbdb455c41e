/*
 * Lays out a one-line table row with an icon, a text and a call button at the right edge, parted
 * by a thin divider. The fixed pieces are placed once when the cell is built, while the labels are
 * placed again on each layout pass. The cell only shows the button: whoever creates the cell
 * attaches the action to telBtn.
 */
#include "shops/KXAroundMallAddressCell.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXAroundMallAddressCell::KXAroundMallAddressCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Value1, std::move(reuseIdentifier)) {}

// Use this and not the bare constructor, which leaves iconView, telBtn and divider null.
std::shared_ptr<KXAroundMallAddressCell> KXAroundMallAddressCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXAroundMallAddressCell>(std::move(reuseIdentifier));
    cell->build();
    return cell;
}

void KXAroundMallAddressCell::build() {
    double sw = MainScreen::bounds().width();
    setFrame({0, 0, sw, 44});
    selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    iconView = ui::ImageView::create(gfx::Rect{14, 13, 18, 18});
    contentView()->addSubview(iconView);
    textLabel()->setFont(gfx::Font::system(13));
    textLabel()->setTextColor(gfx::Color::gray());
    textLabel()->setBackgroundColor(std::nullopt);
    detailTextLabel()->setFont(gfx::Font::system(13));
    detailTextLabel()->setTextColor(gfx::Color::black());
    detailTextLabel()->setTextAlignment(gfx::TextAlignment::Left);
    detailTextLabel()->setBackgroundColor(std::nullopt);
    telBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    telBtn->setFrame({sw - 44, 0, 44, 49});
    telBtn->setImageForState(kitImage("sp_phoe"), ui::ControlStateBit::Normal);
    telBtn->testId = "shop-call";
    contentView()->addSubview(telBtn);
    divider = ui::View::create(gfx::Rect{telBtn->frame().x() - 2, 7, 2, 34});
    divider->setBackgroundColor(gfx::Color::whiteLevel(0.93));
    contentView()->addSubview(divider);
}

void KXAroundMallAddressCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = bounds().width(), h = bounds().height();
    // The text starts right of the icon and stops short of the button: at a width of 320 it spans
    // 40 to 270, and the divider stands at 274 with the button from 276.
    textLabel()->setFrame({40, 0, w - 90, h});
    detailTextLabel()->setFrame({textLabel()->frame().maxX(), 0, 30, h});
    if (iconView) iconView->setFrame({14, 13, 18, 18});
}
