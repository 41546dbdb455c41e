#pragma once
#include <memory>
#include <string>

#include "HttpKit/Flower/KXFlowerOrderRequests.h"
#include "flower/EmployeeOrderCell.h"

// A flower order of an employee, compact and read-only: flower, receiver, delivery day, the amount
// and the status.
class KXEmployeeFlowerOrderCell : public EmployeeOrderCell {
public:
    explicit KXEmployeeFlowerOrderCell(const std::string& reuseIdentifier = "CellIdentifier");
    std::shared_ptr<KXFlowerOrderSummary> order;
    std::shared_ptr<ui::Label> flowerNameLabel, recieverLabel, sendTimeLabel;
    void setOrder(const std::shared_ptr<KXFlowerOrderSummary>& o);
    void layoutSubviews() override;
};
