#pragma once
#include <memory>

#include "HttpKit/Cart/KXMallCartShopInfo.h"
#include "mall/order/KXMallFullOrderSectionDelegate.h"
#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A store's head on the order confirmation: icon, name, pieces, money and cash coupons of all its
// lines, and an arrow; a tap folds or unfolds the store.
class KXMallFullOrderSectionView : public ui::View {
public:
    static std::shared_ptr<KXMallFullOrderSectionView> initWithFrame(const gfx::Rect& frame);
    explicit KXMallFullOrderSectionView(const gfx::Rect& frame);

    std::weak_ptr<KXMallFullOrderSectionDelegate> delegate;
    std::shared_ptr<KXMallCartShopInfo> store;
    bool isExpend = false;
    std::shared_ptr<ui::Label> nameLab, countLab, priceLab, pointLab;
    std::shared_ptr<ui::ImageView> arrow;

    void setStore(const std::shared_ptr<KXMallCartShopInfo>& group);
    void setIsExpend(bool value);
    void tapped();
    void layoutSubviews() override;

private:
    void turnArrow(bool animated);
};
