#pragma once
#include <cstdint>
#include <memory>

#include "HttpKit/Local/GetUnPayOrderRequest.h"
#include "kit/KXMallViewBaseController.h"

namespace ui {
class Button;
class View;
}  // namespace ui

// "商家订单": the hub of the member's local orders, one entry each for merchant, travel and billiards
// orders with a badge counting the unpaid ones. The counts load when the hub opens, when a billiards
// payment ends, and again each time the member comes back to the hub.
class OrderGroupViewController : public KXMallViewBaseController {
    FND_CREATE(OrderGroupViewController)
public:
    static constexpr int kButtonTag = 1000;
    static constexpr int kLabelTag = 10000;

    OrderGroupViewController();
    ~OrderGroupViewController() override;

    std::shared_ptr<GetUnPayOrderRequest> getUnPayOrderRequest;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loadData();
    void notificationDataChanged();
    void orderBtnAction(ui::Button& button);
    static void addBottomLayer(ui::View& view);
    static void addRightLayer(ui::View& view);

private:
    void removeBadges();
    bool appeared_ = false;
};
