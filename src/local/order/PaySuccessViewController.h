#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Local/CheckPayStatusRequest.h"
#include "kit/KXMallViewBaseController.h"

namespace fnd {
class Timer;
}
namespace ui {
class Button;
class Label;
}  // namespace ui

// The end of a payment to a merchant or a billiards hall: where and how much, and, when the money
// went through the cashier, the order centre's word that it is paid (asked every 1.5 s).
class PaySuccessViewController : public KXMallViewBaseController {
    FND_CREATE(PaySuccessViewController)
public:
    PaySuccessViewController() = default;
    ~PaySuccessViewController() override;

    static constexpr double kPollInterval = 1.5;
    // Polls asked before the screen stops and offers to ask again (a minute).
    static constexpr int kPollLimit = 40;
    static constexpr const char* kNotificationWithBilliardsOrderListChanged =
        "kNotificationWithBilliardsOrderListChanged";

    std::string merId;
    std::string storeName;
    std::optional<std::string> money;
    std::optional<std::string> coupon;
    std::string O2O_OrderNo;
    std::string orderType;
    bool memberPay = false;
    int64_t payType = 2;

    std::shared_ptr<ui::Label> titleLabel, timeLabel, storeLabel, amountLabel;
    std::shared_ptr<ui::Button> confirmButton, retryButton;
    std::shared_ptr<fnd::Timer> O2ORunTimer;
    std::shared_ptr<CheckPayStatusRequest> statusRequest;
    std::string timeText;
    bool paid = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backToRootViewController() override;

    void runLoopOrderStatus();
    void checkO2OOrderStatus();
    void btnClick();
    // "25.00元现金 + 3现金券" with the figures in red.
    static std::string amountText(const std::optional<std::string>& money, const std::optional<std::string>& coupon);

private:
    void stopTimer();
    void backToBilliards(double delay);
    int polls_ = 0;
    bool appearedOnce_ = false;
    bool gaveUp_ = false;
    bool asking_ = false;  // a question is out
};
