#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
}

// One column of the hot row: a title picture over the item's picture.
class KXChannelHotCellView : public ui::View {
public:
    static std::shared_ptr<KXChannelHotCellView> create(const gfx::Rect& frame = {});
    explicit KXChannelHotCellView(const gfx::Rect& frame);
    std::shared_ptr<ui::ImageView> title, content;
    void layoutSubviews() override;
};
