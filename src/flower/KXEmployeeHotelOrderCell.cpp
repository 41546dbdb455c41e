/*
 * Puts a hotel order's name, guest, stay dates, price and status into a reusable cell; setOrder
 * sets the texts and layoutSubviews positions the three lines.
 */
#include "flower/KXEmployeeHotelOrderCell.h"

#include "core/Money.h"
#include "platform/ui/Label.h"

KXEmployeeHotelOrderCell::KXEmployeeHotelOrderCell(const std::string& reuseIdentifier)
    : EmployeeOrderCell(80, reuseIdentifier) {
    hotelNameLabel = addLine();
    customersLabel = addLine();
    dateLabel = addLine();
}

void KXEmployeeHotelOrderCell::setOrder(const std::shared_ptr<KXHotelOrderDetail>& o) {
    // The early return also covers null, so o can be read below; handing over the same object
    // again changes nothing.
    if (o == order || !o) return;
    order = o;
    hotelNameLabel->setText(o->hotelName().value_or(""));
    customersLabel->setText("入住人:" + o->personName().value_or(""));
    dateLabel->setText("入住日期:" + o->startTimeSpanDate() + " - " + o->endTimeSpanDate());
    // Shown in whole units, so the figure can differ from the exact total by a fraction.
    priceLabel->setText("¥" + std::to_string(Money::leading(o->orderTotalAmount).roundedUnits()));
    setStatus(o->orderStatusDesc());
    setNeedsLayout();
}

void KXEmployeeHotelOrderCell::layoutSubviews() {
    EmployeeOrderCell::layoutSubviews();
    hotelNameLabel->setFrame({20, 12, lineWidth(), 15});
    customersLabel->setFrame({20, 39, lineWidth(), 15});
    dateLabel->setFrame({20, 66, lineWidth(), 15});
}
