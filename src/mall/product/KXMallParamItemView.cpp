/*
 * Draws one option as a stretched background under a title and swaps that background when the
 * selection changes. Taps go to whoever adds an action; the view does not select itself.
 */
#include "mall/product/KXMallParamItemView.h"

#include "kit/KitImages.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
gfx::Image paramItemBackground(bool selected) {
    return kitImage(selected ? "goods_parma_bg_select" : "goods_parma_bg_normal").stretchable(4, 8);
}
}  // namespace

KXMallParamItemView::KXMallParamItemView(const gfx::Rect& frame, const std::string& desc, const gfx::Font& font)
    : ui::Control(frame) {
    bg_ = ui::ImageView::create(bounds());
    bg_->setImage(paramItemBackground(false));
    // Both children let touches through, so that the control gets the tap.
    bg_->userInteractionEnabled = false;
    addSubview(bg_);
    title_ = ui::Label::create(bounds());
    title_->setTextAlignment(gfx::TextAlignment::Center);
    title_->setFont(font);
    title_->setTextColor(gfx::Color::whiteLevel(0.6));
    title_->setText(desc);
    title_->userInteractionEnabled = false;
    addSubview(title_);
}

void KXMallParamItemView::setIsSelected(bool selected) {
    // Starts as false, matching the normal background set in the constructor, so a first call with
    // false counts no swap.
    if (selected == isSelected_) return;
    isSelected_ = selected;
    ++swaps_;
    bg_->setImage(paramItemBackground(selected));
}
