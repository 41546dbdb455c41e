#include "mall/returns/KXGoodsRetExchangeViewController.h"

#include "HttpKit/Order/KXMallOrderDetail.h"
#include "mall/order/KXMallOrderDetailViewController.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"

void KXGoodsRetExchangeViewController::applyAction() {
    // The exchange order is named by its id; its code, when the record carries one, saves the
    // detail a look-up.
    if (!returnsInfo || !fnd::hasLength(returnsInfo->exchange_order_id)) {
        ui::Hud::showToast("未找到相关订单，请到订单列表查看");
        return;
    }
    auto order = KXMallOrderDetail::create();
    order->orderId = returnsInfo->exchange_order_id;
    order->orderCode = returnsInfo->exchange_order_sn;
    auto detail = KXMallOrderDetailViewController::create();
    detail->setOrderInfo(order);
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}
