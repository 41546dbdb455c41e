/*
 * Shows a menu over a dimmed screen and runs it from appearance to removal. The factory stacks the
 * items in backgroundView and routes their taps to selectItem, which moves the highlight, tells
 * the delegate and calls dismiss. Showing attaches the view to the key window and animates two
 * layers: its own for the dimming and backgroundView's for the panel. Dismissing plays the reverse
 * animations and detaches the view when they finish. preIndex remembers the chosen tag between
 * these steps.
 */
#include "kit/widgets/RWPopoverView.h"

#include <cmath>

#include "kit/MainScreen.h"
#include "kit/widgets/RWPopoverItem.h"
#include "platform/ca/Animation.h"
#include "platform/ca/Layer.h"
#include "platform/ca/Transaction.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Window.h"

namespace popover {

std::shared_ptr<ca::Animation> dimming(double fromAlpha, double toAlpha) {
    auto a = ca::BasicAnimation::create("backgroundColor");
    a->fromValue = gfx::Color::black().withAlpha(fromAlpha);
    a->toValue = gfx::Color::black().withAlpha(toAlpha);
    // The layer's own colour is never changed, so the end value must be held by the animation;
    // otherwise the dimming would vanish as soon as it finished.
    a->removedOnCompletion = false;
    a->fillMode = ca::FillMode::Both;
    return a;
}

std::shared_ptr<ca::Animation> panel(bool show) {
    gfx::Transform3D perspective;
    // This is -1/500, which puts the viewer 500 pt away; without it the tilt would show as plain
    // flattening, with no depth.
    perspective.m34 = -0.002;
    gfx::Transform3D tilted = perspective.rotated(-gfx::kPi / 6, 1, 0, 0);
    // Describes each property once as a hidden and a shown value and swaps them by direction:
    // scale runs 0.9 to 1.0 when showing and 1.0 to 0.9 when leaving.
    auto part = [&](const char* key, ca::AnimValue hidden, ca::AnimValue shown) {
        auto a = ca::BasicAnimation::create(key);
        a->fromValue = show ? hidden : shown;
        a->toValue = show ? shown : hidden;
        return a;
    };
    auto group = ca::AnimationGroup::create();
    group->animations = {part("transform", tilted, gfx::Transform3D()), part("transform.scale", 0.9, 1.0),
                         part("transform.translation.y", 50.0, 0.0), part("opacity", 0.0, 1.0)};
    // Held at the end so that a leaving panel stays hidden until the completion block in dismiss
    // takes the view away.
    group->removedOnCompletion = false;
    group->fillMode = ca::FillMode::Both;
    return group;
}

}  // namespace popover

std::shared_ptr<RWPopoverView> RWPopoverView::createWithPointBgImagePopoverItem(
    gfx::Point point, const gfx::Image& bgImage, const std::vector<std::shared_ptr<RWPopoverItem>>& items) {
    auto v = std::make_shared<RWPopoverView>();
    v->backgroundView = ui::ImageView::create(bgImage);
    // The popover holds the items and the items hold their handlers, so a strong capture would
    // make a cycle that keeps the popover alive.
    std::weak_ptr<RWPopoverView> weak = v;
    double offset = 0;
    for (auto& item : items) {
        // Only y is replaced. Three items 40 high land at 0, 40 and 80, and the background becomes
        // 127 high with its 7 pt bottom edge.
        gfx::Rect f = item->frame();
        item->setFrame({f.x(), offset, f.width(), f.height()});
        offset += f.height();
        item->addTarget(
            v,
            [weak](ui::Control& c) {
                // The cast holds because this handler is attached to nothing but RWPopoverItem
                // controls.
                if (auto self = weak.lock()) self->selectItem(static_cast<RWPopoverItem&>(c));
            },
            ui::ControlEvent::TouchUpInside);
        v->backgroundView->addSubview(item);
    }
    // Touches reach the items through this view, so it has to accept them.
    v->backgroundView->userInteractionEnabled = true;
    // The last item sets the menu's width; an empty list gives a width of 0.
    double width = items.empty() ? 0 : items.back()->frame().width();
    v->backgroundView->setFrame({point.x, point.y, width, offset + 7});
    v->addSubview(v->backgroundView);
    v->items = items;
    return v;
}

RWPopoverView::RWPopoverView() : ui::View(MainScreen::bounds()) {}

void RWPopoverView::setSelectImage(const gfx::Image& image) {
    selectImage = image;
    // An image set before the view exists is picked up when selectImageView() creates it.
    if (selectImageView_) selectImageView_->setImage(image);
}

const std::shared_ptr<ui::ImageView>& RWPopoverView::selectImageView() {
    if (!selectImageView_) {
        selectImageView_ = ui::ImageView::create(gfx::Rect{0, 0, backgroundView->frame().width(), 40});
        selectImageView_->setImage(selectImage);
        // Index 0 puts the picture behind the items, so their titles stay readable on top of it.
        // backgroundView must already be set, as the factory does.
        backgroundView->insertSubviewAt(selectImageView_, 0);
    }
    return selectImageView_;
}

