/*
 * Turns an order's status into at most two buttons, each carrying its action code in its tag.
 * setOrderInfo picks titles and tags through layoutWithStatus, and a tap sends the stored order
 * with the tag to the delegate.
 */
#include "mall/order/KXMallOrderHandleCell.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/ui/Button.h"

namespace {
std::shared_ptr<ui::Button> orderHandleButton(double x) {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    b->setFrame({x, 10, 74, 28});
    b->setTitleColorForState(gfx::Color::whiteLevel(0.4), ui::ControlStateBit::Normal);
    b->setFont(gfx::Font::system(14));
    b->setBackgroundImageForState(kitImage("mall_order_handle_btn_bg").resizable({5, 5, 5, 5}),
                                  ui::ControlStateBit::Normal);
    return b;
}
}  // namespace

KXMallOrderHandleCell::KXMallOrderHandleCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    const double w = MainScreen::bounds().width();
    // On a 320-point screen the buttons cover 146 to 220 and 236 to 310, leaving 16 between them
    // and 10 at the edge.
    leftBtn = orderHandleButton(w - 174);
    rightBtn = orderHandleButton(w - 84);
    contentView()->addSubview(leftBtn);
    contentView()->addSubview(rightBtn);
}

std::shared_ptr<KXMallOrderHandleCell> KXMallOrderHandleCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXMallOrderHandleCell>(std::move(reuseIdentifier));
    // The button targets need the shared pointer, which doesn't exist in the constructor. A cell
    // made without create has buttons that do nothing.
    cell->wire();
    return cell;
}

void KXMallOrderHandleCell::wire() {
    for (auto& b : {leftBtn, rightBtn})
        b->addTarget(self<KXMallOrderHandleCell>(), &KXMallOrderHandleCell::handleOrder,
                     ui::ControlEvent::TouchUpInside);
}

void KXMallOrderHandleCell::setOrderInfo(const std::shared_ptr<KXMallOrderSummary>& order) {
    if (order != orderInfo) orderInfo = order;
    // Runs even for the same order object, whose status may have changed since.
    layoutWithStatus(order ? order->status : 0);
}

void KXMallOrderHandleCell::layoutWithStatus(int64_t orderStatus) {
    status = orderStatus;
    // Unhides as well, since an earlier status may have hidden the button on this cell.
    auto set = [](ui::Button& b, const char* title, int32_t tag) {
        b.setHidden(false);
        b.setTitleForState(std::string(title), ui::ControlStateBit::Normal);
        b.tag = tag;
    };
    using namespace mallorderaction;
    switch (orderStatus) {
        case mallorder::kAwaitingPayment:
        case mallorder::kAwaitingPaymentService:
            set(*leftBtn, "取消订单", kCancel);
            set(*rightBtn, "去付款", kPay);
            break;
        // Nothing to do while waiting for shipment, so both buttons go.
        case mallorder::kAwaitingShipment:
        case mallorder::kAwaitingShipmentService:
            leftBtn->setHidden(true);
            rightBtn->setHidden(true);
            break;
        // A single action takes the right button, keeping it at the edge.
        case mallorder::kAwaitingReceipt:
            leftBtn->setHidden(true);
            set(*rightBtn, "确认收货", kConfirmReceipt);
            break;
        case mallorder::kCompletedService:
            set(*leftBtn, "删除订单", kDelete);
            set(*rightBtn, "查看详情", kDetail);
            break;
        case mallorder::kService:
            leftBtn->setHidden(true);
            set(*rightBtn, "查看详情", kDetail);
            break;
        // Any status not named above offers deletion alone.
        default:
            leftBtn->setHidden(true);
            set(*rightBtn, "删除订单", kDelete);
            break;
    }
}

void KXMallOrderHandleCell::handleOrder(ui::Button& sender) {
    // The tag set by the last layout is the event type; with the delegate gone the tap is dropped.
    if (auto d = delegate.lock()) d->handleOrderWithEventType(orderInfo, sender.tag);
}
