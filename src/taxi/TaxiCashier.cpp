#include "taxi/TaxiCashier.h"

#include "core/Money.h"
#include "payment/KXPaymentViewController.h"
#include "platform/ui/NavigationController.h"
#include "taxi/KXTaxiPaySuccViewController.h"

namespace taxicashier {

std::shared_ptr<KXPaymentViewController> cashierFor(const KXTaxiOrder& order, uint64_t navbarTheme) {
    const std::string code = order.orderCode.value_or("");
    // The amount travels exactly, read once from the order's decimal text.
    const Money amount = Money::leading(order.orderTotalAmount);
    auto alipay = KXAlipayOrder::withMerchant();
    alipay->tradeNO = code;
    alipay->productName = "【滴滴打车】订单编号:" + code;
    alipay->productDescription = order.passengerPhone.value_or("") + "打车订单";
    alipay->amount = amount.text();
    auto cashier = KXPaymentViewController::create();
    cashier->navbarTheme = navbarTheme;
    cashier->setAlipayOrder(alipay);
    cashier->setAmountMoney(amount);
    cashier->setPayMoney(amount);
    cashier->setOrderID(order.orderId.value_or(""));
    cashier->setOrderCode(code);
    cashier->setType(kCashierType);
    cashier->paymentCallback = [](KXPaymentViewController& paid) { showPaySuccess(paid); };
    return cashier;
}

void showPaySuccess(KXPaymentViewController& cashier) {
    auto nav = cashier.navigationController();
    if (!nav) return;
    nav->pushViewController(KXTaxiPaySuccViewController::create(), true);
    nav->removeViewController(&cashier);
}

}  // namespace taxicashier
