#pragma once
#include <memory>
#include <vector>

#include "HttpKit/Taxi/KXTaxiOrderView.h"
#include "kit/CCNibLoadView.h"

namespace ui {
class Label;
}

// The fare when a ride is over: the total and one line per fare item.
class KXTaxiPriceView : public CCNibLoadView {
    FND_CREATE(KXTaxiPriceView)
public:
    explicit KXTaxiPriceView(const gfx::Rect& frame = {});
    static std::shared_ptr<KXTaxiPriceView> instanciate();

    std::shared_ptr<ui::Label> totalFee;
    // Two labels per item, made when the view is filled: names and amounts in item order.
    std::vector<std::shared_ptr<ui::Label>> feeNameLabels, feeLabels;

    const std::shared_ptr<KXTaxiOrderView>& orderView() const { return orderView_; }
    // Fills the view once; the view grows to hold every item.
    void setOrderView(std::shared_ptr<KXTaxiOrderView> view);
    void awakeFromNib();

private:
    std::shared_ptr<KXTaxiOrderView> orderView_;
};
