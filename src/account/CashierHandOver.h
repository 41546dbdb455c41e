#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Payment/KXAlipayOrder.h"
#include "core/Money.h"

class KXOnlineBuyCardResp;
class KXUserUpgradeResponse;

// What a card purchase or a member upgrade hands to the cashier: the order
// description and the values the cashier screen is given before it is pushed.
class CashierHandOver {
public:
    std::shared_ptr<KXAlipayOrder> alipayOrder;
    Money amountMoney;
    std::string orderID, orderCode;
    int type = 0;  // 5 card purchase, 6 member upgrade

    struct Result;

    // The two-step purchase titles the order with its code; the single-page form with its name.
    static Result cardPurchase(const KXOnlineBuyCardResp& reply, bool singlePageForm = false);
    static Result memberUpgrade(const KXUserUpgradeResponse& reply);

    static constexpr int kTypeCardPurchase = 5;
    static constexpr int kTypeMemberUpgrade = 6;
    static constexpr const char* kAmountInvalidMessage = "订单金额有误，请稍后再试";
};

// Either a hand-over or the message that stops it.
struct CashierHandOver::Result {
    std::optional<CashierHandOver> handOver;
    std::string message;
};
