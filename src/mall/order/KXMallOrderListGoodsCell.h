#pragma once
#include <memory>
#include <string>

#include "HttpKit/Order/KXMallChildOrder.h"
#include "HttpKit/Order/KXMallOrderItem.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A store order under an expanded order of the mall order list: the picture of its first line,
// its code, status and amount, and an arrow to its detail.
class KXMallOrderListGoodsCell : public KXBaseLineCell {
public:
    explicit KXMallOrderListGoodsCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXMallOrderListGoodsCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMallOrderListGoodsCell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<KXMallChildOrder> childOrderInfo;
    std::shared_ptr<KXMallOrderItem> goodsInfo;
    std::shared_ptr<ui::ImageView> goodsImage, arrow;
    std::shared_ptr<ui::Label> codeLab, statusLab, amountLab;
    // Stay empty: the row shows no goods name, price or quantity.
    std::shared_ptr<ui::Label> priceLab, pointLab, quantityLab, specLab, titleLab;

    // Each label is written only when its values are present; otherwise it keeps its text.
    void setChildOrderInfo(const std::shared_ptr<KXMallChildOrder>& child);
    void setGoodsInfo(const std::shared_ptr<KXMallOrderItem>& line);
    void layoutSubviews() override;
};
