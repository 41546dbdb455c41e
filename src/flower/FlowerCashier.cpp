/*
 * Prepares the payment screen for one flower order: it fills an Alipay order with number, title
 * and amount, then gives that order, both money values and the order's identifiers to a new
 * KXPaymentViewController.
 */
#include "flower/FlowerCashier.h"

#include "payment/KXPaymentViewController.h"

namespace flowercashier {

std::shared_ptr<KXPaymentViewController> cashierFor(const std::string& orderCode, const std::string& orderId,
                                                    Money goodsAmount, Money payAmount, uint64_t navbarTheme) {
    auto alipay = KXAlipayOrder::withMerchant();
    alipay->tradeNO = orderCode;
    alipay->productName = "【锦葵坊鲜花】订单编号:" + orderCode;
    alipay->productDescription = alipay->productName;
    // The Alipay amount comes from payAmount; goodsAmount goes only to the cashier.
    alipay->amount = payAmount.text();
    auto cashier = KXPaymentViewController::create();
    cashier->navbarTheme = navbarTheme;
    cashier->setAlipayOrder(alipay);
    cashier->setAmountMoney(goodsAmount);
    cashier->setPayMoney(payAmount);
    cashier->setOrderID(orderId);
    cashier->setOrderCode(orderCode);
    cashier->setType(kCashierType);
    return cashier;
}

}  // namespace flowercashier
