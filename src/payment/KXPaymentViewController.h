#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "HttpKit/Payment/KXAlipayOrder.h"
#include "kit/KXMallViewBaseController.h"

namespace ui {
class Label;
}

// The cashier every paying feature opens. Least stand-in until the cashier
// lands: it keeps what it was handed and shows it, so the roads that end here
// can be walked and tested.
class KXPaymentViewController : public KXMallViewBaseController {
    FND_CREATE(KXPaymentViewController)
public:
    KXPaymentViewController() = default;

    std::shared_ptr<KXAlipayOrder> alipayOrder;
    double amountMoney = 0;
    std::string orderID, orderCode;
    // 1 mall, 2 flight, 3 flower, 4 hotel, 5 card purchase, 6 member upgrade,
    // 7 renewal, 8 local services, 9 taxi.
    int64_t type = 0;

    void setAlipayOrder(std::shared_ptr<KXAlipayOrder> order) { alipayOrder = std::move(order); }
    void setAmountMoney(double amount) { amountMoney = amount; }
    void setOrderID(std::string id) { orderID = std::move(id); }
    void setOrderCode(std::string code) { orderCode = std::move(code); }
    void setType(int64_t t) { type = t; }

    // The hand-over as lines of text ("订单号: ..."), as the screen shows it.
    std::string handOverText() const;

    void viewDidLoad() override;
};
