/*
 * Pages through view controllers in a scroll view that holds at most three slots, rebuilt around
 * the current page each time movement ends. visible_ holds the current page, and before_ and
 * after_ are asked afresh from the data source by arrange(). A swipe ends in settle(), which picks
 * the new page from the scroll offset; a call to setViewControllers either swaps pages at once or
 * slides between two temporary slots and finishes in scrollViewDidEndScrollingAnimation. While
 * animating_ is set, layout passes and settle() leave the slots alone.
 */
#include "platform/ui/PageViewController.h"

#include <algorithm>

namespace ui {

void PageViewController::loadView() {
    ViewController::loadView();
    scroll_ = std::make_shared<ScrollView>(view()->bounds());
    scroll_->pagingEnabled = true;
    scroll_->bounces = false;
    scroll_->showsHorizontalScrollIndicator = false;
    scroll_->showsVerticalScrollIndicator = false;
    scroll_->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
    // The pointer is cast down to this class before going across to its delegate base.
    // shared_from_this needs the controller to be owned by a shared_ptr already, as create()
    // ensures, and the weak pointer keeps the scroll view from owning its controller.
    scroll_->setDelegate(std::weak_ptr<ScrollViewDelegate>(std::static_pointer_cast<ScrollViewDelegate>(
        std::static_pointer_cast<PageViewController>(shared_from_this()))));
    view()->addSubview(scroll_);
}

void PageViewController::viewDidLayoutSubviews() {
    // arrange() resets the content offset, which would cut short a drag, a deceleration or a
    // running slide.
    if (!scroll_ || scroll_->isDragging() || scroll_->isDecelerating() || animating_) return;
    arrange();
}

std::vector<std::shared_ptr<ViewController>> PageViewController::appearanceChildren() {
    // The neighbours are child controllers too but lie outside the visible slot, so the current
    // page alone is reported.
    if (visible_.empty()) return {};
    return {visible_.front()};
}

void PageViewController::show(const std::shared_ptr<ViewController>& vc, int slot) {
    if (!vc) return;
    auto b = scroll_->bounds();
    if (vc->parentViewController().get() != this) addChildViewController(vc);
    auto v = vc->view();
    v->setFrame({b.width() * slot, 0, b.width(), b.height()});
    if (v->superview().get() != scroll_.get()) scroll_->addSubview(v);
}

void PageViewController::drop(const std::shared_ptr<ViewController>& vc) {
    if (!vc) return;
    // The current page is kept whatever the caller asks, so visible_ has to be updated before an
    // outgoing page can be dropped.
    if (!visible_.empty() && vc == visible_.front()) return;
    if (vc->isViewLoaded()) vc->view()->removeFromSuperview();
    if (vc->parentViewController().get() == this) vc->removeFromParentViewController();
}

// Lays the current page in the middle slot with its neighbours on either side.
void PageViewController::arrange() {
    if (!scroll_) return;
    auto old = std::vector<std::shared_ptr<ViewController>>{before_, after_};
    auto current = visible_.empty() ? nullptr : visible_.front();
    auto src = dataSource.lock();
    before_ = current && src ? src->viewControllerBeforeViewController(*this, *current) : nullptr;
    after_ = current && src ? src->viewControllerAfterViewController(*this, *current) : nullptr;
    for (auto& o : old)
        if (o && o != before_ && o != after_) drop(o);
    // Also clears children that were in neither neighbour slot, such as the outgoing page after an
    // animated slide.
    auto children = childViewControllers();
    for (auto& child : children)
        if (child != current && child != before_ && child != after_) drop(child);
    double w = scroll_->bounds().width();
    // With no page before, the current one takes slot 0. At a width of 320, three pages give a
    // content width of 960 and an offset of 320; a first page with one after it gives 640 and 0.
    int slot = before_ ? 1 : 0;
    int slots = slot + (current ? 1 : 0) + (after_ ? 1 : 0);
    scroll_->setContentSize({w * std::max(slots, 1), scroll_->bounds().height()});
    if (before_) show(before_, 0);
    show(current, slot);
    if (after_) show(after_, slot + 1);
    scroll_->setContentOffset({w * slot, 0});
}

void PageViewController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers,
                                            PageViewControllerNavigationDirection direction, bool animated,
                                            std::function<void(bool)> completion) {
    // Forces the view to load, since scroll_ does not exist until loadView has run.
    view();
    auto old = visible_.empty() ? nullptr : visible_.front();
    auto next = controllers.empty() ? nullptr : controllers.front();
    bool appearing = isViewVisible() && old != next;
    if (appearing) {
        if (old) old->beginAppearanceTransition(false, animated);
        if (next) next->beginAppearanceTransition(true, animated);
    }
    double w = scroll_->bounds().width();
    if (animated && old && next && old != next && w > 0) {
        // Slide from the old page to the new one placed beside it, then lay the pages out afresh.
        scroll_->stopScrolling();
        // visible_ still names the old page here, so drop() would refuse it anyway. If the new
        // page was a neighbour it is dropped as well, and show() adds it back in its slide slot.
        auto children = childViewControllers();
        for (auto& child : children)
            if (child != old) drop(child);
        before_ = after_ = nullptr;
        bool forward = direction == PageViewControllerNavigationDirection::Forward;
        // Two slots are enough for the slide: forward runs from offset 0 to w, reverse from w to
        // 0.
        scroll_->setContentSize({w * 2, scroll_->bounds().height()});
        show(old, forward ? 0 : 1);
        show(next, forward ? 1 : 0);
        scroll_->setContentOffset({forward ? 0 : w, 0});
        visible_ = {next};
        animating_ = true;
        // Capturing both controllers keeps them alive until their appearance transitions have been
        // ended, even after arrange() lets the old one go.
        pendingCompletion_ = [old, appearing, next, completion](bool done) {
            if (appearing) {
                if (old) old->endAppearanceTransition();
                if (next) next->endAppearanceTransition();
            }
            if (completion) completion(done);
        };
        scroll_->setContentOffsetAnimated({forward ? w : 0, 0}, true);
        return;
    }
    visible_ = controllers.empty() ? std::vector<std::shared_ptr<ViewController>>{} : std::vector{controllers.front()};
    // The old page leaves before arrange() runs; if the data source names it as a neighbour, it is
    // added again there.
    if (old && old != next) {
        if (old->isViewLoaded()) old->view()->removeFromSuperview();
        if (old->parentViewController().get() == this) old->removeFromParentViewController();
    }
    arrange();
    if (appearing) {
        if (old) old->endAppearanceTransition();
        if (next) next->endAppearanceTransition();
    }
    if (completion) completion(true);
}

