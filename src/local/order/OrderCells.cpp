/*
 * Lays out and fills the rows of the merchant order list. The base constructor creates the shared
 * views, and each subclass then creates its button and passes it to makeConstraints, which places
 * whatever does not depend on the order. Binding turns amount and coupon into one text and calls
 * fill, which measures the texts and fits them around the fixed button. A tap hands the bound
 * order to the block set by the list.
 */
#include "local/order/OrderCells.h"

#include "kit/MainScreen.h"
#include "local/common/HexColor.h"
#include "local/order/LocalOrderSupport.h"
#include "platform/ca/Layer.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<ui::Label> orderLabel(double size, const char* colour) {
    auto l = ui::Label::create(gfx::Rect{});
    l->setFont(gfx::Font::system(size));
    l->setTextColor(colorFromHexText(colour));
    return l;
}

// Sizes the label to its text and puts its left edge at x and its vertical centre at cy.
void placeLabel(ui::Label& l, double x, double cy, double maxWidth) {
    // The text must be measured first, because the height sets the vertical position: a label 20
    // high centred on 18 starts at 8. A negative maxWidth, left when the neighbours use up the
    // row, becomes zero.
    l.sizeToFit();
    const double w = std::min(l.frame().width(), std::max(0.0, maxWidth));
    l.setFrame({x, cy - l.frame().height() / 2, w, l.frame().height()});
}

}  // namespace

OrderCellBase::OrderCellBase(const std::string& reuseIdentifier)
    : BaseCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    markImage = ui::ImageView::create(gfx::imageNamed("orderShop"));
    leftImage = ui::ImageView::create();
    leftImage->setClipsToBounds(true);
    nameLabel = orderLabel(16, "272727");
    payStatusLabel = orderLabel(15, "b80000");
    numberLabel = orderLabel(14, "424242");
    payType = orderLabel(14, "606060");
    orderTime = orderLabel(15, "424242");
    payMoney = orderLabel(15, "b80000");
    payMoney->testId = "order.amount";
    // The name stops short of the status and the amount short of the button, where the rows let
    // them run on: a long one shrinks into its room instead.
    for (const auto& l : {nameLabel, payMoney}) {
        l->adjustsFontSizeToFitWidth = true;
        l->minimumScaleFactor = 0.8;
    }
    topLineView = ui::View::create(gfx::Rect{});
    topLineView->setBackgroundColor(colorFromHexText("e5e5e5"));
    bottomLineView = ui::View::create(gfx::Rect{});
    bottomLineView->setBackgroundColor(colorFromHexText("e5e5e5"));
    for (const auto& v :
         std::vector<std::shared_ptr<ui::View>>{markImage, leftImage, nameLabel, payStatusLabel, numberLabel, payType,
                                                orderTime, payMoney, topLineView, bottomLineView})
        contentView()->addSubview(v);
}

// The false case writes zeros instead of leaving the layer alone, because a reused paid row can
// change from a bordered button to a plain one.
void OrderCellBase::border(ui::Button& button, bool bordered) {
    button.layer()->setCornerRadius(bordered ? 5 : 0);
    button.layer()->setBorderWidth(bordered ? 0.8 : 0);
    button.layer()->setBorderColor(colorFromHexText("62666c"));
}

// Sets the frames that are the same for every order and must run before fill, which reads the
// button's frame. The widths come from the screen, not from the cell. The rows stack from the top:
// the first line ends at 37.5, the second runs from 127.5 to 128, and the button stands 10 below
// it, from 138 to 166, inside the 178.5 of the cell.
void OrderCellBase::makeConstraints(const std::shared_ptr<ui::Button>& button) {
    const double w = MainScreen::bounds().width();
    markImage->setFrame({7, 10, 16, 16});
    topLineView->setFrame({16, 37, w - 16, 0.5});
    leftImage->setFrame({10, 37.5 + 10, 60, 60});
    bottomLineView->setFrame({16, 37.5 + 90, w - 16, 0.5});
    button->setFrame({w - 15 - 74, 128 + 10, 74, 28});
    button->setTitleColorForState(colorFromHexText("606060"), ui::ControlStateBit::Normal);
    button->setFont(gfx::Font::system(13));
    contentView()->addSubview(button);
}

