#pragma once
#include <memory>

#include "mall/product/KXProductDetailToolViewDelegate.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

// The product detail's bottom bar: store, favourite, add to cart and buy now.
class KXProductDetailToolView : public ui::View {
public:
    static constexpr double kHeight = 44;
    static std::shared_ptr<KXProductDetailToolView> create(const gfx::Rect& frame);
    explicit KXProductDetailToolView(const gfx::Rect& frame);

    std::weak_ptr<KXProductDetailToolViewDelegate> delegate;
    bool isCollect() const { return isCollect_; }
    // YES disables the favourite button, which then reads "已收藏".
    void setIsCollect(bool collect);
    bool isCanBuy() const { return isCanBuy_; }
    // Enables or disables buy now only; add to cart stays enabled.
    void setIsCanBuy(bool canBuy);
    const std::shared_ptr<ui::Button>& addBtn() const { return addBtn_; }

    std::shared_ptr<ui::ImageView> backgroundView;
    std::shared_ptr<ui::Button> storeBtn, collectBtn, buyBtn;
    void layoutSubviews() override;

private:
    static void stackImageOverTitle(ui::Button& b);
    void connect();
    std::shared_ptr<ui::Button> addBtn_;
    bool isCollect_ = false;
    bool isCanBuy_ = true;
};
