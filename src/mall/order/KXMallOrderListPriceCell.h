#pragma once
#include <memory>
#include <string>

#include "HttpKit/Order/KXMallOrderSummary.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui
class KXShengView;

// The amount row of an order in the mall order list: "订单金额：", the amount in money plus cash
// coupons, the saved-amount badge, the time of ordering and the arrow that folds the store orders.
class KXMallOrderListPriceCell : public KXBaseLineCell {
public:
    explicit KXMallOrderListPriceCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXMallOrderListPriceCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMallOrderListPriceCell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<ui::Label> quantityLab, priceLab, shengLab, timeLab;
    std::shared_ptr<KXShengView> shengView;
    std::shared_ptr<ui::ImageView> arrow;

    // Fills the row from the order (every time, also for the same order); the row keeps nothing.
    void setOrder(const std::shared_ptr<KXMallOrderSummary>& order);
    bool expand() const { return expand_; }
    // A quarter turn clockwise while expanded; the same value again changes nothing.
    void setExpand(bool expand);

private:
    bool expand_ = false;
};
