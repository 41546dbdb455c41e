#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/KXMallViewBaseController.h"
#include "platform/ui/AlertView.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

// "我的二维码 ": the signed-in member's code for partner merchants to scan, and, when opened from the
// earn tab, a link to the partner shops. Without a complete member record it asks for sign-in.
class KXQRCodeEncoderViewController : public KXMallViewBaseController, public ui::AlertViewDelegate {
    FND_CREATE(KXQRCodeEncoderViewController)
public:
    KXQRCodeEncoderViewController();

    // Set before the view loads.
    bool showBottom = false;
    std::shared_ptr<ui::ImageView> QRImageView;
    std::shared_ptr<ui::ImageView> iconView;
    std::shared_ptr<ui::Button> bottomButton;

    void setShowBottom(bool show) { showBottom = show; }
    // The Base64 text of the member's code, or nothing without a card number and a mobile number.
    static std::optional<std::string> createQRCodeString();
    void updateQRCode();
    void checkAroundBusinessInfo();

    void loadView() override;
    void viewDidLoad() override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
};
