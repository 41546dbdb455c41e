#pragma once
#include <memory>
#include <string>

#include "HttpKit/Order/KXMallOrderItem.h"
#include "kit/loading/KXBaseLineCell.h"
#include "mall/order/KXMallOrderDetailGoodsCellDelegate.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// One line of the order detail: picture, name, option, price, quantity and the price
// guarantee's button ("申请贵就赔" or "查看申赔进度").
class KXMallOrderDetailGoodsCell : public KXBaseLineCell {
public:
    explicit KXMallOrderDetailGoodsCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXMallOrderDetailGoodsCell> create(std::string reuseIdentifier = "");
    std::shared_ptr<KXMallOrderItem> goodsInfo;
    std::weak_ptr<KXMallOrderDetailGoodsCellDelegate> delegate;
    std::shared_ptr<ui::ImageView> goodsImage;
    std::shared_ptr<ui::Label> specLab, priceLab, quantityLab;
    std::shared_ptr<ui::Button> guijiupeiBtn;
    // Refills only for a different line.
    void setGoodsInfo(const std::shared_ptr<KXMallOrderItem>& line);
    void guijiupeiAction(ui::Button& sender);
    void layoutSubviews() override;
};
