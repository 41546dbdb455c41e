#pragma once
#include <memory>

#include "HttpKit/Flight/KXFlightDetailInfo.h"
#include "flight/KXFlightListCell.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
class ImageView;
}  // namespace ui

// One cabin of a flight: name, discount, seats, fare, cash back and cash coupons, and whether the
// club or the airline-ticket partner sells it.
class KXFlightCabinCell : public KXBaseLineCell {
public:
    explicit KXFlightCabinCell(std::string reuseIdentifier);
    static std::shared_ptr<KXFlightCabinCell> create(std::string reuseIdentifier) {
        return std::make_shared<KXFlightCabinCell>(std::move(reuseIdentifier));
    }

    std::shared_ptr<KXFlightSKU> cabin;
    std::weak_ptr<KXFlightListCellDelegate> delegate;
    std::shared_ptr<ui::Label> nameLab, discountLab, seatsLab, currencyLab, priceLab, returnLab, pointsLab;
    std::shared_ptr<ui::ImageView> sourceView, arrowView;

    void setCabin(const std::shared_ptr<KXFlightSKU>& sku);

    // "7.5折", "8折", "全价" for a cabin's discount text.
    static std::string discountText(const std::optional<std::string>& discount);
    // "%d张" below 10, ">9张" from 10.
    static std::string seatsText(const std::optional<std::string>& stock);
};
