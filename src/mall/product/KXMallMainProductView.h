#pragma once
#include <memory>

#include "platform/ui/Control.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The product tile of the product detail's further-products row: picture, name, price and
// coupons of a home item or a product list entry, over a dashed rule.
class KXMallMainProductView : public ui::Control {
    FND_CREATE(KXMallMainProductView)
public:
    explicit KXMallMainProductView(const gfx::Rect& frame = {});

    const std::shared_ptr<fnd::Object>& data() const { return data_; }
    // A home item or a list entry; any other object changes nothing on screen.
    void setData(const std::shared_ptr<fnd::Object>& data);

    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::Label> nameLabel, priceLabel, pointLabel;

    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;

private:
    std::shared_ptr<fnd::Object> data_;
};
