/*
 * Declares a cell whose setItem fills three public subviews from one shared item and whose layout
 * stacks them.
 */
#pragma once
#include <memory>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "platform/ui/CollectionViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One recommended product: picture, name, price with cash coupons.
class KXMallHomeProductCollectionCell : public ui::CollectionViewCell {
    FND_CREATE(KXMallHomeProductCollectionCell)
public:
    KXMallHomeProductCollectionCell();
    const std::shared_ptr<KXMallHomeItem>& item() const { return item_; }
    void setItem(const std::shared_ptr<KXMallHomeItem>& item);
    std::shared_ptr<ui::ImageView> productImg;
    std::shared_ptr<ui::Label> nameLab, priceLab;
    void layoutSubviews() override;

private:
    // Kept to recognise a repeated item by its pointer; null at first, so an opening call with
    // null changes nothing.
    std::shared_ptr<KXMallHomeItem> item_;
};