std::shared_ptr<RWPopoverItem> RWPopoverView::itemWithTag(int tag) const {
    for (auto& item : items)
        if (item->tag == tag) return item;
    return nullptr;
}

// Preselects an item without telling the delegate or dismissing. The tag is stored so that the
// next selectItem can deselect this item.
void RWPopoverView::setCurrentSelectItem(int tag) {
    preIndex = tag;
    if (auto item = itemWithTag(tag)) {
        item->setSelected(true);
        selectImageView()->setCenter(item->center());
    }
}

void RWPopoverView::selectItem(RWPopoverItem& item) {
    // The delegate may drop its last reference to the popover in its callback, and dismiss still
    // has to run afterwards.
    auto keep = std::static_pointer_cast<RWPopoverView>(self<ui::View>());
    // Deselecting comes first, so choosing the same item again leaves it selected. A preIndex of
    // -1 means that nothing has been chosen.
    if (preIndex >= 0)
        if (auto old = itemWithTag(preIndex)) old->setSelected(false);
    preIndex = item.tag;
    item.setSelected(true);
    if (selectImage) selectImageView()->setCenter(item.center());
    if (auto d = delegate.lock()) d->popoverDidSelectItem(item);
    dismiss();
}

void RWPopoverView::showWithAnimation(bool) {
    // A popover that already has a parent is not attached twice, though its animations are started
    // again.
    if (!superview())
        if (auto w = MainScreen::keyWindow()) {
            w->addSubview(self<ui::View>());
            // The callback holds the popover weakly and does nothing once it is gone.
            ui::addOverlayToShownScreen(self<ui::View>(), [weak = weakSelf<RWPopoverView>()] {
                if (auto s = weak.lock()) s->dismiss();
            });
        }
    ca::Transaction::begin();
    ca::Transaction::setAnimationDuration(0.2);
    ca::Transaction::setAnimationTimingFunction(ca::TimingFunction::easeOut());
    layer()->addAnimation(dimingAnimation(), "diming");
    backgroundView->layer()->addAnimation(showMenuAnimation(), "showMenu");
    ca::Transaction::commit();
}

void RWPopoverView::dismiss() {
    if (!superview()) return;
    auto keep = std::static_pointer_cast<RWPopoverView>(self<ui::View>());
    // Sent before the leaving animation starts, so the popover still has its parent when the
    // delegate hears of it.
    if (auto d = delegate.lock()) d->popoverDidHidden();
    std::weak_ptr<RWPopoverView> weak = keep;
    ca::Transaction::begin();
    ca::Transaction::setAnimationDuration(0.2);
    ca::Transaction::setAnimationTimingFunction(ca::TimingFunction::easeIn());
    // Set before the animations are added because, as in Core Animation, the block covers those
    // added after it. Removing the view any earlier would cut the animation short.
    ca::Transaction::setCompletionBlock([weak] {
        if (auto self = weak.lock()) self->removeFromSuperview();
    });
    layer()->addAnimation(lightingAnimation(), "lighting");
    backgroundView->layer()->addAnimation(dismissMenuAnimation(), "dismissMenu");
    ca::Transaction::commit();
}

void RWPopoverView::addItemWithView(const std::shared_ptr<ui::View>& view) {
    gfx::Rect bg = backgroundView->frame();
    gfx::Rect f = view->frame();
    // Below the items, with 2 pt above and below it.
    view->setFrame({4, bg.height() - 7 + 2, f.width(), f.height()});
    backgroundView->addSubview(view);
    backgroundView->setFrame({bg.x(), bg.y(), bg.width(), bg.height() + f.height() + 4});
}

std::shared_ptr<ca::Animation> RWPopoverView::dimingAnimation() {
    // Built on first use and reused on later shows, as are the three animations below.
    if (!diming_) diming_ = popover::dimming(0, 0.4);
    return diming_;
}
std::shared_ptr<ca::Animation> RWPopoverView::lightingAnimation() {
    if (!lighting_) lighting_ = popover::dimming(0.4, 0);
    return lighting_;
}
std::shared_ptr<ca::Animation> RWPopoverView::showMenuAnimation() {
    if (!showMenu_) showMenu_ = popover::panel(true);
    return showMenu_;
}
std::shared_ptr<ca::Animation> RWPopoverView::dismissMenuAnimation() {
    if (!dismissMenu_) dismissMenu_ = popover::panel(false);
    return dismissMenu_;
}

// A touch that no item takes closes the menu with no selection, so the delegate gets
// popoverDidHidden alone.
void RWPopoverView::touchesBegan(const ui::Touches&, const ui::Event&) { dismiss(); }
