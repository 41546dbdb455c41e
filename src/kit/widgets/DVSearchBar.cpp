#include "kit/widgets/DVSearchBar.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"

void DVSearchBar::setCustomBackgroundImage(const gfx::Image& image) {
    // The platform bar has no background picture of its own: one image view at the back serves.
    if (!background_) {
        background_ = ui::ImageView::create(bounds());
        background_->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
        background_->userInteractionEnabled = false;
        insertSubviewAt(background_, 0);
    }
    background_->setImage(image);
}

void DVSearchBar::setSearchBarLeftView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    auto& field = textField();
    if (!field) return;
    field->leftView = view;
    field->leftViewMode = ui::TextFieldViewMode::Always;
    field->setNeedsLayout();
}
