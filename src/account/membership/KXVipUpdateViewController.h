#pragma once
#include <cstdint>
#include <memory>

#include "kit/KXMallViewBaseController.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
class KXVipUpdateViewController;

class KXVipUpdateViewControllerDelegate {
public:
    virtual ~KXVipUpdateViewControllerDelegate() = default;
    virtual void didSelectContinue(KXVipUpdateViewController&) {}
    virtual void didSelectUpgrad() {}
};

// The "体验会员" tip page: what a paid membership gives, a continue (or
// cancel) button and the way to the upgrade form. Its sources are in
// account/membership.
class KXVipUpdateViewController : public KXMallViewBaseController {
    FND_CREATE(KXVipUpdateViewController)
public:
    KXVipUpdateViewController();

    int64_t curType = 0;      // 1 flights, 2 hotels, 5 car insurance keep a tip flag
    bool canContinue = true;  // NO titles the continue button "取消"
    std::weak_ptr<KXVipUpdateViewControllerDelegate> delegate;
    std::weak_ptr<ui::Button> continueBuyingBtn, upgradeBtn;
    std::weak_ptr<ui::Label> tips, content;

    void loadView() override;
    void viewDidLoad() override;

    void upgrade();
    void continueBuying();
    void updateTipsShowStatus();
    static bool isShowWithBusnessType(int64_t type);
};
