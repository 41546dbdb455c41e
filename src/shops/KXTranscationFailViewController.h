#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/KXMallViewBaseController.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// A voucher that could not be redeemed: the reason, and the way back to the code reader.
class KXTranscationFailViewController : public KXMallViewBaseController {
    FND_CREATE(KXTranscationFailViewController)
public:
    std::optional<std::string> errorMsg;
    std::shared_ptr<ui::Label> errorMsgLabel;
    std::shared_ptr<ui::Button> reScan;

    void reScanAction();
    void loadView() override;
    void viewDidLoad() override;
};
