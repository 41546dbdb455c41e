#pragma once
#include <memory>
#include <vector>

#include "kit/KXMallViewBaseController.h"

class KXShareInfoReq;
namespace ui {
class Button;
class Label;
class ScrollView;
}  // namespace ui

// "分享赚现金券": how inviting friends earns cash coupons, and the button that shares the member's
// invitation link. The page is laid out on a 320-point design and scaled to the screen.
class KXShareGetPointViewController : public KXMallViewBaseController {
    FND_CREATE(KXShareGetPointViewController)
public:
    static constexpr const char* kPageName = "PageKXShareGetPointViewController";
    static constexpr double kDesignHeight = 520;
    ~KXShareGetPointViewController() override;

    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::Button> shareBtn;
    bool isShare = false;
    std::shared_ptr<KXShareInfoReq> shareRequest;  // made on first use

    void viewDidLoad() override;
    void shareAction();

private:
    std::vector<std::shared_ptr<ui::Label>> stepLabels;
    // The page body as designed on a 320-point width.
    void buildDesign();
};
