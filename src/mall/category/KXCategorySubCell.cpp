/*
 * Fills a table row with a tile grid and turns a tapped tile back into its category. A tap comes
 * back as a position in the list last given to the grid, so shown_ and the grid's items must stay
 * equal.
 */
#include "mall/category/KXCategorySubCell.h"

#include "HttpKit/Mall/KXMallCategoryInfo.h"

// The grid is attached here, not in the constructor, because its delegate link needs a shared_ptr
// to the finished cell. setCategory and layoutSubviews use contentCateView unchecked, so cells
// must come from create.
std::shared_ptr<KXCategorySubCell> KXCategorySubCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<KXCategorySubCell>(reuseIdentifier);
    cell->contentCateView = KXCategorySubContentView::create(cell->contentView()->bounds());
    cell->contentCateView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    cell->contentCateView->setDelegate(std::static_pointer_cast<KXCategorySubContentViewDelegate>(cell));
    cell->contentView()->addSubview(cell->contentCateView);
    return cell;
}

KXCategorySubCell::KXCategorySubCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
}

void KXCategorySubCell::setCategory(const std::shared_ptr<KXMallCategoryInfo>& node) {
    if (node == category) return;
    category = node;
    shown_.clear();
    if (node) {
        if (node->subcategories.empty())
            shown_.push_back(node);
        else
            shown_ = node->subcategories;
    }
    contentCateView->setItems(shown_);
    contentCateView->setNeedsDisplay();
}

void KXCategorySubCell::contentViewDidSelectAtIndex(int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(shown_.size())) return;
    // For a category without children, index 0 passes on the category itself.
    if (auto d = delegate.lock()) d->didSelectSubCategoryAtIndex(shown_[static_cast<size_t>(index)], index);
}

void KXCategorySubCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    contentCateView->setFrame(contentView()->bounds());
}
