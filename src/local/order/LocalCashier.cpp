/*
 * Prepares a cashier for one merchant order, giving the Alipay order and the payment controller
 * the same trade number and amount. The caller has to push the returned screen and hears of a
 * payment through the success callback.
 */
#include "local/order/LocalCashier.h"

#include "HttpKit/Payment/KXAlipayOrder.h"
#include "payment/KXPaymentViewController.h"

std::shared_ptr<KXPaymentViewController> makeMerchantOrderCashier(uint64_t navbarTheme, const std::string& tradeNo,
                                                                  const std::string& payOrderId, Money amount,
                                                                  Money coupons,
                                                                  std::function<void(int64_t type)> success) {
    auto order = KXAlipayOrder::withMerchant();
    order->tradeNO = tradeNo;
    order->productName = "【锦葵坊】O2O商家订单: " + tradeNo;
    // productName is an optional, so it has to be filled before it is read here.
    order->productDescription = *order->productName;
    order->amount = amount.text();
    auto cashier = KXPaymentViewController::create();
    cashier->navbarTheme = navbarTheme;
    cashier->setAlipayOrder(order);
    cashier->setAmountMoney(amount);
    // Coupons travel apart from the amount, which is the cash part alone.
    cashier->point = coupons;
    cashier->setOrderID(payOrderId);
    cashier->setOrderCode(tradeNo);
    cashier->setType(8);
    cashier->O2OpayType = 2;
    cashier->businessPaymentSuccess = std::move(success);
    return cashier;
}
