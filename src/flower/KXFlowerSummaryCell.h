#pragma once
#include <cstdint>
#include <memory>

#include "HttpKit/Flower/KXFlowerDetailInfo.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The order form's summary of the chosen flower: picture, name, quantity, unit price and
// coupons, and the totals of money and coupons for the quantity.
class KXFlowerSummaryCell : public KXBaseLineCell {
public:
    static constexpr const char* kReuseIdentifier = "orderSummaryCellId";
    explicit KXFlowerSummaryCell(const std::string& reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<KXFlowerSummaryCell> create() { return std::make_shared<KXFlowerSummaryCell>(); }
    std::shared_ptr<KXFlowerDetailInfo> flowerInfo;
    int64_t total = 0;
    void setFlowerInfo(const std::shared_ptr<KXFlowerDetailInfo>& info);
    void setTotal(int64_t quantity);

    std::shared_ptr<ui::ImageView> picture;
    std::shared_ptr<ui::Label> nameLabel, quantityLabel, priceLabel, pointsLabel, moneyTotalLabel, feeLabel,
        pointsTotalLabel;

private:
    void showTotals();
};
