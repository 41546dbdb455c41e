/*
 * Builds one row of a hotel order list and fills it from an order record. The constructor creates
 * the subviews once, and setOrder writes their texts from the order and its first item.
 * layoutSubviews then works out the frames from those texts, so an empty buyer line both hides
 * itself and lets the rest of the row move up. The order is held by shared pointer, so a status
 * written into the same record elsewhere shows when setOrder runs again.
 */
#include "hotel/order/KXHotelOrderCell.h"

#include "HttpKit/Hotel/KXHotelInvoiceModel.h"
#include "core/KXUserInfo.h"
#include "core/Money.h"
#include "kit/KitImages.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
// The labels start with no width; layoutSubviews gives them their real frames once the texts are
// known.
std::shared_ptr<ui::Label> orderRowLabel(double size, const gfx::Color& color) {
    auto l = ui::Label::create(gfx::Rect{0, 0, 0, 18});
    l->setFont(gfx::Font::system(size));
    l->setTextColor(color);
    l->setBackgroundColor(std::nullopt);
    return l;
}
}  // namespace

KXHotelOrderCell::KXHotelOrderCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    hotelImage = ui::ImageView::create(gfx::Rect{12, 12, 100, 100});
    hotelImage->contentMode = ui::ContentMode::ScaleAspectFill;
    hotelImage->setClipsToBounds(true);
    hotelImage->setCornerRadius(3);
    nameLabel = orderRowLabel(16, gfx::Color::whiteLevel(0.4));
    nameLabel->truncatesOnPurpose = true;
    codeLabel = orderRowLabel(13, gfx::Color::whiteLevel(0.5));
    // The number is read whole: beside the badge it shrinks rather than ending in "…".
    codeLabel->adjustsFontSizeToFitWidth = true;
    checkInLabel = orderRowLabel(13, gfx::Color::whiteLevel(0.5));
    priceLabel = orderRowLabel(15, gfx::Color::rgb255(190, 17, 40));
    pointsLabel = orderRowLabel(15, gfx::Color::rgb255(255, 154, 64));
    buyerLabel = orderRowLabel(16, gfx::Color::whiteLevel(0.2));
    buyerLabel->truncatesOnPurpose = true;
    statusLabel = orderRowLabel(13, gfx::Color::white());
    statusLabel->setBackgroundColor(gfx::Color::rgb255(255, 152, 54));
    statusLabel->setTextAlignment(gfx::TextAlignment::Center);
    statusLabel->setCornerRadius(3);
    statusLabel->setClipsToBounds(true);
    statusLabel->adjustsFontSizeToFitWidth = true;
    statusLabel->testId = "hotel-order.status";
    for (const auto& v :
         {std::static_pointer_cast<ui::View>(hotelImage), std::static_pointer_cast<ui::View>(nameLabel),
          std::static_pointer_cast<ui::View>(codeLabel), std::static_pointer_cast<ui::View>(checkInLabel),
          std::static_pointer_cast<ui::View>(priceLabel), std::static_pointer_cast<ui::View>(pointsLabel),
          std::static_pointer_cast<ui::View>(buyerLabel), std::static_pointer_cast<ui::View>(statusLabel)})
        contentView()->addSubview(v);
}

std::string KXHotelOrderCell::priceText(const std::optional<std::string>& amount) {
    // What is left to pay, with its cents as the pay bar and the cashier show it.
    return "￥" + hotelYuan(Money::leading(amount));
}

void KXHotelOrderCell::setOrder(const std::shared_ptr<KXHotelOrderDetail>& newOrder) {
    // Orders are compared by pointer, not by content. A freshly loaded record of the same order
    // fills the row again, while a field changed inside the current record, apart from the status,
    // is not redrawn.
    if (newOrder != order) {
        order = newOrder;
        // Cleared first, so an order without items does not keep the item of the row shown before.
        item.reset();
        if (order && !order->orderItemPOList.empty()) item = order->orderItemPOList.front();
        nameLabel->setText(item ? item->productName.value_or("") : std::string());
        codeLabel->setText("订单编号:" + (order ? order->orderCode.value_or("") : std::string()));
        checkInLabel->setText("入住时间:" + (order ? order->startTimeSpanDate() : std::string()));
        priceLabel->setText(priceText(order ? order->orderPayAmount : std::nullopt));
        pointsLabel->setText("赠现金券:" + (item ? item->points.value_or("") : std::string()));
        std::string buyer;
        auto user = KXUserInfo::getUserInfo();
        if (order && user && user->userType == 2) {
            std::string name = order->buyerNick.value_or("");
            if (order->orderType == 0 && name.empty()) name = "当前账号";
            buyer = "下单人：" + name;
        }
        buyerLabel->setText(buyer);
        // A reused cell never shows the picture of its earlier row.
        ui::ImageLoader::shared().setImage(hotelImage, item ? item->hotelLogo.value_or("") : std::string(),
                                           kitImage("loading"));
        setNeedsLayout();
    }
    // The status is read every time: a cancel in the detail writes it into this very record.
    statusLabel->setText(order ? order->orderStatusDesc() : std::string());
}

void KXHotelOrderCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = contentView()->bounds().width();
    // The buyer line takes 20 points at the top, so the picture starts at 32 with it and at 12
    // without it.
    double top = buyerLabel->text().empty() ? 12 : 12 + 20;
    if (!buyerLabel->text().empty()) buyerLabel->setFrame({116, 8, w - 116 - 12, 20});
    buyerLabel->setHidden(buyerLabel->text().empty());
    hotelImage->setFrame({12, top, 100, 100});
    double x = 12 + 100 + 12;
    nameLabel->setFrame({x, top + 3, w - x - 12, 20});
    // Leaves room for the badge on the same line. In a row 320 wide, x is 124 and the code gets
    // 128, ending at 252, while the badge starts at 258.
    codeLabel->setFrame({x, nameLabel->frame().maxY() + 10, w - x - 12 - 52 - 4, 18});
    checkInLabel->setFrame({x, codeLabel->frame().maxY() + 4, w - x - 12, 18});
    statusLabel->setFrame({w - 10 - 52, codeLabel->frame().y(), 52, 24});
    gfx::Size price = priceLabel->sizeThatFits({w, 20});
    priceLabel->setFrame({x, checkInLabel->frame().maxY() + 10, price.width, 20});
    // The points follow the measured price. With a price 60 wide in a row of 320 they start at 187
    // and get 121, ending 12 before the edge; a very long price leaves them a width of 0, not a
    // negative one.
    pointsLabel->setFrame({priceLabel->frame().maxX() + 3, priceLabel->frame().y(),
                           std::max(0.0, w - priceLabel->frame().maxX() - 3 - 12), 20});
}
