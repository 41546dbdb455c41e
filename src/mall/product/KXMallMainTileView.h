#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A picture tile with a description and a price; its owner fills the parts.
class KXMallMainTileView : public ui::View {
    FND_CREATE(KXMallMainTileView)
public:
    explicit KXMallMainTileView(const gfx::Rect& frame = {});
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::Label> descLab, priceLab;
};
