#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Hotel/KXHotelOrderDetail.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One hotel order in the list: the hotel's picture and name, the order number, the check-in day,
// the price with its cash-coupon gift, the status badge and, for an enterprise account, who
// placed it.
class KXHotelOrderCell : public KXBaseLineCell {
public:
    static constexpr const char* kReuseIdentifier = "HotelOrderCellId";
    explicit KXHotelOrderCell(std::string reuseIdentifier = kReuseIdentifier);

    std::shared_ptr<KXHotelOrderDetail> order;
    std::optional<KXHotelOrderItemPO> item;
    std::shared_ptr<ui::ImageView> hotelImage;
    std::shared_ptr<ui::Label> nameLabel, codeLabel, checkInLabel, priceLabel, pointsLabel, buyerLabel, statusLabel;

    // Fills the cell; the same order set again only refreshes its status.
    void setOrder(const std::shared_ptr<KXHotelOrderDetail>& order);
    void layoutSubviews() override;

    // "￥" and the amount as the list shows it: "300", "300.5".
    static std::string priceText(const std::optional<std::string>& amount);
};
