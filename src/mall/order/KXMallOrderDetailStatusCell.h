#pragma once
#include <memory>
#include <string>

#include "HttpKit/Order/KXMallChildOrder.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The order detail's first block: the child order's code, status, amount and time of ordering.
class KXMallOrderDetailStatusCell : public KXBaseLineCell {
public:
    explicit KXMallOrderDetailStatusCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXMallOrderDetailStatusCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMallOrderDetailStatusCell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<KXMallChildOrder> childOrder;
    std::shared_ptr<ui::ImageView> orderIcon;
    std::shared_ptr<ui::Label> codeLab, statusLab, amountLab, timeLab;
    // Each label is written only when its value is present.
    void setChildOrder(const std::shared_ptr<KXMallChildOrder>& order);
};
