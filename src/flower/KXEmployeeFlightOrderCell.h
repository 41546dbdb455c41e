#pragma once
#include <memory>
#include <string>

#include "HttpKit/Flight/KXFlightOrder.h"
#include "flower/EmployeeOrderCell.h"

// A flight order of an employee, compact and read-only: airline, route with times, passengers,
// the amount and the status.
class KXEmployeeFlightOrderCell : public EmployeeOrderCell {
public:
    explicit KXEmployeeFlightOrderCell(const std::string& reuseIdentifier = "CellIdentifier");
    std::shared_ptr<KXFlightOrder> order;
    std::shared_ptr<ui::Label> flightNameLabel, regionTimeLabel, passengerLabel;
    void setOrder(const std::shared_ptr<KXFlightOrder>& o);
    void layoutSubviews() override;
};
