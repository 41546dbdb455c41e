#pragma once
#include <memory>
#include <string>

#include "HttpKit/Hotel/KXHotelOrderDetail.h"
#include "flower/EmployeeOrderCell.h"

// A hotel order of an employee, compact and read-only: hotel, guest, stay, the amount and the status.
class KXEmployeeHotelOrderCell : public EmployeeOrderCell {
public:
    explicit KXEmployeeHotelOrderCell(const std::string& reuseIdentifier = "CellIdentifier");
    std::shared_ptr<KXHotelOrderDetail> order;
    std::shared_ptr<ui::Label> hotelNameLabel, customersLabel, dateLabel;
    void setOrder(const std::shared_ptr<KXHotelOrderDetail>& o);
    void layoutSubviews() override;
};
