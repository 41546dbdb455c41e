#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

class KXActivityGoods;
class KXStrikeThroughLabel;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A product of an activity: picture, name, activity price, struck-through reference price,
// discount and cash coupons.
class KXActivityGoodsCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXActivityGoodsCell> create(const std::string& reuseIdentifier = "activityCellId");
    explicit KXActivityGoodsCell(const std::string& reuseIdentifier);

    std::shared_ptr<KXActivityGoods> goods;
    std::shared_ptr<ui::ImageView> headImg;
    std::shared_ptr<ui::Label> nameLab, activityPriceLbl, discountLab, pointLab;
    std::shared_ptr<KXStrikeThroughLabel> marketPriceLbl;

    void setGoods(const std::shared_ptr<KXActivityGoods>& record);
    void layoutSubviews() override;

    // "199", "199.5": a number as the row writes it, without trailing zeros; a discount text
    // that is no number reads 0.
    static std::string discountText(const std::optional<std::string>& discount);
};
