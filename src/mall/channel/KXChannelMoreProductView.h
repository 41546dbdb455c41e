#pragma once
#include <memory>

#include "platform/ui/Control.h"

class KXMallChannelGoods;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One goods tile of a channel: picture, name in up to two lines and the price with cash coupons.
class KXChannelMoreProductView : public ui::Control {
public:
    static std::shared_ptr<KXChannelMoreProductView> create(const gfx::Rect& frame = {});
    explicit KXChannelMoreProductView(const gfx::Rect& frame);

    std::shared_ptr<KXMallChannelGoods> item;
    std::shared_ptr<ui::ImageView> productImg;
    std::shared_ptr<ui::Label> nameLab, priceLab;

    void setItem(const std::shared_ptr<KXMallChannelGoods>& goods);
    void layoutSubviews() override;
};
