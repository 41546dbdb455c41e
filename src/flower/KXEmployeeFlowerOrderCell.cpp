/*
 * Shows one flower order on three lines plus a price and status; setOrder fills the texts and asks
 * for layout, and layoutSubviews places the lines after the base class has done its own layout.
 */
#include "flower/KXEmployeeFlowerOrderCell.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/ui/Label.h"

KXEmployeeFlowerOrderCell::KXEmployeeFlowerOrderCell(const std::string& reuseIdentifier)
    : EmployeeOrderCell(80, reuseIdentifier) {
    flowerNameLabel = addLine();
    recieverLabel = addLine();
    sendTimeLabel = addLine();
}

void KXEmployeeFlowerOrderCell::setOrder(const std::shared_ptr<KXFlowerOrderSummary>& o) {
    // Compares pointers, not contents: to refresh a changed order, pass a new object. Null leaves
    // the previous texts standing.
    if (o == order || !o) return;
    order = o;
    auto line = o->shownItem();
    flowerNameLabel->setText("花名：" + (line ? line->productName.value_or("") : std::string()));
    recieverLabel->setText("收花人：" + (o->address ? o->address->realName.value_or("") : std::string()));
    double secs = fnd::doubleValue(o->deliveryTime.value_or(""));
    sendTimeLabel->setText("送花时间: " + fnd::DateFormatter::format(fnd::Date(secs), "yyyy-MM-dd"));
    priceLabel->setText("¥" + o->payAmount().plainText());
    setStatus(o->orderShowStatus.value_or(""));
    setNeedsLayout();
}

void KXEmployeeFlowerOrderCell::layoutSubviews() {
    EmployeeOrderCell::layoutSubviews();
    // The lines are 27 points apart, with tops at 12, 39 and 66.
    flowerNameLabel->setFrame({20, 12, lineWidth(), 15});
    recieverLabel->setFrame({20, 39, lineWidth(), 15});
    sendTimeLabel->setFrame({20, 66, lineWidth(), 15});
}
