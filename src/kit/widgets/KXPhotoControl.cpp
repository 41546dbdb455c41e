/*
 * Shows either a placeholder or a photo in one image view, with a delete badge over its corner.
 * setPhoto switches between the two states, and touchesEnded finds which of the two image views
 * was hit and runs the matching action.
 */
#include "kit/widgets/KXPhotoControl.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Touch.h"

std::shared_ptr<KXPhotoControl> KXPhotoControl::create(const gfx::Rect& frame) {
    return std::make_shared<KXPhotoControl>(frame);
}

KXPhotoControl::KXPhotoControl(const gfx::Rect& frame) : ui::View(frame) {
    contentView = ui::ImageView::create();
    contentView->userInteractionEnabled = true;
    addSubview(contentView);
    deleteView = ui::ImageView::create(gfx::imageNamed("photo_delete"));
    deleteView->userInteractionEnabled = true;
    deleteView->setContentMode(ui::ContentMode::Center);
    deleteView->setHidden(true);
    addSubview(deleteView);
    enable_ = true;
    setNeedsLayout();
}

void KXPhotoControl::addTargetForTouchAction(const std::weak_ptr<void>& target, Action action) {
    // The target serves only as a sign of life: once it has expired the action no longer runs. A
    // second call replaces the first pair.
    touchTarget_ = target;
    touchAction_ = std::move(action);
}

void KXPhotoControl::addTargetForDeleteAction(const std::weak_ptr<void>& target, Action action) {
    deleteTarget_ = target;
    deleteAction_ = std::move(action);
}

void KXPhotoControl::setNormalImage(const gfx::Image& image) {
    normalImage_ = image;
    contentView->setImage(image);
}

void KXPhotoControl::setPhoto(const gfx::Image& photo) {
    photo_ = photo;
    if (photo) {
        contentView->setImage(photo);
        deleteView->setHidden(false);
        // With interaction off, hit testing passes over the picture, so a filled slot responds
        // only at its badge.
        contentView->userInteractionEnabled = false;
    } else {
        contentView->setImage(normalImage_);
        deleteView->setHidden(true);
        contentView->userInteractionEnabled = true;
    }
}

void KXPhotoControl::setEnable(bool e) {
    if (e == enable_) return;
    enable_ = e;
    userInteractionEnabled = e;
}

void KXPhotoControl::layoutSubviews() {
    ui::View::layoutSubviews();
    double w = frame().width();
    // At width 100 the picture fills (0, 15) to (85, 100) and the badge (70, 0) to (100, 30),
    // which centres the badge on the picture's top right corner. Only the width counts, so the
    // slot should be square.
    contentView->setFrame({0, 15, w - 15, w - 15});
    deleteView->setFrame({w - 30, 0, 30, 30});
}

void KXPhotoControl::touchesEnded(const ui::Touches& touches, const ui::Event&) {
    // An action may remove this slot from its parent, so a reference is held until the method
    // returns.
    auto keep = std::static_pointer_cast<KXPhotoControl>(self<ui::View>());
    gfx::Point p = touches.front()->locationInView(this);
    auto hit = hitTest(p);
    if (hit == contentView) {
        if (!touchTarget_.expired() && touchAction_) touchAction_(*this);
    } else if (hit == deleteView) {
        if (!deleteTarget_.expired() && deleteAction_) deleteAction_(*this);
    }
}
