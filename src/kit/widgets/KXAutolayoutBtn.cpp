/*
 * Keeps a title and a picture as plain values and copies them into a label and an image view at
 * each layout. Both views are made on first request, so a part the owner never asks for is never
 * shown. Touches are turned directly into control events, without tracking where the finger is.
 */
#include "kit/widgets/KXAutolayoutBtn.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<KXAutolayoutBtn> KXAutolayoutBtn::createWithTitleImage(const std::string& title,
                                                                       const gfx::Image& image) {
    return createWithTitleImageSelectedImage(title, image, {});
}

std::shared_ptr<KXAutolayoutBtn> KXAutolayoutBtn::createWithTitleImageSelectedImage(const std::string& title,
                                                                                    const gfx::Image& image,
                                                                                    const gfx::Image& selected) {
    auto b = std::make_shared<KXAutolayoutBtn>();
    b->title = title;
    b->image = image;
    b->selectImage = selected;
    return b;
}

const std::shared_ptr<ui::Label>& KXAutolayoutBtn::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = ui::Label::create();
        // The label must not take touches itself, so that they land on the control, which turns
        // them into events; the picture does the same.
        titleLabel_->userInteractionEnabled = false;
        addSubview(titleLabel_);
    }
    return titleLabel_;
}

const std::shared_ptr<ui::ImageView>& KXAutolayoutBtn::imageView() {
    if (!imageView_) {
        imageView_ = ui::ImageView::create();
        imageView_->userInteractionEnabled = false;
        addSubview(imageView_);
    }
    return imageView_;
}

void KXAutolayoutBtn::layoutSubviews() {
    ui::Control::layoutSubviews();
    // Text set straight on the label is overwritten here, so change the title member instead; the
    // new value shows at the next layout. No title gives an empty label.
    if (titleLabel_) titleLabel_->setText(title.value_or(""));
    if (imageView_) imageView_->setImage(image);
}

void KXAutolayoutBtn::touchesBegan(const ui::Touches&, const ui::Event&) {
    sendActionsForControlEvents(ui::ControlEvent::TouchDown);
}

void KXAutolayoutBtn::touchesEnded(const ui::Touches&, const ui::Event&) {
    // A handler may drop the last outside reference to this button, so it is held until the events
    // are sent.
    auto keep = self<KXAutolayoutBtn>();
    sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
}
