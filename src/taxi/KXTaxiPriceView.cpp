/*
 * Shows a ride's total fare and adds a row for each fee, then grows to fit them. instanciate makes
 * the view, and setOrderView fills it once.
 */
#include "taxi/KXTaxiPriceView.h"

#include "platform/ui/Label.h"
#include "taxi/TaxiInterfaceFiles.h"

namespace {
std::shared_ptr<ui::Label> fareLabel(const std::string& text) {
    auto label = ui::Label::create();
    label->setFont(gfx::Font::system(16));
    label->setTextColor(gfx::Color::whiteLevel(0.6));
    label->setText(text);
    label->sizeToFit();
    return label;
}
}  // namespace

KXTaxiPriceView::KXTaxiPriceView(const gfx::Rect& frame) : CCNibLoadView(frame) {}

std::shared_ptr<KXTaxiPriceView> KXTaxiPriceView::instanciate() {
    // The interface files have to be defined before the view is loaded from them.
    defineTaxiInterfaceFiles();
    return CCNibLoadView::instanciate<KXTaxiPriceView>();
}

void KXTaxiPriceView::awakeFromNib() {
    setBorder(1, gfx::Color::whiteLevel(0.9));
    setCornerRadius(3);
}

void KXTaxiPriceView::setOrderView(std::shared_ptr<KXTaxiOrderView> view) {
    // Only the first order view is taken. A second call would add its rows on top of those already
    // there.
    if (orderView_ || !view) return;
    orderView_ = std::move(view);
    totalFee->setText(orderView_->didiOrderTotalAmount.value_or("") + "元");
    if (orderView_->orderFee.empty()) return;
    double width = bounds().width();
    double top = 50;
    std::shared_ptr<ui::Label> lastAmount;
    // Each row starts 15 below the one before: with labels 20 high, the tops are 50, 85 and 120. A
    // null item still gets its two labels, so both label vectors keep the order of orderFee.
    for (const auto& item : orderView_->orderFee) {
        auto nameLabel = fareLabel(item ? item->feeName.value_or("") : "");
        auto n = nameLabel->frame();
        nameLabel->setFrame({15, top, n.width(), n.height()});
        addSubview(nameLabel);
        auto amount = fareLabel(item ? item->fee.value_or("") : "");
        auto a = amount->frame();
        amount->setFrame({width - 15 - a.width(), top, a.width(), a.height()});
        addSubview(amount);
        feeNameLabels.push_back(nameLabel);
        feeLabels.push_back(amount);
        top = nameLabel->frame().maxY() + 15;
        lastAmount = amount;
    }
    auto f = frame();
    // lastAmount is set here, as an empty fee list returned earlier.
    setFrame({f.x(), f.y(), f.width(), lastAmount->frame().maxY() + 54});
}
