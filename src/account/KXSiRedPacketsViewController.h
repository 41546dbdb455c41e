#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/KXMallViewBaseController.h"

class GiftPageFlow;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// Screens the gift page looks for beneath it, which live in features above the sign-in: under the
// cashier its back returns to the root; after a member upgrade it returns to the upgrade form.
class GiftPageCashierMark {
public:
    virtual ~GiftPageCashierMark() = default;
};
class GiftPageUpgradeMark {
public:
    virtual ~GiftPageUpgradeMark() = default;
};

// The new-member gift page: a red packet opens over a turning glow ring and
// shows the cash coupons the membership brings; "确   定" leaves it.
class KXSiRedPacketsViewController : public KXMallViewBaseController {
    FND_CREATE(KXSiRedPacketsViewController)
public:
    KXSiRedPacketsViewController();
    ~KXSiRedPacketsViewController() override;
    // The page the cashier opens once a card purchase (5) or a member upgrade (6) is paid,
    // titled "获取现金券"; nothing for other payment types.
    static std::shared_ptr<KXSiRedPacketsViewController> createAfterPayment(int64_t paymentType);
    static constexpr int64_t kPaymentCardPurchase = 5, kPaymentMemberUpgrade = 6;

    std::optional<std::string> cashCard;
    bool needClearCache = false;
    bool buyCard = false;
    void setCashCard(std::optional<std::string> c) { cashCard = std::move(c); }
    void setNeedClearCache(bool v) { needClearCache = v; }
    void setBuyCard(bool v) { buyCard = v; }

    std::shared_ptr<ui::View> baseView;
    std::shared_ptr<ui::ImageView> circleLight, redPocket, redLeft, redRight;
    std::shared_ptr<ui::Button> congfirmBtn;
    std::shared_ptr<ui::Label> cashLabel;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Back: to the root when the cashier is just below, else one screen.
    void backToRootViewController() override;
    void pop();
    void updateUserInfo();
    void beginMyAnimating();
    bool isOpened() const { return opened_; }

private:
    std::shared_ptr<GiftPageFlow> flow_;
    bool opened_ = false;
};
