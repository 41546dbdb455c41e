#include "taxi/TaxiCashier.h"

#include "core/Money.h"
#include "payment/KXPaymentViewController.h"
#include "platform/ui/NavigationController.h"
#include "taxi/KXTaxiPaySuccViewController.h"

namespace taxicashier {

std::shared_ptr<KXPaymentViewController> cashierFor(const KXTaxiOrder& order, uint64_t navbarTheme) {
    const std::string code = order.orderCode.value_or("");
    // The amounts travel exactly, read once from the order's decimal texts: the order's amount, and
    // what is still due after a part paid earlier (the whole amount when nothing says otherwise).
    const Money amount = Money::leading(order.orderTotalAmount);
    const Money due = Money::leading(order.orderPayAmount);
    const Money pay = due.isPositive() && due <= amount ? due : amount;
    auto alipay = KXAlipayOrder::withMerchant();
    alipay->tradeNO = code;
    alipay->productName = "【滴滴打车】订单编号:" + code;
    alipay->productDescription = order.passengerPhone.value_or("") + "打车订单";
    alipay->amount = pay.text();
    auto cashier = KXPaymentViewController::create();
    cashier->navbarTheme = navbarTheme;
    cashier->setAlipayOrder(alipay);
    cashier->setAmountMoney(amount);
    cashier->setPayMoney(pay);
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
