/*
 * Declares a tappable tile that shows one home item and keeps it for whoever handles the tap.
 */
#pragma once
#include <memory>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "platform/ui/Control.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One product tile of the preferential row: picture, name, price.
class KXMallMainTileView : public ui::Control {
    FND_CREATE(KXMallMainTileView)
public:
    explicit KXMallMainTileView(const gfx::Rect& frame = {});
    // Compares pointers, so an item changed in place and passed again is not shown anew; null
    // empties the tile.
    void setItem(const std::shared_ptr<KXMallHomeItem>& item);
    const std::shared_ptr<KXMallHomeItem>& item() const { return item_; }
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::Label> descLab, priceLab;
    void layoutSubviews() override;

private:
    std::shared_ptr<KXMallHomeItem> item_;
};
