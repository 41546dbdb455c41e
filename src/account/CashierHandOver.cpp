/*
 * Turns the reply to a card purchase or a member upgrade into what the cashier is given. Both
 * entry points pick amount, code, title and id from their own reply and meet in one builder, which
 * fills either the hand-over or the message. Callers have to test handOver before using it.
 */
#include "account/CashierHandOver.h"

#include "HttpKit/Member/KXOnlineBuycardReq.h"
#include "HttpKit/Member/KXUserUpgradeRequest.h"
#include "HttpKit/Payment/KXAlipayOrder.h"
#include "platform/foundation/Text.h"

namespace {

CashierHandOver::Result handOverOf(const std::optional<Money>& amount, const std::string& code,
                                   const std::string& title, const std::string& orderId, int type) {
    CashierHandOver::Result result;
    // Money goes to the cashier only as a number it can charge.
    if (!amount) {
        result.message = CashierHandOver::kAmountInvalidMessage;
        return result;
    }
    CashierHandOver h;
    h.alipayOrder = KXAlipayOrder::withMerchant();
    h.alipayOrder->tradeNO = code;
    h.alipayOrder->productName = title;
    h.alipayOrder->productDescription = fnd::format("【锦葵坊】在线购卡: %s", code.c_str());
    // The text in the order and amountMoney come from the same value, so the two sums agree.
    h.alipayOrder->amount = amount->text();
    h.amountMoney = *amount;
    h.orderID = orderId;
    h.orderCode = code;
    h.type = type;
    result.handOver = std::move(h);
    return result;
}

}  // namespace

CashierHandOver::Result CashierHandOver::cardPurchase(const KXOnlineBuyCardResp& reply, bool singlePageForm) {
    // A missing code, title or id becomes empty text; only a missing amount stops the hand-over.
    std::string code = reply.order_no.value_or("");
    std::string title = singlePageForm ? reply.order_name.value_or("") : code;
    return handOverOf(reply.payTotalMoney, code, title, reply.order_id.value_or(""), kTypeCardPurchase);
}

CashierHandOver::Result CashierHandOver::memberUpgrade(const KXUserUpgradeResponse& reply) {
    std::string code = reply.orderNumber.value_or("");
    return handOverOf(reply.orderAmountMoney, code, code, reply.orderId.value_or(""), kTypeMemberUpgrade);
}
