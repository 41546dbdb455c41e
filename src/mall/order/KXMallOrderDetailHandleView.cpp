/*
 * Shows a bar of up to three action buttons chosen by an order's status. setOrderInfo gives the
 * buttons their titles and tags, and handleAction forwards the pressed button's tag to a weakly
 * held delegate as the event type. Since the tag travels with the title, one handler serves all
 * three buttons.
 */
#include "mall/order/KXMallOrderDetailHandleView.h"

#include "HttpKit/Order/KXMallOrderSummary.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace {
std::shared_ptr<ui::Button> detailHandleButton(double x, const char* title, int32_t tag) {
    const double s = MainScreen::factor();
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    // Only x and the size scale. At factor 1 the buttons at 20, 120 and 220 are 90 points wide, 10
    // apart, and end at 310.
    b->setFrame({s * x, 6, s * 90, s * 28});
    b->setBackgroundImageForState(kitImage("mall_order_handle_btn_bg").resizable({5, 5, 5, 5}),
                                  ui::ControlStateBit::Normal);
    b->setFont(gfx::Font::system(14));
    b->setTitleColorForState(gfx::Color::whiteLevel(0.4), ui::ControlStateBit::Normal);
    b->setTitleForState(std::string(title), ui::ControlStateBit::Normal);
    b->tag = tag;
    return b;
}
}  // namespace

KXMallOrderDetailHandleView::KXMallOrderDetailHandleView(const gfx::Rect& frame) : ui::View(frame) {
    backgroundImage = ui::ImageView::create(bounds());
    backgroundImage->setImage(kitImage("store_bg_tab"));
    // Keeps the picture filling the bar when the bar's size changes.
    backgroundImage->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    addSubview(backgroundImage);
    leftBtn = detailHandleButton(20, "查看物流", mallorderaction::kLogistics);
    middleBtn = detailHandleButton(120, "申请售后", mallorderaction::kAfterSale);
    rightBtn = detailHandleButton(220, "去评价", mallorderaction::kComment);
    for (auto& b : {leftBtn, middleBtn, rightBtn}) addSubview(b);
}

// Connects the buttons after the object is owned by a shared pointer, which addTarget takes as the
// target.
std::shared_ptr<KXMallOrderDetailHandleView> KXMallOrderDetailHandleView::create(const gfx::Rect& frame) {
    auto v = std::make_shared<KXMallOrderDetailHandleView>(frame);
    for (auto& b : {v->leftBtn, v->middleBtn, v->rightBtn})
        b->addTarget(v, &KXMallOrderDetailHandleView::handleAction, ui::ControlEvent::TouchUpInside);
    return v;
}

void KXMallOrderDetailHandleView::setOrderInfo(const std::shared_ptr<KXMallChildOrder>& order) {
    // Stored before the status check, so a new record with the same status still replaces the old
    // one.
    orderInfo = order;
    const int64_t newStatus = order ? order->status : 0;
    if (newStatus == status) return;
    status = newStatus;
    // Title and tag change together; the middle button is logistics in one state and after-sale in
    // another, so a new title alone would send the wrong event.
    auto set = [](ui::Button& b, const char* title, int32_t tag) {
        b.setHidden(false);
        b.setTitleForState(std::string(title), ui::ControlStateBit::Normal);
        b.tag = tag;
    };
    using namespace mallorderaction;
    switch (newStatus) {
        case mallorder::kCancelled:
        case mallorder::kCancelRequested:
        case mallorder::kAwaitingPayment:
        case mallorder::kAwaitingPaymentService:
        case mallorder::kAwaitingShipment:
        case mallorder::kAwaitingShipmentService:
            // The states above offer no action here, so the whole bar goes.
            setHidden(true);
            break;
        case mallorder::kAwaitingReceipt:
            setHidden(false);
            // Two actions apply here, so the left button is hidden; set shows it again for a
            // completed order.
            leftBtn->setHidden(true);
            set(*middleBtn, "查看物流", kLogistics);
            set(*rightBtn, "确认收货", kConfirmReceipt);
            break;
        case mallorder::kCompleted:
            setHidden(false);
            set(*leftBtn, "查看物流", kLogistics);
            set(*middleBtn, "申请售后", kAfterSale);
            set(*rightBtn, "去评价", kComment);
            break;
        default:
            break;
    }
}

void KXMallOrderDetailHandleView::handleAction(ui::Button& sender) {
    // A tap does nothing once the delegate is gone.
    if (auto d = delegate.lock()) d->handleOrderWithEventType(actionOrder, sender.tag);
}
