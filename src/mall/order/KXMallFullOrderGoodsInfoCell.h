#pragma once
#include <memory>

#include "HttpKit/Cart/KXMallCartProduct.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One product line on the order confirmation: picture, name, unit price and cash coupons,
// quantity, the line's money in whole yuan and its cash coupons.
class KXMallFullOrderGoodsInfoCell : public KXBaseLineCell {
public:
    explicit KXMallFullOrderGoodsInfoCell(const std::string& reuseIdentifier);
    std::shared_ptr<KXMallCartProduct> goodsInfo;
    std::shared_ptr<ui::ImageView> picture;
    std::shared_ptr<ui::Label> nameLab, priceLab, pointLab, countLab, subTotalLab, subPointLab;
    void setGoodsInfo(const std::shared_ptr<KXMallCartProduct>& line);
    void layoutSubviews() override;
};
