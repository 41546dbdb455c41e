#pragma once
#include <cstdint>
#include <memory>

#include "HttpKit/Local/OrderInfo.h"
#include "HttpKit/Local/OrderStatusRequest.h"
#include "kit/KXMallViewBaseController.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// A merchant order waiting for the member ("确认付款信息"): the order centre is asked whether it
// may be paid now, then it goes to the cashier, whose success opens the pay result.
class ConfirmOrderViewController : public KXMallViewBaseController {
    FND_CREATE(ConfirmOrderViewController)
public:
    ConfirmOrderViewController() = default;
    ~ConfirmOrderViewController() override;

    std::shared_ptr<OrderInfo> orderInfo;
    bool pageType = false;  // opened from the pay code (back leads to the root)
    std::shared_ptr<OrderStatusRequest> orderStatusRequest;
    int64_t success_pay = 0;
    bool submitting = false;
    std::shared_ptr<ui::Label> merchantLabel, amountLabel, couponLabel;
    std::shared_ptr<ui::Button> affirmButton;

    void viewDidLoad() override;
    void backToRootViewController() override;
    void affirmBtnAction();
    void gotoPay();
    void pushPaySuccessWithType(int64_t type);
};
