/*
 * Declares a tappable tile that keeps the product it shows, so that a tap handler can read the
 * product back from the sender.
 */
#pragma once
#include <memory>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "platform/ui/Control.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One product tile of the brand-boost strip.
class KXMallHomeBrandView : public ui::Control {
    FND_CREATE(KXMallHomeBrandView)
public:
    explicit KXMallHomeBrandView(const gfx::Rect& frame = {});
    const std::shared_ptr<KXMallHomeItem>& item() const { return item_; }
    void setItem(const std::shared_ptr<KXMallHomeItem>& item);
    std::shared_ptr<ui::ImageView> productImg;
    std::shared_ptr<ui::Label> nameLab, priceLab;
    void layoutSubviews() override;

private:
    std::shared_ptr<KXMallHomeItem> item_;
    // Null until a first picture has arrived, as is the mask below.
    std::shared_ptr<ui::View> shade_;
    std::shared_ptr<ui::ImageView> mask_;
};
