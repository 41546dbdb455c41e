#pragma once
#include <memory>

#include "platform/ui/Control.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui
class KXShengView;
class KXProductListSummary;
class KXMallHomeItem;

// The product tile of the product lists: picture, name, whole-yuan price, a cash-coupon badge, a
// note when few or none are left and a video mark. A tap sends touch-up-inside.
class KXMallProductView : public ui::Control {
    FND_CREATE(KXMallProductView)
public:
    explicit KXMallProductView(const gfx::Rect& frame = {});

    const std::shared_ptr<fnd::Object>& data() const { return data_; }
    // A list entry or a home item is shown; the object already shown, or any other, changes nothing
    // on screen (another object is only kept).
    void setData(const std::shared_ptr<fnd::Object>& data);
    void setWithProductListSummaryData(KXProductListSummary& entry);
    void setWithHomeItem(const KXMallHomeItem& item);

    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::Label> titleLabel, priceLabel;
    std::shared_ptr<KXShengView> sheng;
    std::shared_ptr<ui::ImageView> cameraView;
    // The stock note, made on first use.
    const std::shared_ptr<ui::ImageView>& stockView();
    std::shared_ptr<ui::Label> stockLabel;
    bool hasStockView() const { return stockView_ != nullptr; }

private:
    void placeBadge(int64_t points);
    std::shared_ptr<fnd::Object> data_;
    std::shared_ptr<ui::ImageView> stockView_;
};
