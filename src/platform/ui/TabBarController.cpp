/*
 * Swaps one child controller's view for another inside its own view. Each change notes the old
 * selection, updates the state and then calls showSelected(), which compares old and new. Until
 * the controller's own view is loaded only the state changes, and loadView() later puts in the
 * selected view.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/View.h"

namespace ui {

void TabBarController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& vcs) {
    auto old = selectedViewController();
    for (auto& t : tabs_) {
        // The old selection's view is left for showSelected(), which removes it between the
        // disappear calls.
        if (t->isViewLoaded() && t != old) t->view()->removeFromSuperview();
        t->removeFromParentViewController();
    }
    tabs_ = vcs;
    // Added after the old tabs are detached, so a controller in both lists ends up as a child
    // again.
    for (auto& t : tabs_) addChildViewController(t);
    selected_ = tabs_.empty() ? -1 : 0;
    showSelected(old);
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    if (selected_ < 0 || selected_ >= static_cast<int>(tabs_.size())) return nullptr;
    return tabs_[static_cast<size_t>(selected_)];
}

void TabBarController::setSelectedIndex(int index) {
    if (index < 0 || index >= static_cast<int>(tabs_.size()) || index == selected_) return;
    auto old = selectedViewController();
    selected_ = index;
    showSelected(old);
}

bool TabBarController::selectFromUser(int index) {
    if (index < 0 || index >= static_cast<int>(tabs_.size())) return false;
    // A shared copy keeps the controller alive even if the delegate replaces the tabs.
    auto vc = tabs_[static_cast<size_t>(index)];
    auto d = delegate.lock();
    if (d && !d->shouldSelectViewController(*this, *vc)) return false;
    setSelectedIndex(index);
    // Also reported when the tab was already selected, where setSelectedIndex() does nothing. Code
    // that calls setSelectedIndex() directly does not involve the delegate.
    if (d) d->didSelectViewController(*this, *vc);
    return true;
}

std::vector<std::shared_ptr<ViewController>> TabBarController::appearanceChildren() {
    // Only the selected tab is listed, since just one tab's view is shown at a time.
    if (auto s = selectedViewController()) return {s};
    return {};
}

void TabBarController::showSelected(const std::shared_ptr<ViewController>& old) {
    auto now = selectedViewController();
    if (!isViewLoaded() || old == now) return;
    bool visible = isViewVisible();
    if (now) now->view()->setFrame(view()->bounds());
    // The transitions begin before the views change and end after it. An off-screen controller
    // sends none of these calls.
    if (visible) {
        if (old) old->beginAppearanceTransition(false, false);
        if (now) now->beginAppearanceTransition(true, false);
    }
    if (old && old->isViewLoaded()) old->view()->removeFromSuperview();
    if (now) {
        // The new view goes beneath the overlay so that the app's bar stays visible; an overlay
        // placed elsewhere is ignored.
        if (overlayView && overlayView->superview() == view())
            view()->insertSubviewBelow(now->view(), overlayView.get());
        else
            view()->addSubview(now->view());
    }
    if (visible) {
        if (old) old->endAppearanceTransition();
        if (now) now->endAppearanceTransition();
    }
}

void TabBarController::loadView() {
    ViewController::loadView();
    if (auto s = selectedViewController()) {
        s->view()->setFrame(view()->bounds());
        view()->addSubview(s->view());
    }
}

void TabBarController::viewDidLayoutSubviews() {
    if (auto s = selectedViewController(); s && s->isViewLoaded()) s->view()->setFrame(view()->bounds());
}

}  // namespace ui
