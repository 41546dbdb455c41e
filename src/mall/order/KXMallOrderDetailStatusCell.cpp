/*
 * The constructor places the icon and four labels once, and setChildOrder then changes only their
 * texts.
 */
#include "mall/order/KXMallOrderDetailStatusCell.h"

#include "kit/KitImages.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallOrderDetailStatusCell::KXMallOrderDetailStatusCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Value1, std::move(reuseIdentifier)) {
    orderIcon = ui::ImageView::create(gfx::Rect{25, 10, 15, 18});
    orderIcon->setImage(kitImage("mallOrder_order"));
    contentView()->addSubview(orderIcon);
    // All four labels share x 50 and height 15 and start 25 points apart, at 10, 35, 60 and 85, so
    // the last ends at 100.
    auto label = [this](double y, double w) {
        auto l = ui::Label::create(gfx::Rect{50, y, w, 15});
        l->setFont(gfx::Font::system(14));
        contentView()->addSubview(l);
        return l;
    };
    codeLab = label(10, 300);
    statusLab = label(35, 250);
    statusLab->setText("订单状态：");
    amountLab = label(60, 270);
    // The amount keeps its cents: a large one with its coupons shrinks to stay whole.
    amountLab->adjustsFontSizeToFitWidth = true;
    amountLab->minimumScaleFactor = 0.6;
    timeLab = label(85, 250);
}

void KXMallOrderDetailStatusCell::setChildOrder(const std::shared_ptr<KXMallChildOrder>& order) {
    childOrder = order;
    if (!order) return;
    if (order->orderCode) codeLab->setText("子订单：" + *order->orderCode);
    if (order->orderShowStatus) statusLab->setText("订单状态：" + *order->orderShowStatus);
    // An amount of "100.00" with a coupon part of "20.00" reads "订单金额：￥100.00+20.00现金券（含运费）". The
    // amount decides whether the line is written; the coupon part may be absent.
    if (order->orderActualAmount)
        amountLab->setText("订单金额：￥" + *order->orderActualAmount + "+" + order->orderTbAmount.value_or("") +
                           "现金券（含运费）");
    if (order->creationTime) timeLab->setText("下单时间：" + *order->creationTime);
}
