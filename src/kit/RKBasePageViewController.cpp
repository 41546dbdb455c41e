/*
 * Runs a pager over a fixed row of content controllers. Installing the row hooks up each
 * controller's callbacks and shows the first page; after that the pager asks for the neighbours of
 * a page and reports finished swipes. Position in contentControllers is what links these steps,
 * and currentIdx follows it both for swipes and for jumps made in code.
 */
#include "kit/RKBasePageViewController.h"

// Creates the pager on first use. pager_ is set before view() is called, so code run by view()
// that asks for the pager gets this one and not a second. It needs shared_from_this, so it cannot
// be called from a constructor.
const std::shared_ptr<ui::PageViewController>& RKBasePageViewController::pageController() {
    if (!pager_) {
        pager_ = ui::PageViewController::create();
        pager_->dataSource = std::static_pointer_cast<RKBasePageViewController>(shared_from_this());
        pager_->delegate = std::static_pointer_cast<RKBasePageViewController>(shared_from_this());
        addChildViewController(pager_);
        view()->addSubview(pager_->view());
    }
    return pager_;
}

void RKBasePageViewController::setPageContent(const gfx::Rect& rect) {
    pageContent = rect;
    pageController()->view()->setFrame(rect);
}

void RKBasePageViewController::setContentControllers(
    const std::vector<std::shared_ptr<RKPageContentViewController>>& controllers) {
    // The row starts out empty, so without installed_ a first call with an empty list would look
    // unchanged and the blank page would not be set.
    if (installed_ && controllers == contentControllers) return;
    installed_ = true;
    contentControllers = controllers;
    if (controllers.empty()) {
        pageController()->setViewControllers({ui::ViewController::create()},
                                             ui::PageViewControllerNavigationDirection::Forward, false);
        return;
    }
    // The controllers are held by this object and hold the callbacks, so a strong pointer in them
    // would form a cycle and keep both alive.
    std::weak_ptr<RKBasePageViewController> weak =
        std::static_pointer_cast<RKBasePageViewController>(shared_from_this());
    for (size_t i = 0; i < controllers.size(); ++i) {
        auto& c = controllers[i];
        int index = static_cast<int>(i);
        // A callback the controller already has is left in place, and then that handler runs
        // instead of the hook.
        if (!c->viewDidLoadCallback)
            c->viewDidLoadCallback = [weak, index] {
                if (auto self = weak.lock()) self->contentControllerAtIndexDidLoad(index);
            };
        if (!c->viewWillAppearCallback)
            c->viewWillAppearCallback = [weak, index] {
                if (auto self = weak.lock()) self->contentControllerAtIndexWillAppear(index);
            };
        if (!c->viewWillDisapearCallback)
            c->viewWillDisapearCallback = [weak, index] {
                if (auto self = weak.lock()) self->contentControllerAtIndexWillDisappear(index);
            };
    }
    pageController()->setViewControllers({controllers.front()}, ui::PageViewControllerNavigationDirection::Forward,
                                         false);
}

// Ignores the present index and any outside the row. The direction is worked out before currentIdx
// changes: going from 2 to 0 animates in reverse.
void RKBasePageViewController::setCurrentIdx(int idx) {
    if (idx < 0 || idx == currentIdx || idx >= static_cast<int>(contentControllers.size())) return;
    auto direction = currentIdx >= idx ? ui::PageViewControllerNavigationDirection::Reverse
                                       : ui::PageViewControllerNavigationDirection::Forward;
    pageController()->setViewControllers({contentControllers[static_cast<size_t>(idx)]}, direction, true);
    currentIdx = idx;
}

// Compares addresses, and gives -1 for a controller outside the row, such as the blank page.
int RKBasePageViewController::indexOf(const ui::ViewController& vc) const {
    for (size_t i = 0; i < contentControllers.size(); ++i)
        if (contentControllers[i].get() == &vc) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<ui::ViewController> RKBasePageViewController::viewControllerBeforeViewController(
    ui::PageViewController&, ui::ViewController& vc) {
    int i = indexOf(vc);
    // Null means no page on that side; it covers both the first page and an unknown controller.
    if (i <= 0) return nullptr;
    return contentControllers[static_cast<size_t>(i - 1)];
}

std::shared_ptr<ui::ViewController> RKBasePageViewController::viewControllerAfterViewController(
    ui::PageViewController&, ui::ViewController& vc) {
    int i = indexOf(vc);
    if (i < 0 || i + 1 >= static_cast<int>(contentControllers.size())) return nullptr;
    return contentControllers[static_cast<size_t>(i + 1)];
}

void RKBasePageViewController::didFinishAnimating(ui::PageViewController& pager, bool,
                                                  const std::vector<std::shared_ptr<ui::ViewController>>&,
                                                  bool completed) {
    // A swipe that was not completed leaves the index and the hook untouched.
    if (!completed || pager.viewControllers().empty()) return;
    int i = indexOf(*pager.viewControllers().front());
    if (i < 0) return;
    currentIdx = i;
    didShowControllerAtIndex(i);
}
