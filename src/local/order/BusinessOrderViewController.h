#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Local/OrderInfo.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/Carousel.h"

class OrderSegmentBar;

// "发现订单": the member's merchant orders on two pages, "未付款" and "已付款", changed only through
// the tabs. An unpaid row's button opens the order confirmation, a paid row's the comment form.
class BusinessOrderViewController : public KXMallViewBaseController,
                                    public ui::CarouselDataSource,
                                    public ui::CarouselDelegate {
    FND_CREATE(BusinessOrderViewController)
public:
    BusinessOrderViewController();
    ~BusinessOrderViewController() override;

    std::vector<std::string> segmentItems{"未付款", "已付款"};
    std::shared_ptr<ui::Carousel> myCarousel;
    std::shared_ptr<OrderSegmentBar> mySegmentControl;
    int64_t oldSelectedIndex = 0;

    void viewDidLoad() override;
    // Whether the member may swipe between the pages; off from the start.
    void setScrollEnabled(bool enabled);
    // What a row hands back: pay (ActionType 0) or comment (any other).
    void openOrder(const std::shared_ptr<OrderInfo>& order);

    int numberOfItemsInCarousel(ui::Carousel&) override { return static_cast<int>(segmentItems.size()); }
    std::shared_ptr<ui::View> viewForItemAtIndex(ui::Carousel&, int index) override;
    void currentItemIndexDidChange(ui::Carousel&) override;
};
