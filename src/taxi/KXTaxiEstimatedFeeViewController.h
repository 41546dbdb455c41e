#pragma once
#include <memory>

#include "HttpKit/Taxi/KXTaxiEstimatedFeeRequest.h"
#include "kit/KXMallViewBaseController.h"

namespace ui {
class Label;
}

// "价格预估": the estimate's starting price, distance price and total in a framed box.
class KXTaxiEstimatedFeeViewController : public KXMallViewBaseController {
    FND_CREATE(KXTaxiEstimatedFeeViewController)
public:
    KXTaxiEstimatedFeeViewController();
    std::shared_ptr<KXTaxiFeeModel> taxiFeeModel;
    std::shared_ptr<ui::View> containView;
    std::shared_ptr<ui::Label> startPriceLab, milesPriceLab, totalFeeLab;

    void loadView() override;
    void viewDidLoad() override;
};
