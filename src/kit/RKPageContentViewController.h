#pragma once
#include <functional>

#include "kit/KXMallViewBaseController.h"

// A screen hosted as one page of a paging container; reports its life-cycle moments through blocks.
class RKPageContentViewController : public KXMallViewBaseController {
    FND_CREATE(RKPageContentViewController)
public:
    using KXMallViewBaseController::KXMallViewBaseController;

    std::function<void()> viewDidLoadCallback;
    std::function<void()> viewWillAppearCallback;
    std::function<void()> viewWillDisapearCallback;

    void willMoveToParentViewController(ui::ViewController* parent) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};
