#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Local/BilliardsOrderInfo.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/Carousel.h"

class OrderSegmentBar;

// "桌球订单": the member's table orders on two pages, "未付款" and "已付款", changed only through the
// tabs. An unpaid row buys drinks or pays; a paid row opens the order's detail.
class BilliardOrderViewController : public KXMallViewBaseController,
                                    public ui::CarouselDataSource,
                                    public ui::CarouselDelegate {
    FND_CREATE(BilliardOrderViewController)
public:
    BilliardOrderViewController();
    ~BilliardOrderViewController() override;

    std::vector<std::string> segmentItems{"未付款", "已付款"};
    std::shared_ptr<OrderSegmentBar> mySegmentControl;
    std::shared_ptr<ui::Carousel> myCarousel;
    int64_t oldSelectedIndex = 0;

    void viewDidLoad() override;
    void setScrollEnabled(bool enabled);
    // The row dispatcher: 0 drinks, 1 pay, 2 detail.
    void openOrder(const std::shared_ptr<BilliardsOrderInfo>& order);

    int numberOfItemsInCarousel(ui::Carousel&) override { return static_cast<int>(segmentItems.size()); }
    std::shared_ptr<ui::View> viewForItemAtIndex(ui::Carousel&, int index) override;
    void currentItemIndexDidChange(ui::Carousel&) override;
};
