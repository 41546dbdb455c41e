#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Local/GetOrderInfoRequest.h"
#include "HttpKit/Local/OrderInfo.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/AlertView.h"

namespace fnd {
class Timer;
}
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The member pay code ("买单"): a QR code a partner merchant scans to bill the member. While it is
// shown the order centre is asked every 3 s for the order the merchant made; the first one found
// opens once: straight to the pay result when cash coupons paid it all, else to its confirmation.
class QRCodeEncoderViewController : public KXMallViewBaseController, public ui::AlertViewDelegate {
    FND_CREATE(QRCodeEncoderViewController)
public:
    QRCodeEncoderViewController() = default;
    ~QRCodeEncoderViewController() override;

    static constexpr double kPollInterval = 3.0;

    // Set by openers; the code screen has no bottom bar of its own.
    bool showBottom = true;
    std::shared_ptr<GetOrderInfoRequest> orderInfoRequest;
    std::shared_ptr<OrderInfo> orderInfo;
    std::shared_ptr<fnd::Timer> runTime;
    std::shared_ptr<ui::ImageView> QRImageView;
    std::shared_ptr<ui::ImageView> iconView;
    std::shared_ptr<ui::Label> hintLabel;
    std::shared_ptr<ui::AlertView> loginAlert;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void updateQRCode();
    // Base64 of "vantoria&name=…&us_id=…&card_no=…&phone_no=…"; nothing without a card or a mobile number.
    static std::optional<std::string> createQRCodeString();
    void RunLoopPayInfo();
    void confirmOrderPage();
    void alertViewClickedButtonAtIndex(ui::AlertView&, int index) override;

private:
    void stopPolling();
    bool opened_ = false;
    bool asking_ = false;  // a question is out
};
