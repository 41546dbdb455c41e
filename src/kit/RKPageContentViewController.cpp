/*
 * Forwards life-cycle moments to optional callbacks, each after the base class has done its part,
 * so a callback finds that work finished.
 */
#include "kit/RKPageContentViewController.h"

#include "platform/ui/View.h"

void RKPageContentViewController::willMoveToParentViewController(ui::ViewController* parent) {
    KXMallViewBaseController::willMoveToParentViewController(parent);
    // Fills the parent's bounds when added; a null parent, meaning removal, gives an empty frame.
    view()->setFrame(parent ? parent->view()->bounds() : gfx::Rect{});
}

void RKPageContentViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    if (viewDidLoadCallback) viewDidLoadCallback();
}

void RKPageContentViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    if (viewWillAppearCallback) viewWillAppearCallback();
}

void RKPageContentViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    if (viewWillDisapearCallback) viewWillDisapearCallback();
}
