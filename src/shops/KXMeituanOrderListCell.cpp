/*
 * Lays out an order card once and refills it for each order shown. create() makes the cell and
 * runs build(), which places the labels by fixed points and by a scale taken from the screen
 * width; setOrderInfo() later writes the texts into those labels. Since cells are reused, a refill
 * has to overwrite what the last order left.
 */
#include "shops/KXMeituanOrderListCell.h"

#include "HttpKit/Shops/KXGroupOrderInfo.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/AttributedString.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
const gfx::Color kDark = gfx::Color::whiteLevel(0.2);
const gfx::Color kRed = gfx::Color::rgb255(161, 0, 0);

// Either part may be left out, so that a range of text takes a new font and keeps its base colour,
// or the reverse.
gfx::TextAttributes attributes(std::optional<gfx::Font> font, std::optional<gfx::Color> color) {
    gfx::TextAttributes a;
    a.font = std::move(font);
    a.color = color;
    return a;
}

std::shared_ptr<ui::Label> cardLabel(const gfx::Rect& frame, const gfx::Font& font, const gfx::Color& color) {
    auto l = ui::Label::create(frame);
    l->setFont(font);
    l->setTextColor(color);
    l->setBackgroundColor(std::nullopt);
    return l;
}
}  // namespace

KXMeituanOrderListCell::KXMeituanOrderListCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

// A usable cell comes from here: the constructor alone leaves the labels null, and setOrderInfo()
// needs them in place.
std::shared_ptr<KXMeituanOrderListCell> KXMeituanOrderListCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXMeituanOrderListCell>(std::move(reuseIdentifier));
    cell->build();
    return cell;
}

void KXMeituanOrderListCell::build() {
    // s widens a layout measured at 320 points: on a 375-point screen it is about 1.17, so the
    // separator lines grow from 300 to about 352 points, while margins and text heights stay
    // fixed.
    const double W = MainScreen::bounds().width(), s = W / 320;
    setFrame({0, 0, W, 187});
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    auto c = contentView();
    auto icon = ui::ImageView::create(gfx::Rect{20, 20, 9, 11});
    icon->setImage(kitImage("group_order_price"));
    c->addSubview(icon);
    for (double y : {50.0, 123.0}) {
        auto line = ui::ImageView::create(gfx::Rect{20, y, s * 300, 1});
        line->setImage(kitImage("line_cell_top"));
        c->addSubview(line);
    }
    orderIDLab = cardLabel({32, 15, s * 200, 16}, gfx::Font::system(13), kDark);
    statusLab = cardLabel({s * 266, 15, 52, 16}, gfx::Font::system(16), gfx::Color::rgb255(239, 80, 12));
    // Two lines of 16-point text need 47 points: 48 keeps both whole above the lower line.
    descLab = cardLabel({20, 60, s * 260, 48}, gfx::Font::system(16), kDark);
    descLab->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    descLab->setNumberOfLines(2);
    countLab = cardLabel({s * 260 + 24, 78, 34, 20}, gfx::Font::boldSystem(18), kDark);
    priceLab = cardLabel({132, 132, W - 142, 16}, gfx::Font::system(15), kDark);
    priceLab->setTextAlignment(gfx::TextAlignment::Right);
    pointLab = cardLabel({120, 158, W - 130, 16}, gfx::Font::system(15), gfx::Color::whiteLevel(0.6));
    pointLab->setTextAlignment(gfx::TextAlignment::Right);
    for (const auto& l : {orderIDLab, statusLab, descLab, countLab, priceLab, pointLab}) c->addSubview(l);
}

void KXMeituanOrderListCell::setOrderInfo(const std::shared_ptr<KXGroupOrderInfo>& order) {
    if (!order) return;
    orderIDLab->setText("订单编号" + order->thirdOrderId.value_or(""));
    statusLab->setText(order->orderStatus.value_or(""));
    descLab->setText(order->orderDetail ? order->orderDetail->itemName.value_or("") : "");
    countLab->setText("x" + (order->orderDetail ? order->orderDetail->itemNumber.value_or("") : std::string()));

    // "订单总额:" small, the amount large and red, "元" small.
    std::string total = "订单总额:¥" + order->orderAmount.text() + "元";
    gfx::AttributedString price(total, gfx::Font::system(15), kDark);
    size_t n = price.length();
    // Ranges count characters. With the amount 88.00 the text has 12: 0 to 4 are the caption, 5 to
    // 10 "¥88.00" (n - 6 = 6 of them), 11 the "元". A new caption length has to change both the 5
    // and the 6.
    price.addAttributes(0, 5, attributes(gfx::Font::system(13), std::nullopt));
    price.addAttributes(5, n - 6, attributes(gfx::Font::system(15), kRed));
    price.addAttributes(n - 1, 1, attributes(gfx::Font::system(13), std::nullopt));
    priceLab->setAttributedText(price);

    std::string coupons = fnd::format("赠送现金券数:%d", order->points);
    // Coupons still to come get a suffix of five characters in red; with no coupons, or once
    // whetherTebi is set, the plain line is shown.
    if (!order->whetherTebi && order->points >= 1) {
        gfx::AttributedString pending(coupons + "(待赠送)", gfx::Font::system(15), gfx::Color::whiteLevel(0.6));
        size_t len = pending.length();
        pending.addAttributes(len - 5, 5, attributes(std::nullopt, kRed));
        pointLab->setAttributedText(pending);
    } else {
        // A reused cell may still hold the red suffix, so the attributed text is cleared before
        // the plain one is set.
        pointLab->setAttributedText(std::nullopt);
        pointLab->setText(coupons);
    }
}
