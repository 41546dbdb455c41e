/*
 * Shows an order's code and status text in the two built-in labels of the cell. Each setter
 * remembers its last value and skips the label when the same value comes again, and layoutSubviews
 * puts both labels at fixed places.
 */
#include "mall/order/KXMallOrderListStatusCell.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallOrderListStatusCell::KXMallOrderListStatusCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Value1, std::move(reuseIdentifier)) {
    auto icon = ui::ImageView::create(gfx::Rect{7, 12, 14, 13});
    icon->setImage(kitImage("icon_shop"));
    contentView()->addSubview(icon);
    textLabel()->setFont(gfx::Font::system(14));
    textLabel()->setTextColor(gfx::Color::whiteLevel(0.2));
    detailTextLabel()->setFont(gfx::Font::system(14));
    detailTextLabel()->setTextColor(gfx::Color::rgb255(161, 0, 0));
    detailTextLabel()->setTextAlignment(gfx::TextAlignment::Right);
}

void KXMallOrderListStatusCell::setMainOrderTitle(const std::optional<std::string>& code) {
    // The stored value starts empty, so comparing alone would skip a first call without a code and
    // never write the caption. titleSet_ lets that first call through.
    if (titleSet_ && code == mainOrderTitle_) return;
    titleSet_ = true;
    mainOrderTitle_ = code;
    textLabel()->setText("主订单号：" + code.value_or(""));
}

void KXMallOrderListStatusCell::setStatusDesc(const std::optional<std::string>& text) {
    if (statusSet_ && text == statusDesc_) return;
    statusSet_ = true;
    statusDesc_ = text;
    detailTextLabel()->setText(text.value_or(""));
}

void KXMallOrderListStatusCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    // Set after the base class has laid out, so that these frames are the ones that stay.
    textLabel()->setFrame({28, 9, 250, 20});
    detailTextLabel()->setFrame({MainScreen::bounds().width() - 106, 9, 86, 20});
}