// The status is measured before the name because it decides the name's room. On a 375-point screen
// a status 45 wide starts at 315, and the name gets 375 - 30 - 45 - 25 = 275, so it ends at 305 at
// the latest.
void OrderCellBase::fill(const OrderInfo& order, const std::string& amount, const std::shared_ptr<ui::Button>& button) {
    const double w = MainScreen::bounds().width();
    payStatusLabel->setText(order.Status.value_or(""));
    payStatusLabel->sizeToFit();
    const double statusW = payStatusLabel->frame().width();
    payStatusLabel->setFrame({w - 15 - statusW, 10, statusW, 16});
    nameLabel->setText(order.MerchantsName.value_or(""));
    placeLabel(*nameLabel, 30, 18, w - 30 - statusW - 25);
    numberLabel->setText(order.O2O_Order_Number.value_or(""));
    placeLabel(*numberLabel, 90, 37.5 + 13 + 9, w - 105);
    orderTime->setText(order.CreateOn.value_or(""));
    placeLabel(*orderTime, 90, 37.5 + 70 - 9, w - 105);
    // Kind and amount are centred on the button, at 138 + 14 = 152. The kind goes first, since the
    // amount starts 5 points after it and ends at least 5 before the button: with a kind ending at
    // 50 and a button at 286, the amount has 226 points from 55.
    const double cy = button->frame().midY();
    payType->setText(order.OrderType.value_or(""));
    placeLabel(*payType, 10, cy, w * 0.3);
    payMoney->setText(amount);
    placeLabel(*payMoney, payType->frame().maxX() + 5, cy, button->frame().x() - payType->frame().maxX() - 10);
    // The query asks for a 180 by 180 picture, three pixels for each point of the 60-point logo
    // view.
    ui::ImageLoader::shared().setImage(leftImage, order.MerchantsLogo.value_or("") + "?imageView2/1/w/180/h/180",
                                       gfx::imageNamed("loading"));
}

// ---- unpaid

OrderAllCell::OrderAllCell(const std::string& reuseIdentifier) : OrderCellBase(reuseIdentifier) {
    payBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    payBtn->setTitleForState("去付款", ui::ControlStateBit::Normal);
    payBtn->testId = "order.pay";
    border(*payBtn, true);
    makeConstraints(payBtn);
    // The button lives inside the cell, so the cell outlives every tap it reports.
    payBtn->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { payBtnClick(*payBtn); });
}

// The parsed values only choose the form, so a coupon of "0.00" or an unreadable one is left out.
// The amount is printed from the parsed value, but the coupon text as received: "88" with "0"
// gives "￥88.00".
std::string OrderAllCell::amountText(const OrderInfo& order) {
    const Money a = localorders::amountOf(order.Amount);
    const Money c = localorders::amountOf(order.Coupon);
    const std::string coupons = order.Coupon.value_or("");
    if (!a.isZero() && c.isZero()) return "￥" + a.text();
    if (a.isZero() && !c.isZero()) return coupons + " 现金券";
    if (!a.isZero() && !c.isZero()) return "￥" + a.text() + " + " + coupons + " 现金券";
    return "￥0.00";
}

// A null order is stored as well, so a tap then passes null to the block, and the labels stay as
// they were.
void OrderAllCell::bindData(const std::shared_ptr<OrderInfo>& order) {
    orderInfo = order;
    if (!order) return;
    fill(*order, amountText(*order), payBtn);
}

void OrderAllCell::payBtnClick(ui::Button&) {
    if (payAgainBlock) payAgainBlock(orderInfo);
}

// ---- paid

PrepaidCell::PrepaidCell(const std::string& reuseIdentifier) : OrderCellBase(reuseIdentifier) {
    leftImage->setImage(gfx::imageNamed("shoplogo"));
    commentBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    commentBtn->testId = "order.comment";
    makeConstraints(commentBtn);
    commentBtn->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { commentBtnClick(*commentBtn); });
}

// Chooses the form by the parsed values as the unpaid row does, but prints the amount as received,
// so "88.0" stays "￥88.0".
std::string PrepaidCell::amountText(const OrderInfo& order) {
    const Money a = localorders::amountOf(order.Amount);
    const Money c = localorders::amountOf(order.Coupon);
    const std::string money = order.Amount.value_or(""), coupons = order.Coupon.value_or("");
    if (!a.isZero() && c.isZero()) return "￥" + money;
    if (a.isZero() && !c.isZero()) return coupons + " 现金券";
    if (!a.isZero() && !c.isZero()) return "￥" + money + " + " + coupons + " 现金券";
    return "￥0";
}

void PrepaidCell::bindData(const std::shared_ptr<OrderInfo>& order) {
    if (!order) return;
    orderInfo = order;
    // The flag is compared as a decimal with 1.00, so "1" and "1.0" both mean commented; a missing
    // or unreadable flag counts as not commented.
    const bool commented = order->IsComment && localorders::amountOf(order->IsComment) == Money::fromCents(100);
    commentBtn->setTitleForState(commented ? "已评价" : "去评价", ui::ControlStateBit::Normal);
    border(*commentBtn, !commented);
    fill(*order, amountText(*order), commentBtn);
}

void PrepaidCell::commentBtnClick(ui::Button&) {
    // The title doubles as the row's state: only "去评价" lets the tap through, so this text must
    // stay the same as the one set in bindData.
    if (commentBtn->titleForState(ui::ControlStateBit::Normal).value_or("") != "去评价") return;
    if (goCommentBlock) goCommentBlock(orderInfo);
}
