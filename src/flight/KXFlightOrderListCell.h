#pragma once
#include <memory>

#include "HttpKit/Flight/KXFlightOrder.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// One flight order of the list: date, airline and flight, the two places and times, the status
// badge and, for an enterprise account, who placed it.
class KXFlightOrderListCell : public KXBaseLineCell {
public:
    static constexpr const char* kReuseIdentifier = "passengerCellId";
    explicit KXFlightOrderListCell(bool enterprise);
    static std::shared_ptr<KXFlightOrderListCell> create(bool enterprise);

    std::shared_ptr<KXFlightOrder> flightOrder;
    std::shared_ptr<ui::Label> dateLab, airlineLab, orgPlaceLab, dstPlaceLab, takeOffLab, arrivalLab;
    std::shared_ptr<ui::ImageView> statusBadge;
    std::shared_ptr<ui::Label> statusLab, buyerLab;

    void setFlightOrder(const std::shared_ptr<KXFlightOrder>& order);
    void layoutSubviews() override;

private:
    void build();
    bool enterprise_ = false;
};

// An employee's order row of the enterprise views; nothing creates or fills it yet.
class KXEmployeeFloghtOrderCell : public KXBaseLineCell {
public:
    explicit KXEmployeeFloghtOrderCell(const gfx::Rect& frame);
    static std::shared_ptr<KXEmployeeFloghtOrderCell> create(const gfx::Rect& frame);
    std::shared_ptr<ui::Label> flightNameLabel, regionTimeLabel, passengerLabel, priceLabel;
    std::shared_ptr<ui::Button> completeBtn;

private:
    void build();
};
