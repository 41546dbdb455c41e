#pragma once
#include <memory>

#include "platform/ui/Control.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The product tile of the product lists. Stands in until the product list lands: picture, name
// and price of a list entry or a home item; a tap sends touch-up-inside.
class KXMallProductView : public ui::Control {
    FND_CREATE(KXMallProductView)
public:
    explicit KXMallProductView(const gfx::Rect& frame = {});

    const std::shared_ptr<fnd::Object>& data() const { return data_; }
    void setData(const std::shared_ptr<fnd::Object>& data);

    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::Label> titleLabel, priceLabel;

private:
    std::shared_ptr<fnd::Object> data_;
};
