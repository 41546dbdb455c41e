#include "flower/KXEmployeeFlightOrderCell.h"

#include <algorithm>

#include "platform/ui/Label.h"

KXEmployeeFlightOrderCell::KXEmployeeFlightOrderCell(const std::string& reuseIdentifier)
    : EmployeeOrderCell(90, reuseIdentifier) {
    flightNameLabel = addLine();
    regionTimeLabel = addLine();
    regionTimeLabel->setFont(gfx::Font::system(12));
    regionTimeLabel->setNumberOfLines(0);
    passengerLabel = addLine();
    passengerLabel->setFont(gfx::Font::system(12));
    priceTop = 92;
}

void KXEmployeeFlightOrderCell::setOrder(const std::shared_ptr<KXFlightOrder>& o) {
    if (o == order || !o) return;
    order = o;
    // An order without segments has no airline or route to show.
    auto item = o->orderItems.empty() ? nullptr : o->orderItems.front();
    flightNameLabel->setText(item ? item->airlineName.value_or("") : std::string());
    regionTimeLabel->setText(item ? item->orgAirportName.value_or("") + "(" + item->flightDate().value_or("") + "-" +
                                        item->takeOffTime.value_or("") + ") - " + item->dstAirportName.value_or("") +
                                        "(" + item->arrivalTime.value_or("") + ")"
                                  : std::string());
    std::string guests;
    for (const auto& g : o->guests) {
        if (!g) continue;
        if (!guests.empty()) guests += "、";
        guests += g->name.value_or("");
    }
    passengerLabel->setText("乘机人:" + guests);
    priceLabel->setText("¥" + std::to_string(o->employeeListAmount().roundedUnits()));
    setStatus(o->orderShowStatus.value_or(""));
    setNeedsLayout();
}

void KXEmployeeFlightOrderCell::layoutSubviews() {
    EmployeeOrderCell::layoutSubviews();
    flightNameLabel->setFrame({20, 12, lineWidth(), 15});
    // Two lines of the route take a little more than 30 points at this font: the label grows into
    // the gap above the passengers rather than cut the arrival off.
    const double routeHeight = std::clamp(regionTimeLabel->sizeThatFits({lineWidth(), 0}).height, 30.0, 35.0);
    regionTimeLabel->setFrame({20, 33, lineWidth(), routeHeight});
    passengerLabel->setFrame({20, 69, lineWidth(), 15});
}
