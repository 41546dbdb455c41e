#pragma once
#include <memory>

#include "HttpKit/Local/BusinessListInfo.h"
#include "kit/KXNavigationController.h"
#include "kit/PlaceholderScreen.h"
#include "kit/TabContainer.h"

namespace ui {
class Button;
class Label;
class TextField;
}  // namespace ui

// The local merchants map, root of the second tab; drag-back is off while it is shown. Until the
// map lands it offers a merchant by its number and the city choice.
class BusinessMapViewController : public PlaceholderScreen {
    FND_CREATE(BusinessMapViewController)
public:
    BusinessMapViewController() : PlaceholderScreen("实体店") {}
    std::weak_ptr<TabContainer> baseViewController;
    // Set by the not-enough-coupons notice: the next appearance selects the earn-coupons tab.
    bool isNormalLeakViewController = false;

    std::shared_ptr<ui::TextField> merchantField;
    std::shared_ptr<ui::Label> cityLabel;
    // The merchant opened last; the detail reads it while it loads.
    std::shared_ptr<BusinessListInfo> openedMerchant;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void openMerchant();
    void openCityChoice();
};
