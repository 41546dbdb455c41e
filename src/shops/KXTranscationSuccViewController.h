#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/KXMallViewBaseController.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// The result of a redeemed voucher: the amount paid and the cash coupons given.
class KXTranscationSuccViewController : public KXMallViewBaseController {
    FND_CREATE(KXTranscationSuccViewController)
public:
    std::optional<std::string> order_amount, points;
    std::shared_ptr<ui::Label> rmb, tebi;
    std::shared_ptr<ui::Button> confirm;

    void backToRootViewController() override;
    void loadView() override;
    void viewDidLoad() override;
};