void PageViewController::scrollViewDidEndScrollingAnimation(ScrollView&) {
    if (!animating_) return;
    animating_ = false;
    arrange();
    // Moved out and cleared before the call, so a completion that starts another animated change
    // can store its own callback without losing it.
    auto done = std::move(pendingCompletion_);
    pendingCompletion_ = nullptr;
    if (done) done(true);
}

void PageViewController::scrollViewDidEndDragging(ScrollView&, bool willDecelerate) {
    if (!willDecelerate) settle(true);
}

void PageViewController::scrollViewDidEndDecelerating(ScrollView&) { settle(true); }

// A swipe came to rest: the page in view becomes the current one.
void PageViewController::settle(bool fromSwipe) {
    if (animating_ || visible_.empty()) return;
    double w = scroll_->bounds().width();
    if (w <= 0) return;
    // Rounds to the nearest slot. At a width of 320, an offset of 500 gives 2, the page after when
    // the current slot is 1, while 400 gives 1 and the page stays.
    int page = static_cast<int>(scroll_->contentOffset().x / w + 0.5);
    int currentSlot = before_ ? 1 : 0;
    auto previous = visible_;
    std::shared_ptr<ViewController> next;
    if (page < currentSlot) next = before_;
    if (page > currentSlot) next = after_;
    // Either the page did not change or there is no neighbour on that side: snap back and report
    // the swipe as not completed.
    if (!next) {
        scroll_->setContentOffset({w * currentSlot, 0});
        if (fromSwipe)
            if (auto d = delegate.lock()) d->didFinishAnimating(*this, true, previous, false);
        return;
    }
    auto old = previous.front();
    bool visible = isViewVisible();
    if (visible) {
        old->beginAppearanceTransition(false, false);
        next->beginAppearanceTransition(true, false);
    }
    // Must come before arrange(), which centres on visible_ and asks the data source for that
    // page's neighbours.
    visible_ = {next};
    arrange();
    if (visible) {
        old->endAppearanceTransition();
        next->endAppearanceTransition();
    }
    if (auto d = delegate.lock()) d->didFinishAnimating(*this, true, previous, true);
}

}  // namespace ui
