/*
 * Declares the cell that shows one flight of the list; the table makes it through create() under
 * its reuse id. The list controller sets the delegate and calls setFlight on each dequeue, so one
 * cell shows several flights in turn.
 */
#pragma once
#include <memory>

#include "HttpKit/Flight/KXFlightListSummary.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
class ImageView;
}  // namespace ui

class KXFlightListCellDelegate {
public:
    virtual ~KXFlightListCellDelegate() = default;
};

// One flight of the day's list: times, airports, airline line, fare, cash back and cash coupons.
class KXFlightListCell : public KXBaseLineCell {
public:
    explicit KXFlightListCell(std::string reuseIdentifier);
    static std::shared_ptr<KXFlightListCell> create(std::string reuseIdentifier) {
        return std::make_shared<KXFlightListCell>(std::move(reuseIdentifier));
    }

    std::shared_ptr<KXFlightListSummary> flight;
    // Weak, because the controller holds the table and so its cells; a strong pointer back would
    // form a cycle.
    std::weak_ptr<KXFlightListCellDelegate> delegate;
    std::shared_ptr<ui::Label> startTimeLab, endTimeLab, startPortLab, endPortLab;
    std::shared_ptr<ui::Label> airlineLab, flightNoLab, planeLab, cabinLab, stockLab;
    std::shared_ptr<ui::Label> currencyLab, priceLab, returnLab, pointsLab;
    std::shared_ptr<ui::ImageView> stopView, arrowView;

    void setFlight(const std::shared_ptr<KXFlightListSummary>& f);
    void layoutSubviews() override;
};
