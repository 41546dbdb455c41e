#pragma once
#include <cstdint>
#include <memory>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "platform/ui/CollectionViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A category tile: style 0 lays the picture on the right (wide rows), any
// other style under the title (tall rows).
class KXMallHomeCategoryCollectionCell : public ui::CollectionViewCell {
    FND_CREATE(KXMallHomeCategoryCollectionCell)
public:
    KXMallHomeCategoryCollectionCell();
    const std::shared_ptr<KXMallHomeItem>& item() const { return item_; }
    void setItem(const std::shared_ptr<KXMallHomeItem>& item);
    uint64_t style() const { return style_; }
    void setStyle(uint64_t style);
    std::shared_ptr<ui::Label> titleLab, descLab;
    std::shared_ptr<ui::ImageView> icon;
    void layoutSubviews() override;

private:
    std::shared_ptr<KXMallHomeItem> item_;
    uint64_t style_ = 3;
    std::shared_ptr<ui::View> right_, bottom_;
};
