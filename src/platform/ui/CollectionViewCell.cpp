/*
 * Keeps a cell's layers stacked: the background at the back, the selected background above it
 * while the cell is selected, and the content on top. The setters change the subview tree, and
 * layoutSubviews() stretches the layers to the cell's bounds.
 */
#include "platform/ui/CollectionViewCell.h"

namespace ui {

CollectionViewCell::CollectionViewCell(std::string reuseIdentifier)
    : CollectionReusableView(std::move(reuseIdentifier)) {
    contentView_ = View::create();
    addSubview(contentView_);
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> v) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(v);
    if (backgroundView_) insertSubviewAt(backgroundView_, 0);
    setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> v) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(v);
    // Applies the unchanged state again so that a view given to an already selected cell appears
    // at once; with a null view it just returns early.
    setSelected(selected_);
}

void CollectionViewCell::setSelected(bool s) {
    selected_ = s;
    if (!selectedBackgroundView_) return;
    if (s)
        insertSubviewBelow(selectedBackgroundView_, contentView_.get());
    else
        selectedBackgroundView_->removeFromSuperview();
    setNeedsLayout();
}

void CollectionViewCell::layoutSubviews() {
    View::layoutSubviews();
    gfx::Rect b = bounds();
    contentView_->setFrame(b);
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
}

}  // namespace ui
