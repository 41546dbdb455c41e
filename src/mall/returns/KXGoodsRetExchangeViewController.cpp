#include "mall/returns/KXGoodsRetExchangeViewController.h"

#include "HttpKit/Order/KXMallOrderDetail.h"
#include "mall/order/KXMallOrderDetailViewController.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"

void KXGoodsRetExchangeViewController::applyAction() {
    // The detail loads an order by its code, so the exchange order goes with both its id and code.
    if (!returnsInfo || !fnd::hasLength(returnsInfo->exchange_order_id) ||
        !fnd::hasLength(returnsInfo->exchange_order_sn)) {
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
