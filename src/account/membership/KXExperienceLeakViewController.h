#pragma once
#include <memory>
#include <string>

#include "kit/KXMallViewBaseController.h"

namespace ui {
class ViewController;
}

// "亲, 您的现金券不足": an experience member's cash coupons do not cover a
// payment; leads to the upgrade form or to share-to-earn.
class KXExperienceLeakViewController : public KXMallViewBaseController {
    FND_CREATE(KXExperienceLeakViewController)
public:
    KXExperienceLeakViewController() = default;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void cancelAction();
    void goAction();
    void pushViewControllerThenRemoveSelf(const std::shared_ptr<ui::ViewController>& vc);
    void didSelectLinkWithURL(const std::string& url);
};
